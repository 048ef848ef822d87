<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="pt_BR">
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
        <translation>Operation not allowed! The carcass has already been Shipped!</translation>
    </message>
    <message>
        <source>Operação não permitida! Carcaça já foi Desossada ou Cancelada no Sistema!</source>
        <translation>Operation not allowed! The carcass has already been Deboned or Cancelled in the System!</translation>
    </message>
</context>
<context>
    <name>zanto::ph::AnomalyPanel</name>
    <message>
        <source>Incluir Anomalia</source>
        <translation>Add Anomaly</translation>
    </message>
    <message>
        <source>Excluir Anomalia</source>
        <translation>Remove Anomaly</translation>
    </message>
    <message>
        <source>Câmara</source>
        <translation>Chamber</translation>
    </message>
    <message>
        <source>PH</source>
        <translation>pH</translation>
    </message>
    <message>
        <source>Ponto </source>
        <translation>Point </translation>
    </message>
    <message>
        <source>Motivo Desclassificação</source>
        <translation>Disqualification Reason</translation>
    </message>
    <message>
        <source>Resultado Desclassificação</source>
        <translation>Disqualification Result</translation>
    </message>
    <message>
        <source>Deseja inserir esta Anomalia para todos os resgistros selecionados ?</source>
        <translation>Add this anomaly to every selected record?</translation>
    </message>
    <message>
        <source>Deseja Excluir esta Anomalia para todos os resgistros selecionados ?</source>
        <translation>Remove this anomaly from every selected record?</translation>
    </message>
    <message>
        <source>Gravando as anomalias das meias marcadas...</source>
        <translation>Recording the anomalies of the marked halves...</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Operação cancelada: %1 de %2 meias marcadas foram tratadas.</source>
        <translation>Operation cancelled: %1 of %2 marked halves were done.</translation>
    </message>
</context>
<context>
    <name>zanto::ph::CarcassEntryController</name>
    <message>
        <source>Usuário sem permissão para esta operação!</source>
        <translation>User not allowed to do this!</translation>
    </message>
    <message>
        <source>Valor de PH inválido! Informe um valor entre %1 e %2.</source>
        <translation>Invalid pH value! Enter a value between %1 and %2.</translation>
    </message>
    <message>
        <source>Operação não permitida! Carcaça já foi Expedida!</source>
        <translation>Operation not allowed! The carcass has already been Shipped!</translation>
    </message>
    <message>
        <source>Operação não permitida! Carcaça já foi Desossada ou Cancelada no Sistema!</source>
        <translation>Operation not allowed! The carcass has already been Deboned or Cancelled in the System!</translation>
    </message>
    <message>
        <source>Carcaça já pesada! Não é permitido pesar a mesma banda duas vezes.</source>
        <translation>Carcass already weighed! The same half may not be weighed twice.</translation>
    </message>
    <message>
        <source>A carcaça %1 foi alterada por outra estação enquanto estava na tela. Ela foi lida de novo e a alteração feita aqui não foi gravada: confira e informe novamente, se for o caso.</source>
        <translation>Carcass %1 was changed by another station while it was on screen. It has been read again and the change made here was not saved: check it and enter it again if needed.</translation>
    </message>
    <message>
        <source>Operação não permitida! Carcaça já foi quarteada ou conferida a pesagem!</source>
        <translation>Operation not allowed! The carcass has already been quartered or its weighing checked!</translation>
    </message>
</context>
<context>
    <name>zanto::ph::ChamberOpeningController</name>
    <message>
        <source>Não é possível alterar o indicativo de Maturação da Câmara, pois já existem carcaças expedidas!</source>
        <translation>Cannot change the Chamber&apos;s Maturation flag: carcasses have already been shipped!</translation>
    </message>
    <message>
        <source>Não é possível alterar o indicativo de Maturação da Câmara, pois já existem carcaças desossadas!</source>
        <translation>Cannot change the Chamber&apos;s Maturation flag: carcasses have already been deboned!</translation>
    </message>
    <message>
        <source>Atenção não foi possivel desfazer a liberação da Câmara, pois já existe carcaças endereçadas com data posterior!</source>
        <translation>Attention: the Chamber&apos;s release could not be undone, carcasses are already stored with a later date!</translation>
    </message>
    <message>
        <source>Não é possível realizar a abertura da câmara, pois existem carcaças sem digitação de PH,
