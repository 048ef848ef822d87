<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="pt_BR">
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
<context>
    <name>zanto::ph::AnomalyController</name>
    <message>
        <source>Erro </source>
        <translation>Error </translation>
    </message>
    <message>
        <source>Erro: </source>
        <translation>Error: </translation>
    </message>
    <message>
        <source>Operação não permitida! Carcaça já foi Expedida!</source>
        <translation>¡Operación no permitida! ¡La canal ya fue Expedida!</translation>
    </message>
    <message>
        <source>Operação não permitida! Carcaça já foi Desossada ou Cancelada no Sistema!</source>
        <translation>¡Operación no permitida! ¡La canal ya fue Deshuesada o Cancelada en el Sistema!</translation>
    </message>
</context>
<context>
    <name>zanto::ph::AnomalyPanel</name>
    <message>
        <source>Incluir Anomalia</source>
        <translation>Incluir Anomalía</translation>
    </message>
    <message>
        <source>Excluir Anomalia</source>
        <translation>Excluir Anomalía</translation>
    </message>
    <message>
        <source>Câmara</source>
        <translation>Cámara</translation>
    </message>
    <message>
        <source>PH</source>
        <translation>pH</translation>
    </message>
    <message>
        <source>Ponto </source>
        <translation>Punto </translation>
    </message>
    <message>
        <source>Motivo Desclassificação</source>
        <translation>Motivo de Descalificación</translation>
    </message>
    <message>
        <source>Resultado Desclassificação</source>
        <translation>Resultado de Descalificación</translation>
    </message>
    <message>
        <source>Deseja inserir esta Anomalia para todos os resgistros selecionados ?</source>
        <translation>¿Desea insertar esta anomalía en todos los registros seleccionados?</translation>
    </message>
    <message>
        <source>Deseja Excluir esta Anomalia para todos os resgistros selecionados ?</source>
        <translation>¿Desea excluir esta anomalía de todos los registros seleccionados?</translation>
    </message>
    <message>
        <source>Gravando as anomalias das meias marcadas...</source>
        <translation>Grabando las anomalías de las medias marcadas...</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Operação cancelada: %1 de %2 meias marcadas foram tratadas.</source>
        <translation>Operación cancelada: %1 de %2 medias marcadas fueron tratadas.</translation>
    </message>
</context>
<context>
    <name>zanto::ph::CarcassEntryController</name>
    <message>
        <source>Usuário sem permissão para esta operação!</source>
        <translation>¡Usuario sin permiso para esta operación!</translation>
    </message>
    <message>
        <source>Valor de PH inválido! Informe um valor entre %1 e %2.</source>
        <translation>¡Valor de pH inválido! Informe un valor entre %1 y %2.</translation>
    </message>
    <message>
        <source>Operação não permitida! Carcaça já foi Expedida!</source>
        <translation>¡Operación no permitida! ¡La canal ya fue Expedida!</translation>
    </message>
    <message>
        <source>Operação não permitida! Carcaça já foi Desossada ou Cancelada no Sistema!</source>
        <translation>¡Operación no permitida! ¡La canal ya fue Deshuesada o Cancelada en el Sistema!</translation>
    </message>
    <message>
        <source>Carcaça já pesada! Não é permitido pesar a mesma banda duas vezes.</source>
        <translation>¡Canal ya pesada! No se permite pesar la misma media res dos veces.</translation>
    </message>
    <message>
        <source>A carcaça %1 foi alterada por outra estação enquanto estava na tela. Ela foi lida de novo e a alteração feita aqui não foi gravada: confira e informe novamente, se for o caso.</source>
        <translation>La canal %1 fue modificada por otra estación mientras estaba en pantalla. Se leyó de nuevo y la modificación hecha aquí no se grabó: verifique e informe nuevamente, si corresponde.</translation>
    </message>
    <message>
        <source>Operação não permitida! Carcaça já foi quarteada ou conferida a pesagem!</source>
        <translation>¡Operación no permitida! ¡La canal ya fue cuarteada o su pesaje ya fue verificado!</translation>
    </message>
