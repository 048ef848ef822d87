<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="pt_BR">
<context>
    <name>zanto::labels::TF_MensagemEtiqueta</name>
    <message>
        <source>Mensagem</source>
        <translation>Mensaje</translation>
    </message>
    <message>
        <source>Peça:</source>
        <translation>Pieza:</translation>
    </message>
    <message>
        <source>Traseiro</source>
        <translation>Cuarto trasero</translation>
    </message>
    <message>
        <source>Ponta De Agulha</source>
        <translation>Punta de aguja</translation>
    </message>
    <message>
        <source>Dianteiro</source>
        <translation>Cuarto delantero</translation>
    </message>
    <message>
        <source>Banda:</source>
        <translation>Media res:</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;Aceptar</translation>
    </message>
    <message>
        <source>É necessário informar uma das peças para realizar a impressão!</source>
        <translation>¡Es necesario informar una de las piezas para imprimir!</translation>
    </message>
    <message>
        <source>É necessário informar uma das bandas para realizar a impressão!</source>
        <translation>¡Es necesario informar una de las medias reses para imprimir!</translation>
    </message>
</context>
<context>
    <name>zanto::ph::SecondCopyController</name>
    <message>
        <source>Usuário sem permissão para emitir segunda via de etiqueta! Verifique as permissões no cadastro de funcionário!</source>
        <translation>¡Usuario sin permiso para emitir segunda vía de etiqueta! ¡Verifique los permisos en el registro de empleado!</translation>
    </message>
    <message>
        <source>Erro na Impressão da Etiqueta!</source>
        <translation>¡Error en la impresión de la etiqueta!</translation>
    </message>
    <message>
        <source>Etiqueta Gerada com Sucesso!</source>
        <translation>¡Etiqueta generada con éxito!</translation>
    </message>
    <message>
        <source>É Necessário Selecionar uma etiqueta para a Impressão da Segunda Via!</source>
        <translation>¡Es necesario seleccionar una etiqueta para imprimir la segunda vía!</translation>
    </message>
    <message>
        <source>É necessário informar o layout e quantidade de etiquetas a ser impressa no programa &quot;Parâmetros Compra de Gado&quot; !</source>
        <translation>¡Es necesario informar el diseño y la cantidad de etiquetas a imprimir en el programa &quot;Parâmetros Compra de Gado&quot;!</translation>
    </message>
    <message>
        <source>Nenhuma Etiqueta a Imprimir para as Peças e Bandas Selecionadas!</source>
        <translation>¡Ninguna etiqueta para imprimir en las piezas y bandas seleccionadas!</translation>
    </message>
    <message>
        <source>Porta de Impressora Inválida (%1)! Selecione uma das portas da lista.</source>
        <translation>¡Puerta de impresora inválida (%1)! Seleccione una de las puertas de la lista.</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Login</source>
        <translation>Inicio de sesión</translation>
    </message>
    <message>
        <source>Selecione a porta da Impressora</source>
        <translation>Seleccione el puerto de la impresora</translation>
    </message>
    <message>
        <source>Aviso</source>
        <translation>Aviso</translation>
    </message>
</context>
</TS>
