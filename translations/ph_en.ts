<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="pt_BR">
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
        <source>Data/Hora</source>
        <translation>Date/Time</translation>
    </message>
    <message>
        <source>Sequência</source>
        <translation>Sequence</translation>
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
</context>
<context>
    <name>zanto::ph::TF_DigitacaoPHDetalhe</name>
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
        <source>2a Via Etiqueta</source>
        <translation>Label Copy</translation>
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
        <source>Data inválida: %1</source>
        <translation>Invalid date: %1</translation>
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
</context>
</TS>