</context>
<context>
    <name>zanto::ph::ChamberOpeningController</name>
    <message>
        <source>Não é possível alterar o indicativo de Maturação da Câmara, pois já existem carcaças expedidas!</source>
        <translation>¡No es posible cambiar el indicador de Maduración de la Cámara, ya existen canales expedidas!</translation>
    </message>
    <message>
        <source>Não é possível alterar o indicativo de Maturação da Câmara, pois já existem carcaças desossadas!</source>
        <translation>¡No es posible cambiar el indicador de Maduración de la Cámara, ya existen canales deshuesadas!</translation>
    </message>
    <message>
        <source>Atenção não foi possivel desfazer a liberação da Câmara, pois já existe carcaças endereçadas com data posterior!</source>
        <translation>¡Atención, no fue posible deshacer la liberación de la Cámara, ya existen canales ubicadas con fecha posterior!</translation>
    </message>
    <message>
        <source>Não é possível realizar a abertura da câmara, pois existem carcaças sem digitação de PH,
e a câmara está marcada como maturação.</source>
        <translation>No es posible realizar la apertura de la cámara, existen canales sin digitación de pH,
y la cámara está marcada como maduración.</translation>
    </message>
</context>
<context>
    <name>zanto::ph::LabelReversalController</name>
    <message>
        <source> do dia </source>
        <translation> del día </translation>
    </message>
    <message>
        <source>, pertence a OP </source>
        <translation>, pertenece a la OP </translation>
    </message>
    <message>
        <source>Confirma o estorno da </source>
        <translation>¿Confirma el reverso de la </translation>
    </message>
    <message>
        <source>Código de Barras inválido! </source>
        <translation>¡Código de barras inválido! </translation>
    </message>
    <message>
        <source>Esta etiqueta está cancelada no sistema!</source>
        <translation>¡Esta etiqueta está cancelada en el sistema!</translation>
    </message>
    <message>
        <source>Estorno de Etiqueta realizado com sucesso!</source>
        <translation>¡Reverso de etiqueta realizado con éxito!</translation>
    </message>
    <message>
        <source>Etiqueta Informada</source>
        <translation>Etiqueta Informada</translation>
    </message>
    <message>
        <source>Etiqueta gerada na Gancheira. Efetue o estorno na Tela de Pesagem Gancheira!</source>
        <translation>Etiqueta generada en la Gancheira. ¡Efectúe el reverso en la pantalla de Pesaje Gancheira!</translation>
    </message>
    <message>
        <source>Etiqueta gerada pela Expedição. Efetue o estorno pela Expedição!!</source>
        <translation>Etiqueta generada por Expedición. ¡¡Efectúe el reverso por Expedición!!</translation>
    </message>
    <message>
        <source>Etiqueta gerada pela Recepção Produto. Efetue o estorno pela Recepção!!</source>
        <translation>Etiqueta generada por Recepción de Producto. ¡¡Efectúe el reverso por Recepción!!</translation>
    </message>
    <message>
        <source>Não é possível estornar! Etiqueta não foi produzida na OP </source>
        <translation>¡No es posible el reverso! La etiqueta no fue producida en la OP </translation>
    </message>
    <message>
        <source>Não é possível fazer o estorno, pois a etiqueta já foi lida na Desossa!</source>
        <translation>¡No es posible el reverso, la etiqueta ya fue leída en el Deshuese!</translation>
    </message>
    <message>
        <source>Número de Etiqueta inexistente!</source>
        <translation>¡Número de etiqueta inexistente!</translation>
    </message>
    <message>
        <source>Última Pesagem</source>
        <translation>Último Pesaje</translation>
    </message>
    <message>
        <source>Confirma o estorno da %1, Lote/Sequência/Banda %2?</source>
        <translation>¿Confirma el reverso de la %1, Lote/Secuencia/Media %2?</translation>
    </message>
</context>
<context>
    <name>zanto::ph::ManualWriteOffController</name>
    <message>
        <source>Confirma a atualização dos Pesos Resfriados das carcaças selecionadas?</source>
        <translation>¿Confirma la actualización de los pesos enfriados de las canales seleccionadas?</translation>
    </message>
    <message>
        <source>Erro: </source>
        <translation>Error: </translation>
    </message>
    <message>
        <source>Operação não permitida! Existem registros já baixados selecionados!</source>
        <translation>¡Operación no permitida! ¡Hay registros ya pesados seleccionados!</translation>
    </message>
    <message>
        <source>É Necessário Informar a Quebra entre os percentuais de 0 a 90!</source>
        <translation>¡Es necesario informar la merma entre 0 y 90 por ciento!</translation>
    </message>
    <message>
        <source>É Necessário Informar uma Justificativa!</source>
        <translation>¡Es necesario informar una justificación!</translation>
    </message>
    <message>
        <source>É Necessário Selecionar os Registros para a Baixa!</source>
        <translation>¡Es necesario seleccionar los registros para la baja!</translation>
    </message>