e a câmara está marcada como maturação.</source>
        <translation>The chamber cannot be opened: there are carcasses without a pH entry,
and the chamber is marked for maturation.</translation>
    </message>
</context>
<context>
    <name>zanto::ph::LabelReversalController</name>
    <message>
        <source> do dia </source>
        <translation> of </translation>
    </message>
    <message>
        <source>, pertence a OP </source>
        <translation>, it belongs to PO </translation>
    </message>
    <message>
        <source>Confirma o estorno da </source>
        <translation>Confirm the reversal of the </translation>
    </message>
    <message>
        <source>Código de Barras inválido! </source>
        <translation>Invalid bar code! </translation>
    </message>
    <message>
        <source>Esta etiqueta está cancelada no sistema!</source>
        <translation>This label is cancelled in the system!</translation>
    </message>
    <message>
        <source>Estorno de Etiqueta realizado com sucesso!</source>
        <translation>Label reversed successfully!</translation>
    </message>
    <message>
        <source>Etiqueta Informada</source>
        <translation>Given Label</translation>
    </message>
    <message>
        <source>Etiqueta gerada na Gancheira. Efetue o estorno na Tela de Pesagem Gancheira!</source>
        <translation>Label made at the hook line. Reverse it on the Hook Line Weighing screen!</translation>
    </message>
    <message>
        <source>Etiqueta gerada pela Expedição. Efetue o estorno pela Expedição!!</source>
        <translation>Label made by Shipping. Reverse it through Shipping!!</translation>
    </message>
    <message>
        <source>Etiqueta gerada pela Recepção Produto. Efetue o estorno pela Recepção!!</source>
        <translation>Label made by Product Reception. Reverse it through Reception!!</translation>
    </message>
    <message>
        <source>Não é possível estornar! Etiqueta não foi produzida na OP </source>
        <translation>Cannot reverse! The label was not produced under PO </translation>
    </message>
    <message>
        <source>Não é possível fazer o estorno, pois a etiqueta já foi lida na Desossa!</source>
        <translation>Cannot reverse: the label has already been read at Deboning!</translation>
    </message>
    <message>
        <source>Número de Etiqueta inexistente!</source>
        <translation>Label number does not exist!</translation>
    </message>
    <message>
        <source>Última Pesagem</source>
        <translation>Last Weighing</translation>
    </message>
    <message>
        <source>Confirma o estorno da %1, Lote/Sequência/Banda %2?</source>
        <translation>Confirm the reversal of the %1, Lot/Sequence/Half %2?</translation>
    </message>
</context>
<context>
    <name>zanto::ph::ManualWriteOffController</name>
    <message>
        <source>Confirma a atualização dos Pesos Resfriados das carcaças selecionadas?</source>
        <translation>Confirm updating the cold weights of the selected carcasses?</translation>
    </message>
    <message>
        <source>Erro: </source>
        <translation>Error: </translation>
    </message>
    <message>
        <source>Operação não permitida! Existem registros já baixados selecionados!</source>
        <translation>Operation not allowed! Records already weighed are selected!</translation>
    </message>
    <message>
        <source>É Necessário Informar a Quebra entre os percentuais de 0 a 90!</source>
        <translation>The shrink must be between 0 and 90 percent!</translation>
    </message>
    <message>
        <source>É Necessário Informar uma Justificativa!</source>
        <translation>A justification is required!</translation>
    </message>
    <message>
        <source>É Necessário Selecionar os Registros para a Baixa!</source>
        <translation>Select the records to write off!</translation>
    </message>
