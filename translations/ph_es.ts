<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="pt_BR">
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
        <source>Data/Hora</source>
        <translation>Fecha/Hora</translation>
    </message>
    <message>
        <source>Sequência</source>
        <translation>Secuencia</translation>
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
</context>
<context>
    <name>zanto::ph::TF_DigitacaoPHDetalhe</name>
    <message>
        <source>Detalhes da Digitação de PH</source>
        <translation>Detalles de la Digitación de PH</translation>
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
</context>
</TS>