</context>
<context>
    <name>zanto::ph::OpenedChamber</name>
    <message>
        <source>Data inválida: %1</source>
        <translation>Fecha inválida: %1</translation>
    </message>
</context>
<context>
    <name>zanto::ph::RelatorioInconsistencia</name>
    <message>
        <source>Empresa</source>
        <translation>Empresa</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Fecha</translation>
    </message>
    <message>
        <source>Chave</source>
        <translation>Clave</translation>
    </message>
    <message>
        <source>Espécie</source>
        <translation>Especie</translation>
    </message>
    <message>
        <source>Documento</source>
        <translation>Documento</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Descripción</translation>
    </message>
    <message>
        <source>Relação Inconsistências Contabilização</source>
        <translation>Relación de Inconsistencias de Contabilización</translation>
    </message>
    <message>
        <source>Empresa:</source>
        <translation>Empresa:</translation>
    </message>
    <message>
        <source>Período:</source>
        <translation>Período:</translation>
    </message>
    <message>
        <source>Zanto - Sistemas Corporativos - RB</source>
        <translation>Zanto - Sistemas Corporativos - RB</translation>
    </message>
    <message>
        <source>Emissão:</source>
        <translation>Emisión:</translation>
    </message>
    <message>
        <source>Pag.:</source>
        <translation>Pág.:</translation>
    </message>
    <message>
        <source>Não foi possível imprimir o relatório</source>
        <translation>No fue posible imprimir el informe</translation>
    </message>
</context>
<context>
    <name>zanto::ph::SecondCopyController</name>
    <message>
        <source>Usuário sem permissão para emitir segunda via de etiqueta! Verifique as permissões no cadastro de funcionário!</source>
        <translation>¡Usuario sin permiso para emitir segunda vía de etiqueta! ¡Verifique los permisos en el registro de empleado!</translation>
    </message>
    <message>
        <source>Porta de Impressora Inválida (%1)! Selecione uma das portas da lista.</source>
        <translation>¡Puerta de impresora inválida (%1)! Seleccione una de las puertas de la lista.</translation>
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
        <source>Nenhuma Etiqueta a Imprimir para as Peças e Bandas Selecionadas!</source>
        <translation>¡Ninguna etiqueta para imprimir en las piezas y bandas seleccionadas!</translation>
    </message>
    <message>
        <source>É Necessário Selecionar uma etiqueta para a Impressão da Segunda Via!</source>
        <translation>¡Es necesario seleccionar una etiqueta para imprimir la segunda vía!</translation>
    </message>
    <message>
        <source>É necessário informar o layout e quantidade de etiquetas a ser impressa no programa &quot;Parâmetros Compra de Gado&quot; !</source>
        <translation>¡Es necesario informar el diseño y la cantidad de etiquetas a imprimir en el programa &quot;Parâmetros Compra de Gado&quot;!</translation>
    </message>
