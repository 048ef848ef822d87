<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="pt_BR">
<context>
    <name>zanto::labels::PrinterPort</name>
    <message>
        <source>Problemas ao abrir conexão com a porta %1 da impressora !</source>
        <translation>Could not open the connection to the printer port %1!</translation>
    </message>
    <message>
        <source>Problemas ao acessar o arquivo de impressão &quot;%1&quot;!</source>
        <translation>Could not access the print file &quot;%1&quot;!</translation>
    </message>
    <message>
        <source>Problemas ao ler o arquivo de impressão &quot;%1&quot;!</source>
        <translation>Could not read the print file &quot;%1&quot;!</translation>
    </message>
    <message>
        <source>Problemas ao abrir a porta %1 da impressora !</source>
        <translation>Could not open the printer port %1!</translation>
    </message>
    <message>
        <source>Problemas ao enviar dados para a impressora !</source>
        <translation>Could not send the data to the printer!</translation>
    </message>
    <message>
        <source>Problemas ao fechar a conexão com a impressora !</source>
        <translation>Could not close the connection to the printer!</translation>
    </message>
</context>
<context>
    <name>zanto::labels::TF_MensagemEtiqueta</name>
    <message>
        <source>Mensagem</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>Peça:</source>
        <translation>Piece:</translation>
    </message>
    <message>
        <source>Traseiro</source>
        <translation>Hindquarter</translation>
    </message>
    <message>
        <source>Ponta De Agulha</source>
        <translation>Short plate</translation>
    </message>
    <message>
        <source>Dianteiro</source>
        <translation>Forequarter</translation>
    </message>
    <message>
        <source>Banda:</source>
        <translation>Half:</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>É necessário informar uma das peças para realizar a impressão!</source>
        <translation>Choose at least one piece to print!</translation>
    </message>
    <message>
        <source>É necessário informar uma das bandas para realizar a impressão!</source>
        <translation>Choose at least one half to print!</translation>
    </message>
    <message>
        <source>..::Informação::..</source>
        <translation>..::Information::..</translation>
    </message>
</context>
<context>
    <name>zanto::labels::TGeraEtiquetaTesteira</name>
    <message>
        <source>Etiquetas : 1 de %1</source>
        <translation>Labels : 1 of %1</translation>
    </message>
    <message>
        <source>Etiquetas Impressas: %1 de %2</source>
        <translation>Labels Printed: %1 of %2</translation>
    </message>
    <message>
        <source>Problemas com a impressão da Etiqueta Pallet!</source>
        <translation>Could not print the Pallet Label!</translation>
    </message>
    <message>
        <source>Verifique a existência do Layout Informado(%1)!</source>
        <translation>Check that the given Layout(%1) exists!</translation>
    </message>
    <message>
        <source>Problemas ao criar a pasta de impressão &quot;%1&quot;!</source>
        <translation>Could not create the print folder &quot;%1&quot;!</translation>
    </message>
    <message>
        <source>O arquivo de impressão &quot;%1&quot; já existe!</source>
        <translation>The print file &quot;%1&quot; already exists!</translation>
    </message>
    <message>
        <source>O Layout Informado(%1) encontra-se inativo! Por favor, verifique!</source>
        <translation>The given Layout(%1) is inactive! Please check!</translation>
    </message>
    <message>
        <source>Etiqueta não impressa, faça a pesagem novamente.Layout (%1) ! Parametros: %2Total parametros: %3</source>
        <translation>Label not printed, weigh again. Layout (%1) ! Parameters: %2Total parameters: %3</translation>
    </message>
    <message>
        <source>Problemas ao acessar o arquivo de impressão &quot;%1&quot;!</source>
        <translation>Could not access the print file &quot;%1&quot;!</translation>
    </message>
    <message>
        <source>Erro ao Imprimir Etiqueta. Verifique Lay-Out de Impressão !<byte value="xd"/>%1 - %2!<byte value="xd"/><byte value="xd"/>%3</source>
        <translation>Error printing the Label. Check the Print Layout!<byte value="xd"/>%1 - %2!<byte value="xd"/><byte value="xd"/>%3</translation>
    </message>
</context>
<context>
    <name>zanto::labels::ZplTemplate</name>
    <message>
        <source>O valor do campo %1 está antes do primeiro comando ZPL do layout e contém o prefixo &quot;%2&quot;: a etiqueta não foi impressa.</source>
        <translation>The value of the field %1 comes before the layout&apos;s first ZPL command and holds the prefix &quot;%2&quot;: the label was not printed.</translation>
    </message>
    <message>
        <source>O valor do campo %1 forma o nome de um comando ZPL do layout (%2): a etiqueta não foi impressa.</source>
        <translation>The value of the field %1 forms the name of a ZPL command of the layout (%2): the label was not printed.</translation>
    </message>
    <message>
        <source>O valor do campo %1 está nos parâmetros do comando ZPL %2 do layout e contém o separador &quot;%3&quot;: a etiqueta não foi impressa.</source>
        <translation>The value of the field %1 is in the parameters of the layout&apos;s ZPL command %2 and holds the separator &quot;%3&quot;: the label was not printed.</translation>
    </message>
</context>
</TS>