</context>
<context>
    <name>zanto::ph::OpenedChamber</name>
    <message>
        <source>Data inválida: %1</source>
        <translation>Invalid date: %1</translation>
    </message>
</context>
<context>
    <name>zanto::ph::RelatorioInconsistencia</name>
    <message>
        <source>Empresa</source>
        <translation>Company</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Chave</source>
        <translation>Key</translation>
    </message>
    <message>
        <source>Espécie</source>
        <translation>Kind</translation>
    </message>
    <message>
        <source>Documento</source>
        <translation>Document</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Relação Inconsistências Contabilização</source>
        <translation>Accounting Posting Inconsistencies</translation>
    </message>
    <message>
        <source>Empresa:</source>
        <translation>Company:</translation>
    </message>
    <message>
        <source>Período:</source>
        <translation>Period:</translation>
    </message>
    <message>
        <source>Zanto - Sistemas Corporativos - RB</source>
        <translation>Zanto - Corporate Systems - RB</translation>
    </message>
    <message>
        <source>Emissão:</source>
        <translation>Issued:</translation>
    </message>
    <message>
        <source>Pag.:</source>
        <translation>Page:</translation>
    </message>
    <message>
        <source>Não foi possível imprimir o relatório</source>
        <translation>Could not print the report</translation>
    </message>
</context>
<context>
    <name>zanto::ph::SecondCopyController</name>
    <message>
        <source>Usuário sem permissão para emitir segunda via de etiqueta! Verifique as permissões no cadastro de funcionário!</source>
        <translation>User not allowed to print second copies of labels! Check the rights in the employee record!</translation>
    </message>
    <message>
        <source>Porta de Impressora Inválida (%1)! Selecione uma das portas da lista.</source>
        <translation>Invalid printer port (%1)! Choose one of the ports in the list.</translation>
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
        <source>Nenhuma Etiqueta a Imprimir para as Peças e Bandas Selecionadas!</source>
        <translation>No label to print for the chosen quarters and halves!</translation>
    </message>
    <message>
        <source>É Necessário Selecionar uma etiqueta para a Impressão da Segunda Via!</source>
        <translation>Select a label to print the second copy!</translation>
    </message>
    <message>
        <source>É necessário informar o layout e quantidade de etiquetas a ser impressa no programa &quot;Parâmetros Compra de Gado&quot; !</source>
        <translation>Set the label layout and the number of labels to print in the &quot;Parâmetros Compra de Gado&quot; program!</translation>
    </message>
</context>
<context>
    <name>zanto::ph::TF_DigitacaoPH</name>
    <message>
        <source>Digitação de PH</source>
        <translation>pH Entry</translation>
    </message>
    <message>
        <source>Câmara</source>
        <translation>Chamber</translation>
    </message>
    <message>
        <source>Imprimir</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Liberada</source>
        <translation>Released</translation>
    </message>
    <message>
        <source>Linha Produção</source>
        <translation>Production Line</translation>
    </message>
    <message>
        <source>Data do Abate</source>
        <translation>Slaughter Date</translation>
    </message>
    <message>
        <source>&amp;Preencher Planilha</source>
        <translation>&amp;Fill In Sheet</translation>
    </message>
    <message>
        <source>Preencher Planilha</source>
        <translation>Fill In Sheet</translation>
    </message>
    <message>
        <source>Imprimir Planilha &amp;Coleta</source>
        <translation>Print &amp;Collection Sheet</translation>
    </message>
    <message>
        <source>Imprime Planilha Coleta</source>
        <translation>Prints the Collection Sheet</translation>
    </message>
    <message>
        <source>&amp;Imprimir Planilha Preenchida</source>
        <translation>Pr&amp;int Filled Sheet</translation>
    </message>
    <message>
        <source>Imprime Planilha Preenchida</source>
        <translation>Prints the Filled Sheet</translation>
    </message>
    <message>
        <source>Selecionar Todos</source>
        <translation>Select All</translation>
    </message>
    <message>
        <source>Desmarcar Todos</source>
        <translation>Unselect All</translation>
    </message>
    <message>
        <source>Inverter Seleção</source>
        <translation>Invert Selection</translation>
    </message>
    <message>
        <source>Fechamento Data/Hora</source>
        <translation>Closing Date/Time</translation>
    </message>
    <message>
        <source>Fechamento Sequência</source>
        <translation>Closing Sequence</translation>
    </message>
    <message>
        <source>Abertura Data/Hora</source>
        <translation>Opening Date/Time</translation>
    </message>
    <message>
        <source>Abertura Sequência</source>
        <translation>Opening Sequence</translation>
    </message>
    <message>
        <source>É necessário selecionar o(s) histórico(s) que deseja Imprimir.</source>
        <translation>Select the record(s) you want to Print.</translation>
    </message>