</context>
<context>
    <name>zanto::ph::TF_DigitacaoPH</name>
    <message>
        <source>Digitação de PH</source>
        <translation>Digitación de pH</translation>
    </message>
    <message>
        <source>Câmara</source>
        <translation>Cámara</translation>
    </message>
    <message>
        <source>Imprimir</source>
        <translation>Imprimir</translation>
    </message>
    <message>
        <source>Liberada</source>
        <translation>Liberada</translation>
    </message>
    <message>
        <source>Linha Produção</source>
        <translation>Línea Producción</translation>
    </message>
    <message>
        <source>Data do Abate</source>
        <translation>Fecha de Faena</translation>
    </message>
    <message>
        <source>&amp;Preencher Planilha</source>
        <translation>&amp;Completar Planilla</translation>
    </message>
    <message>
        <source>Preencher Planilha</source>
        <translation>Completar Planilla</translation>
    </message>
    <message>
        <source>Imprimir Planilha &amp;Coleta</source>
        <translation>Imprimir Planilla de &amp;Recolección</translation>
    </message>
    <message>
        <source>Imprime Planilha Coleta</source>
        <translation>Imprime Planilla de Recolección</translation>
    </message>
    <message>
        <source>&amp;Imprimir Planilha Preenchida</source>
        <translation>&amp;Imprimir Planilla Completada</translation>
    </message>
    <message>
        <source>Imprime Planilha Preenchida</source>
        <translation>Imprime Planilla Completada</translation>
    </message>
    <message>
        <source>Selecionar Todos</source>
        <translation>Seleccionar todos</translation>
    </message>
    <message>
        <source>Desmarcar Todos</source>
        <translation>Desmarcar todos</translation>
    </message>
    <message>
        <source>Inverter Seleção</source>
        <translation>Invertir selección</translation>
    </message>
    <message>
        <source>Fechamento Data/Hora</source>
        <translation>Cierre Fecha/Hora</translation>
    </message>
    <message>
        <source>Fechamento Sequência</source>
        <translation>Cierre Secuencia</translation>
    </message>
    <message>
        <source>Abertura Data/Hora</source>
        <translation>Apertura Fecha/Hora</translation>
    </message>
    <message>
        <source>Abertura Sequência</source>
        <translation>Apertura Secuencia</translation>
    </message>
    <message>
        <source>É necessário selecionar o(s) histórico(s) que deseja Imprimir.</source>
        <translation>Es necesario seleccionar el/los histórico(s) que desea Imprimir.</translation>
    </message>
