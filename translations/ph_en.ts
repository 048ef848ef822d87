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
</TS>