</context>
<context>
    <name>zanto::ph::TF_DigitacaoPHDetalhe</name>
    <message>
        <source>Sem conexão com o banco de dados: reconectando...</source>
        <translation>No connection to the database: reconnecting...</translation>
    </message>
    <message>
        <source>Detalhes da Digitação de PH</source>
        <translation>Carcass pH Entry Details</translation>
    </message>
    <message>
        <source>F1-&amp;Abrir Pesagem</source>
        <translation>F1-&amp;Open Weighing</translation>
    </message>
    <message>
        <source>Abrir Pesagem</source>
        <translation>Open Weighing</translation>
    </message>
    <message>
        <source>F2-&amp;E&amp;storno</source>
        <translation>F2-&amp;Reversal</translation>
    </message>
    <message>
        <source>Estorno</source>
        <translation>Reversal</translation>
    </message>
    <message>
        <source>F3-2a &amp;Via Etq. Garrão</source>
        <translation>F3-Hock Label &amp;Copy</translation>
    </message>
    <message>
        <source>Imprime Segunda Via Etiqueta Garrão</source>
        <translation>Prints a Second Copy of the Hock Label</translation>
    </message>
    <message>
        <source>F4-Baixar &amp;Carcaça</source>
        <translation>F4-Write Off &amp;Carcass</translation>
    </message>
    <message>
        <source>Baixar Carcaça</source>
        <translation>Write Off Carcass</translation>
    </message>
    <message>
        <source>F6-Balança</source>
        <translation>F6-Scale</translation>
    </message>
    <message>
        <source>Balança</source>
        <translation>Scale</translation>
    </message>
    <message>
        <source>Linha</source>
        <translation>Line</translation>
    </message>
    <message>
        <source>Data Abate</source>
        <translation>Slaughter Date</translation>
    </message>
    <message>
        <source>Câmara</source>
        <translation>Chamber</translation>
    </message>
    <message>
        <source>Fechamento</source>
        <translation>Closing</translation>
    </message>
    <message>
        <source>Abertura</source>
        <translation>Opening</translation>
    </message>
    <message>
        <source>Coleta</source>
        <translation>Collection</translation>
    </message>
    <message>
        <source>Fiscal</source>
        <translation>Inspector</translation>
    </message>
    <message>
        <source>Mensagem de Leitura</source>
        <translation>Reading Message</translation>
    </message>
    <message>
        <source>Nº D.I.A.</source>
        <translation>D.I.A. No.</translation>
    </message>
    <message>
        <source>pH</source>
        <translation>pH</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Itens</source>
        <translation>Items</translation>
    </message>
    <message>
        <source>Desclassificação</source>
        <translation>Disqualification</translation>
    </message>
    <message>
        <source>Pesagem</source>
        <translation>Weighing</translation>
    </message>
    <message>
        <source>Maturação</source>
        <translation>Maturation</translation>
    </message>
    <message>
        <source>Liberada</source>
        <translation>Released</translation>
    </message>
    <message>
        <source>Lote/Sequência/Banda</source>
        <translation>Lot/Sequence/Half</translation>
    </message>
    <message>
        <source>Procedência</source>
        <translation>Origin</translation>
    </message>
    <message>
        <source>Peso Resfriado</source>
        <translation>Chilled Weight</translation>
    </message>
    <message>
        <source>Conferir</source>
        <translation>Check</translation>
    </message>
    <message>
        <source>Selecionar Todos</source>
        <translation>Select All</translation>
    </message>
    <message>
        <source>Desmarcar Todos</source>
        <translation>Unselect All</translation>
    </message>
    <message>
        <source>Inverter Seleção</source>
        <translation>Invert Selection</translation>
    </message>
    <message>
        <source>Erro na Rotina de Pesagem Genérica. Erro:</source>
        <translation>Error in the Generic Weighing Routine. Error:</translation>
    </message>
    <message>
        <source>Ativo</source>
        <translation>Active</translation>
    </message>
    <message>
        <source>Inativo</source>
        <translation>Inactive</translation>
    </message>
    <message>
        <source>Código Barras</source>
        <translation>Bar Code</translation>
    </message>
    <message>
        <source>Status Conexão Leitor Código Barra</source>
        <translation>Bar Code Reader Connection Status</translation>
    </message>
    <message>
        <source>Status Conexão Leitor PH</source>
        <translation>pH Reader Connection Status</translation>
    </message>
    <message>
        <source>O.P.</source>
        <translation>O.P.</translation>
    </message>
    <message>
        <source>Tara &lt;F8&gt;:</source>
        <translation>Tare &lt;F8&gt;:</translation>
    </message>
    <message>
        <source>&lt;F5&gt; - &amp;Confirma</source>
        <translation>&lt;F5&gt; - &amp;Confirm</translation>
    </message>
    <message>
        <source>Pesagem Automática</source>
        <translation>Automatic Weighing</translation>
    </message>
    <message>
        <source>dd/mm/aaaa hh:mm</source>
        <translation>dd/mm/yyyy hh:mm</translation>
    </message>
    <message>
        <source>F1-E&amp;ncerrar Pesagem</source>
        <translation>F1-&amp;Close Weighing</translation>
    </message>
    <message>
        <source>Pesagem Desativada</source>
        <translation>Weighing Disabled</translation>
    </message>
    <message>
        <source>Peso Bruto</source>
        <translation>Gross Weight</translation>
    </message>
    <message>
        <source>Tara</source>
        <translation>Tare</translation>
    </message>
    <message>
        <source>Líquido</source>
        <translation>Net</translation>
    </message>
    <message>
        <source>É Necessário Abrir a Pesagem!</source>
        <translation>The Weighing Must Be Opened!</translation>
    </message>
    <message numerus="yes">
        <source>%n quadro(s) danificado(s) da balança</source>
        <translation>
            <numerusform>%n damaged scale frame</numerusform>
            <numerusform>%n damaged scale frames</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>zanto::ph::TF_DigitacaoPHDetalheBaixaManual</name>
    <message>
        <source>% Quebra</source>
        <translation>% Shrink</translation>
    </message>
    <message>
        <source>&amp;Cancelar</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;Ok</translation>
    </message>
    <message>
        <source>Baixa de Carcaça Manual</source>
        <translation>Manual Carcass Write-off</translation>
    </message>
    <message>
        <source>Confirmar</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>Justificativa</source>
        <translation>Justification</translation>
    </message>
    <message>
        <source>Usuário sem permissão para esta operação!</source>
        <translation>User not allowed to do this!</translation>
    </message>