</context>
<context>
    <name>zanto::ph::TF_DigitacaoPHDetalhe</name>
    <message>
        <source>Sem conexão com o banco de dados: reconectando...</source>
        <translation>Sin conexión con la base de datos: reconectando...</translation>
    </message>
    <message>
        <source>Detalhes da Digitação de PH</source>
        <translation>Detalles de la Digitación de PH</translation>
    </message>
    <message>
        <source>F1-&amp;Abrir Pesagem</source>
        <translation>F1-&amp;Abrir Pesaje</translation>
    </message>
    <message>
        <source>Abrir Pesagem</source>
        <translation>Abrir Pesaje</translation>
    </message>
    <message>
        <source>F2-&amp;E&amp;storno</source>
        <translation>F2-&amp;Reversión</translation>
    </message>
    <message>
        <source>Estorno</source>
        <translation>Reversión</translation>
    </message>
    <message>
        <source>F3-2a &amp;Via Etq. Garrão</source>
        <translation>F3-&amp;Copia Etiq. Garrón</translation>
    </message>
    <message>
        <source>Imprime Segunda Via Etiqueta Garrão</source>
        <translation>Imprime Segunda Vía Etiqueta Garrón</translation>
    </message>
    <message>
        <source>F4-Baixar &amp;Carcaça</source>
        <translation>F4-Dar de Baja &amp;Canal</translation>
    </message>
    <message>
        <source>Baixar Carcaça</source>
        <translation>Dar de Baja Canal</translation>
    </message>
    <message>
        <source>F6-Balança</source>
        <translation>F6-Balanza</translation>
    </message>
    <message>
        <source>Balança</source>
        <translation>Balanza</translation>
    </message>
    <message>
        <source>Linha</source>
        <translation>Línea</translation>
    </message>
    <message>
        <source>Data Abate</source>
        <translation>Fecha de Faena</translation>
    </message>
    <message>
        <source>Câmara</source>
        <translation>Cámara</translation>
    </message>
    <message>
        <source>Fechamento</source>
        <translation>Cierre</translation>
    </message>
    <message>
        <source>Abertura</source>
        <translation>Apertura</translation>
    </message>
    <message>
        <source>Coleta</source>
        <translation>Recolección</translation>
    </message>
    <message>
        <source>Fiscal</source>
        <translation>Inspector</translation>
    </message>
    <message>
        <source>Mensagem de Leitura</source>
        <translation>Mensaje de Lectura</translation>
    </message>
    <message>
        <source>Nº D.I.A.</source>
        <translation>Nº D.I.A.</translation>
    </message>
    <message>
        <source>pH</source>
        <translation>pH</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Estado</translation>
    </message>
    <message>
        <source>Itens</source>
        <translation>Ítems</translation>
    </message>
    <message>
        <source>Desclassificação</source>
        <translation>Descalificación</translation>
    </message>
    <message>
        <source>Pesagem</source>
        <translation>Pesaje</translation>
    </message>
    <message>
        <source>Maturação</source>
        <translation>Maduración</translation>
    </message>
    <message>
        <source>Liberada</source>
        <translation>Liberada</translation>
    </message>
    <message>
        <source>Lote/Sequência/Banda</source>
        <translation>Lote/Secuencia/Media</translation>
    </message>
    <message>
        <source>Procedência</source>
        <translation>Procedencia</translation>
    </message>
    <message>
        <source>Peso Resfriado</source>
        <translation>Peso Enfriado</translation>
    </message>
    <message>
        <source>Conferir</source>
        <translation>Verificar</translation>
    </message>
    <message>
        <source>Selecionar Todos</source>
        <translation>Seleccionar Todos</translation>
    </message>
    <message>
        <source>Desmarcar Todos</source>
        <translation>Desmarcar Todos</translation>
    </message>
    <message>
        <source>Inverter Seleção</source>
        <translation>Invertir Selección</translation>
    </message>
    <message>
        <source>Erro na Rotina de Pesagem Genérica. Erro:</source>
        <translation>Error en la Rutina de Pesaje Genérica. Error:</translation>
    </message>
    <message>
        <source>Ativo</source>
        <translation>Activo</translation>
    </message>
    <message>
        <source>Inativo</source>
        <translation>Inactivo</translation>
    </message>
    <message>
        <source>Código Barras</source>
        <translation>Código de Barras</translation>
    </message>
    <message>
        <source>Status Conexão Leitor Código Barra</source>
        <translation>Estado Conexión Lector Código de Barras</translation>
    </message>
    <message>
        <source>Status Conexão Leitor PH</source>
        <translation>Estado Conexión Lector pH</translation>
    </message>
    <message>
        <source>O.P.</source>
        <translation>O.P.</translation>
    </message>
    <message>
        <source>Tara &lt;F8&gt;:</source>
        <translation>Tara &lt;F8&gt;:</translation>
    </message>
    <message>
        <source>&lt;F5&gt; - &amp;Confirma</source>
        <translation>&lt;F5&gt; - &amp;Confirma</translation>
    </message>
    <message>
        <source>Pesagem Automática</source>
        <translation>Pesaje Automático</translation>
    </message>
    <message>
        <source>dd/mm/aaaa hh:mm</source>
        <translation>dd/mm/aaaa hh:mm</translation>
    </message>
    <message>
        <source>F1-E&amp;ncerrar Pesagem</source>
        <translation>F1-&amp;Cerrar Pesaje</translation>
    </message>
    <message>
        <source>Pesagem Desativada</source>
        <translation>Pesaje Desactivado</translation>
    </message>
    <message>
        <source>Peso Bruto</source>
        <translation>Peso Bruto</translation>
    </message>
    <message>
        <source>Tara</source>
        <translation>Tara</translation>
    </message>
    <message>
        <source>Líquido</source>
        <translation>Neto</translation>
    </message>
    <message>
        <source>É Necessário Abrir a Pesagem!</source>
        <translation>¡Es Necesario Abrir el Pesaje!</translation>
    </message>
    <message numerus="yes">
        <source>%n quadro(s) danificado(s) da balança</source>
        <translation>
            <numerusform>%n trama dañada de la balanza</numerusform>
            <numerusform>%n tramas dañadas de la balanza</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>zanto::ph::TF_DigitacaoPHDetalheBaixaManual</name>
    <message>
        <source>% Quebra</source>
        <translation>% Merma</translation>
    </message>
    <message>
        <source>&amp;Cancelar</source>
        <translation>&amp;Cancelar</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;Ok</translation>
    </message>
    <message>
        <source>Baixa de Carcaça Manual</source>
        <translation>Baja Manual de Canal</translation>
    </message>
    <message>
        <source>Confirmar</source>
        <translation>Confirmar</translation>
    </message>
    <message>
        <source>Justificativa</source>
        <translation>Justificación</translation>
    </message>
    <message>
        <source>Usuário sem permissão para esta operação!</source>
        <translation>¡Usuario sin permiso para esta operación!</translation>
    </message>
</context>
<context>
    <name>zanto::ph::TF_DigitacaoPHDetalheBalanca</name>
    <message>
        <source>Balança</source>
        <translation>Balanza</translation>
    </message>
    <message>
        <source>Configuração Balança</source>
        <translation>Configuración Balanza</translation>
    </message>
