<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="pt_BR">
<context>
    <name>zanto::labels::PrinterPort</name>
    <message>
        <source>Problemas ao abrir conexão com a porta %1 da impressora !</source>
        <translation>¡Problemas al abrir la conexión con el puerto %1 de la impresora!</translation>
    </message>
    <message>
        <source>Problemas ao acessar o arquivo de impressão &quot;%1&quot;!</source>
        <translation>¡Problemas al acceder al archivo de impresión &quot;%1&quot;!</translation>
    </message>
    <message>
        <source>Problemas ao ler o arquivo de impressão &quot;%1&quot;!</source>
        <translation>¡Problemas al leer el archivo de impresión &quot;%1&quot;!</translation>
    </message>
    <message>
        <source>Problemas ao abrir a porta %1 da impressora !</source>
        <translation>¡Problemas al abrir el puerto %1 de la impresora!</translation>
    </message>
    <message>
        <source>Problemas ao enviar dados para a impressora !</source>
        <translation>¡Problemas al enviar datos a la impresora!</translation>
    </message>
    <message>
        <source>Problemas ao fechar a conexão com a impressora !</source>
        <translation>¡Problemas al cerrar la conexión con la impresora!</translation>
    </message>
</context>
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
    <message>
        <source>..::Informação::..</source>
        <translation>..::Información::..</translation>
    </message>
</context>
<context>
    <name>zanto::labels::TGeraEtiquetaTesteira</name>
    <message>
        <source>Etiquetas : 1 de %1</source>
        <translation>Etiquetas : 1 de %1</translation>
    </message>
    <message>
        <source>Etiquetas Impressas: %1 de %2</source>
        <translation>Etiquetas Impresas: %1 de %2</translation>
    </message>
    <message>
        <source>Problemas com a impressão da Etiqueta Pallet!</source>
        <translation>¡Problemas con la impresión de la Etiqueta de Pallet!</translation>
    </message>
    <message>
        <source>Verifique a existência do Layout Informado(%1)!</source>
        <translation>¡Verifique la existencia del Diseño Informado(%1)!</translation>
    </message>
    <message>
        <source>Problemas ao criar a pasta de impressão &quot;%1&quot;!</source>
        <translation>¡Problemas al crear la carpeta de impresión &quot;%1&quot;!</translation>
    </message>
    <message>
        <source>O arquivo de impressão &quot;%1&quot; já existe!</source>
        <translation>¡El archivo de impresión &quot;%1&quot; ya existe!</translation>
    </message>
    <message>
        <source>O Layout Informado(%1) encontra-se inativo! Por favor, verifique!</source>
        <translation>¡El Diseño Informado(%1) está inactivo! ¡Por favor, verifique!</translation>
    </message>
    <message>
        <source>Etiqueta não impressa, faça a pesagem novamente.Layout (%1) ! Parametros: %2Total parametros: %3</source>
        <translation>Etiqueta no impresa, haga el pesaje nuevamente. Diseño (%1) ! Parámetros: %2Total parámetros: %3</translation>
    </message>
    <message>
        <source>Problemas ao acessar o arquivo de impressão &quot;%1&quot;!</source>
        <translation>¡Problemas al acceder al archivo de impresión &quot;%1&quot;!</translation>
    </message>
    <message>
        <source>Erro ao Imprimir Etiqueta. Verifique Lay-Out de Impressão !<byte value="xd"/>%1 - %2!<byte value="xd"/><byte value="xd"/>%3</source>
        <translation>Error al Imprimir Etiqueta. ¡Verifique el Diseño de Impresión!<byte value="xd"/>%1 - %2!<byte value="xd"/><byte value="xd"/>%3</translation>
    </message>
</context>
<context>
    <name>zanto::labels::ZplTemplate</name>
    <message>
        <source>O valor do campo %1 está antes do primeiro comando ZPL do layout e contém o prefixo &quot;%2&quot;: a etiqueta não foi impressa.</source>
        <translation>El valor del campo %1 está antes del primer comando ZPL del diseño y contiene el prefijo &quot;%2&quot;: la etiqueta no se imprimió.</translation>
    </message>
    <message>
        <source>O valor do campo %1 forma o nome de um comando ZPL do layout (%2): a etiqueta não foi impressa.</source>
        <translation>El valor del campo %1 forma el nombre de un comando ZPL del diseño (%2): la etiqueta no se imprimió.</translation>
    </message>
    <message>
        <source>O valor do campo %1 está nos parâmetros do comando ZPL %2 do layout e contém o separador &quot;%3&quot;: a etiqueta não foi impressa.</source>
        <translation>El valor del campo %1 está en los parámetros del comando ZPL %2 del diseño y contiene el separador &quot;%3&quot;: la etiqueta no se imprimió.</translation>
    </message>
</context>
</TS>