</context>
<context>
    <name>zanto::ph::TF_DigitacaoPHDetalheBalanca</name>
    <message>
        <source>Balança</source>
        <translation>Scale</translation>
    </message>
    <message>
        <source>Configuração Balança</source>
        <translation>Scale Settings</translation>
    </message>
</context>
<context>
    <name>zanto::ph::TF_DigitacaoPHDetalheEstorno</name>
    <message>
        <source>&lt;F2&gt; Última Pesagem</source>
        <translation>&lt;F2&gt; Last Weighing</translation>
    </message>
    <message>
        <source>&lt;F3&gt; Etiqueta</source>
        <translation>&lt;F3&gt; Label</translation>
    </message>
    <message>
        <source>&lt;F4&gt; &amp;Cancel</source>
        <translation>&lt;F4&gt; &amp;Cancel</translation>
    </message>
    <message>
        <source>&lt;F5&gt; &amp;OK</source>
        <translation>&lt;F5&gt; &amp;OK</translation>
    </message>
    <message>
        <source>&lt;F8&gt; Con&amp;figurar</source>
        <translation>&lt;F8&gt; Con&amp;figure</translation>
    </message>
    <message>
        <source>Data Produção:</source>
        <translation>Production date:</translation>
    </message>
    <message>
        <source>Detalhes da Etiqueta</source>
        <translation>Label Details</translation>
    </message>
    <message>
        <source>Estorno Pesagem</source>
        <translation>Weighing Reversal</translation>
    </message>
    <message>
        <source>Forma de Entrada</source>
        <translation>Entry Mode</translation>
    </message>
    <message>
        <source>Leitor</source>
        <translation>Reader</translation>
    </message>
    <message>
        <source>Lote:</source>
        <translation>Lot:</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Manual</translation>
    </message>
    <message>
        <source>Número de Série:</source>
        <translation>Serial number:</translation>
    </message>
    <message>
        <source>Peso Bruto:</source>
        <translation>Gross weight:</translation>
    </message>
    <message>
        <source>Peso Líquido:</source>
        <translation>Net weight:</translation>
    </message>
    <message>
        <source>Pesquisar</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>Produto:</source>
        <translation>Product:</translation>
    </message>
    <message>
        <source>Quantidade:</source>
        <translation>Quantity:</translation>
    </message>
    <message>
        <source>Tara:</source>
        <translation>Tare:</translation>
    </message>
    <message>
        <source>Usuário:</source>
        <translation>User:</translation>
    </message>