</context>
<context>
    <name>zanto::ph::TF_DigitacaoPHDetalheEstorno</name>
    <message>
        <source>&lt;F2&gt; Última Pesagem</source>
        <translation>&lt;F2&gt; Último Pesaje</translation>
    </message>
    <message>
        <source>&lt;F3&gt; Etiqueta</source>
        <translation>&lt;F3&gt; Etiqueta</translation>
    </message>
    <message>
        <source>&lt;F4&gt; &amp;Cancel</source>
        <translation>&lt;F4&gt; &amp;Cancelar</translation>
    </message>
    <message>
        <source>&lt;F5&gt; &amp;OK</source>
        <translation>&lt;F5&gt; &amp;OK</translation>
    </message>
    <message>
        <source>&lt;F8&gt; Con&amp;figurar</source>
        <translation>&lt;F8&gt; Con&amp;figurar</translation>
    </message>
    <message>
        <source>Data Produção:</source>
        <translation>Fecha producción:</translation>
    </message>
    <message>
        <source>Detalhes da Etiqueta</source>
        <translation>Detalles de la Etiqueta</translation>
    </message>
    <message>
        <source>Estorno Pesagem</source>
        <translation>Reverso de Pesaje</translation>
    </message>
    <message>
        <source>Forma de Entrada</source>
        <translation>Forma de Entrada</translation>
    </message>
    <message>
        <source>Leitor</source>
        <translation>Lector</translation>
    </message>
    <message>
        <source>Lote:</source>
        <translation>Lote:</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Manual</translation>
    </message>
    <message>
        <source>Número de Série:</source>
        <translation>Número de serie:</translation>
    </message>
    <message>
        <source>Peso Bruto:</source>
        <translation>Peso bruto:</translation>
    </message>
    <message>
        <source>Peso Líquido:</source>
        <translation>Peso neto:</translation>
    </message>
    <message>
        <source>Pesquisar</source>
        <translation>Buscar</translation>
    </message>
    <message>
        <source>Produto:</source>
        <translation>Producto:</translation>
    </message>
    <message>
        <source>Quantidade:</source>
        <translation>Cantidad:</translation>
    </message>
    <message>
        <source>Tara:</source>
        <translation>Tara:</translation>
    </message>
    <message>
        <source>Usuário:</source>
        <translation>Usuario:</translation>
    </message>
</context>
<context>
    <name>zanto::ph::TF_DigitacaoPHPlanilhaPreenchida</name>
    <message>
        <source>Imprimir Planilha Coleta/Preenchida</source>
        <translation>Imprimir Planilla Recolección/Completada</translation>
    </message>
    <message>
        <source>Ordenar por </source>
        <translation>Ordenar por </translation>
    </message>
    <message>
        <source>Lote/Seq./Banda</source>
        <translation>Lote/Sec./Media</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Estado</translation>
    </message>
    <message>
        <source>Checagem do PH das Carcaças PSO/PHS</source>
        <translation>Verificación del pH de las Canales PSO/PHS</translation>
    </message>
    <message>
        <source>Destino</source>
        <translation>Destino</translation>
    </message>
    <message>
        <source>Imprime Frequência e Padrão</source>
        <translation>Imprime Frecuencia y Estándar</translation>
    </message>
    <message>
        <source>Montando as páginas do relatório...</source>
        <translation>Componiendo las páginas del informe...</translation>
    </message>
    <message>
        <source>Gerando as páginas do relatório...</source>
        <translation>Generando las páginas del informe...</translation>
    </message>
    <message>
        <source>Enviando o relatório à impressora...</source>
        <translation>Enviando el informe a la impresora...</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Não foi possível imprimir o relatório</source>
        <translation>No fue posible imprimir el informe</translation>
    </message>
    <message>
        <source>Não foi possível gravar o arquivo %1</source>
        <translation>No fue posible grabar el archivo %1</translation>
    </message>
    <message>
        <source>Exportar PDF</source>
        <translation>Exportar PDF</translation>
    </message>
    <message>
        <source>Arquivos PDF (*.pdf)</source>
        <translation>Archivos PDF (*.pdf)</translation>
    </message>
