<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="pt_BR">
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
</context>
<context>
    <name>zanto::ph::SecondCopyController</name>
    <message>
        <source>Usuário sem permissão para emitir segunda via de etiqueta! Verifique as permissões no cadastro de funcionário!</source>
        <translation>User not allowed to print second copies of labels! Check the rights in the employee record!</translation>
    </message>
    <message>
        <source>Erro na Impressão da Etiqueta!</source>
        <translation>Error printing the label!</translation>
    </message>
    <message>
        <source>Etiqueta Gerada com Sucesso!</source>
        <translation>Label generated successfully!</translation>
    </message>
    <message>
        <source>É Necessário Selecionar uma etiqueta para a Impressão da Segunda Via!</source>
        <translation>Select a label to print the second copy!</translation>
    </message>
    <message>
        <source>É necessário informar o layout e quantidade de etiquetas a ser impressa no programa &quot;Parâmetros Compra de Gado&quot; !</source>
        <translation>Set the label layout and the number of labels to print in the &quot;Parâmetros Compra de Gado&quot; program!</translation>
    </message>
    <message>
        <source>Nenhuma Etiqueta a Imprimir para as Peças e Bandas Selecionadas!</source>
        <translation>No label to print for the chosen quarters and halves!</translation>
    </message>
    <message>
        <source>Porta de Impressora Inválida (%1)! Selecione uma das portas da lista.</source>
        <translation>Invalid printer port (%1)! Choose one of the ports in the list.</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Login</source>
        <translation>Login</translation>
    </message>
    <message>
        <source>Selecione a porta da Impressora</source>
        <translation>Select the printer port</translation>
    </message>
    <message>
        <source>Aviso</source>
        <translation>Warning</translation>
    </message>
</context>
</TS>