</context>
<context>
    <name>zanto::ph::TF_DigitacaoPHPlanilhaPreenchida</name>
    <message>
        <source>Imprimir Planilha Coleta/Preenchida</source>
        <translation>Print Collection/Filled Sheet</translation>
    </message>
    <message>
        <source>Ordenar por </source>
        <translation>Sort by </translation>
    </message>
    <message>
        <source>Lote/Seq./Banda</source>
        <translation>Lot/Seq./Half</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Checagem do PH das Carcaças PSO/PHS</source>
        <translation>Carcass pH Check PSO/PHS</translation>
    </message>
    <message>
        <source>Destino</source>
        <translation>Destination</translation>
    </message>
    <message>
        <source>Imprime Frequência e Padrão</source>
        <translation>Print Frequency and Standard</translation>
    </message>
    <message>
        <source>Montando as páginas do relatório...</source>
        <translation>Laying out the report pages...</translation>
    </message>
    <message>
        <source>Gerando as páginas do relatório...</source>
        <translation>Producing the report pages...</translation>
    </message>
    <message>
        <source>Enviando o relatório à impressora...</source>
        <translation>Sending the report to the printer...</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Não foi possível imprimir o relatório</source>
        <translation>Could not print the report</translation>
    </message>
    <message>
        <source>Não foi possível gravar o arquivo %1</source>
        <translation>Could not write the file %1</translation>
    </message>
    <message>
        <source>Exportar PDF</source>
        <translation>Export PDF</translation>
    </message>
    <message>
        <source>Arquivos PDF (*.pdf)</source>
        <translation>PDF files (*.pdf)</translation>
    </message>