</context>
<context>
    <name>zanto::ph::TF_ProcessarContabilizacaoInconsistencia</name>
    <message>
        <source>Inconsistências Contábeis</source>
        <translation>Inconsistencias Contables</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Imprime</translation>
    </message>
    <message>
        <source>Imprimir o relatório</source>
        <translation>Imprimir el informe</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Empresa</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Fecha</translation>
    </message>
    <message>
        <source>Chave</source>
        <translation>Clave</translation>
    </message>
    <message>
        <source>Espécie</source>
        <translation>Especie</translation>
    </message>
    <message>
        <source>Documento</source>
        <translation>Documento</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Descripción</translation>
    </message>
    <message>
        <source>Total:</source>
        <translation>Total:</translation>
    </message>
</context>
<context>
    <name>zanto::ph::TagCode</name>
    <message>
        <source>Código de Barras inválido! </source>
        <translation>¡Código de barras inválido! </translation>
    </message>
    <message>
        <source>O Código de Barras deve ter 16 posições! </source>
        <translation>¡El Código de Barras debe tener 16 posiciones! </translation>
    </message>
    <message>
        <source>Código de Barras com Origem (</source>
        <translation>Código de Barras con Origen (</translation>
    </message>
    <message>
        <source>) Inválida!</source>
        <translation>) Inválido!</translation>
    </message>
    <message>
        <source>Código de Barras com Banda (</source>
        <translation>Código de Barras con Media Res (</translation>
    </message>
</context>
<context>
    <name>zanto::ph::WeighingController</name>
    <message>
        <source>Aguardando Leitura da Carcaça...</source>
        <translation>Esperando Lectura de la Canal...</translation>
    </message>
    <message>
        <source>É Necessário configurar a balança nos parâmetros do Terminal!</source>
        <translation>¡Es Necesario configurar la balanza en los parámetros del Terminal!</translation>
    </message>
    <message>
        <source>Não é possível iniciar/estornar a pesagem! </source>
        <translation>¡No es posible iniciar/revertir el pesaje! </translation>
    </message>
    <message>
        <source>Não existe Ordem de Produção Tendal ativa  para a empresa </source>
        <translation>No existe Orden de Producción de Tendal activa para la empresa </translation>
    </message>
    <message>
        <source> !</source>
        <translation> !</translation>
    </message>
    <message>
        <source>Sem conexão com o banco de dados! Aguarde a reconexão e repita a leitura.</source>
        <translation>¡Sin conexión con la base de datos! Espere la reconexión y repita la lectura.</translation>
    </message>
    <message>
        <source>Sem conexão com o banco de dados. Reconectando...</source>
        <translation>Sin conexión con la base de datos. Reconectando...</translation>
    </message>
    <message>
        <source>Conexão com o banco de dados restabelecida. Aguardando Leitura da Carcaça...</source>
        <translation>Conexión con la base de datos restablecida. Esperando Lectura de la Canal...</translation>
    </message>
    <message>
        <source>É Necessário Abrir a Pesagem! </source>
        <translation>¡Es Necesario Abrir el Pesaje! </translation>
    </message>
    <message>
        <source>Carcaça já Pesada!</source>
        <translation>¡Canal ya Pesada!</translation>
    </message>
    <message>
        <source>Registro Abate não localizado para Câmara e Data Abate selecionado!!!</source>
        <translation>¡¡¡Registro de Faena no encontrado para la Cámara y Fecha de Faena seleccionadas!!!</translation>
    </message>
    <message>
        <source>Aguardando Pesagem Carcaça...</source>
        <translation>Esperando Pesaje de la Canal...</translation>
    </message>
    <message>
        <source>Leia a etiqueta da carcaça antes da leitura do PH! A leitura não foi gravada.</source>
        <translation>¡Lea la etiqueta de la canal antes de la lectura del pH! La lectura no fue grabada.</translation>
    </message>
    <message>
        <source>Erro ao Executar a pesagem : </source>
        <translation>Error al Ejecutar el pesaje : </translation>
    </message>
    <message>
        <source>É Necessário Informar o Peso!</source>
        <translation>¡Es Necesario Informar el Peso!</translation>
    </message>
    <message>
        <source>Carcaça já Pesada, É necessário Fazer o estorno da Mesma!</source>
        <translation>¡Canal ya Pesada, Es necesario Hacer la reversión de la Misma!</translation>
    </message>
</context>
</TS>