</context>
<context>
    <name>zanto::ph::TF_ProcessarContabilizacaoInconsistencia</name>
    <message>
        <source>Inconsistências Contábeis</source>
        <translation>Accounting Inconsistencies</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Print</translation>
    </message>
    <message>
        <source>Imprimir o relatório</source>
        <translation>Print the report</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Company</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Chave</source>
        <translation>Key</translation>
    </message>
    <message>
        <source>Espécie</source>
        <translation>Kind</translation>
    </message>
    <message>
        <source>Documento</source>
        <translation>Document</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Description</translation>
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
        <translation>Invalid bar code! </translation>
    </message>
    <message>
        <source>O Código de Barras deve ter 16 posições! </source>
        <translation>The Bar Code must have 16 characters! </translation>
    </message>
    <message>
        <source>Código de Barras com Origem (</source>
        <translation>Bar Code with Origin (</translation>
    </message>
    <message>
        <source>) Inválida!</source>
        <translation>) Invalid!</translation>
    </message>
    <message>
        <source>Código de Barras com Banda (</source>
        <translation>Bar Code with Half (</translation>
    </message>
</context>
<context>
    <name>zanto::ph::WeighingController</name>
    <message>
        <source>Aguardando Leitura da Carcaça...</source>
        <translation>Waiting for the Carcass Tag...</translation>
    </message>
    <message>
        <source>É Necessário configurar a balança nos parâmetros do Terminal!</source>
        <translation>The scale must be set up in the Terminal&apos;s parameters!</translation>
    </message>
    <message>
        <source>Não é possível iniciar/estornar a pesagem! </source>
        <translation>Cannot start/reverse the weighing! </translation>
    </message>
    <message>
        <source>Não existe Ordem de Produção Tendal ativa  para a empresa </source>
        <translation>There is no active Chiller Rail Production Order for company </translation>
    </message>
    <message>
        <source> !</source>
        <translation>!</translation>
    </message>
    <message>
        <source>Sem conexão com o banco de dados! Aguarde a reconexão e repita a leitura.</source>
        <translation>No connection to the database! Wait for it to reconnect and read again.</translation>
    </message>
    <message>
        <source>Sem conexão com o banco de dados. Reconectando...</source>
        <translation>No connection to the database. Reconnecting...</translation>
    </message>
    <message>
        <source>Conexão com o banco de dados restabelecida. Aguardando Leitura da Carcaça...</source>
        <translation>Database connection restored. Waiting for the Carcass Tag...</translation>
    </message>
    <message>
        <source>É Necessário Abrir a Pesagem! </source>
        <translation>The Weighing Must Be Opened! </translation>
    </message>
    <message>
        <source>Carcaça já Pesada!</source>
        <translation>Carcass already Weighed!</translation>
    </message>
    <message>
        <source>Registro Abate não localizado para Câmara e Data Abate selecionado!!!</source>
        <translation>Slaughter Record not found for the selected Chamber and Slaughter Date!!!</translation>
    </message>
    <message>
        <source>Aguardando Pesagem Carcaça...</source>
        <translation>Waiting for the Carcass Weighing...</translation>
    </message>
    <message>
        <source>Leia a etiqueta da carcaça antes da leitura do PH! A leitura não foi gravada.</source>
        <translation>Read the carcass tag before the pH reading! The reading was not saved.</translation>
    </message>
    <message>
        <source>Erro ao Executar a pesagem : </source>
        <translation>Error while Weighing : </translation>
    </message>
    <message>
        <source>É Necessário Informar o Peso!</source>
        <translation>The Weight Must Be Entered!</translation>
    </message>
    <message>
        <source>Carcaça já Pesada, É necessário Fazer o estorno da Mesma!</source>
        <translation>Carcass already Weighed, It Must Be Reversed first!</translation>
    </message>
</context>
</TS>
