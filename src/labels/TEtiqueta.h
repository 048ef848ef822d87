#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

class QObject;


namespace zanto::db { class Query; }

namespace zanto::labels {

// One slaughter-lot share of a production lot.
struct TLoteAbate {
    QVariant idLoteAbate;
    QVariant quantidadePeca;
};

// A label request, passed by value. The pointers are borrowed: the generator uses them on the
// user-interface thread and never frees them, so the caller keeps them alive until it ends.
// Fields named "production" are carried for the production screens; the generator does not
// act on them.
struct TEtiqueta {
    QObject* BarraProgressao = nullptr;          // progress gauge, handed to EtiquetaUi
    QObject* BarraStatus = nullptr;              // status bar, handed to EtiquetaUi
    db::Query* Q_Rastreabilidade = nullptr;      // reopened after each copy
    db::Query* Q_Resumo = nullptr;               // reopened after each copy
    db::Query* Q_BuscaPallet = nullptr;          // reopened after each copy
    db::Query* Q_SaldoProducao = nullptr;        // reopened and repositioned after each copy
    qint32 iteracaoEtiquetas = 0;                // copy being printed; set by the generator
    bool geraLoteEntrada = false;
    bool geraProducaoAutomatica = false;
    bool validaTesteira = false;
    bool seta2ViaImpressa = false;
    QVariant idMotivoSegundaVia;
    bool validaPcPrdRastreabilidade = false;
    bool atualizaPrateleira = false;
    bool usaSpoolImpressora = false;             // true: the request does not take the label lock
    bool imprimeTesteira = true;
    bool utilizaRendimento = false;
    bool OrdemProducaoGenerica = false;
    bool retornoValidacaoTesteira = false;       // set by the generator
    qint32 qtdEtiquetas = 0;                     // copies; 0 or less counts as 1
    bool validaQtdMinima = false;
    qint32 qtdPcMinima = 0;
    bool validaQtdMaxima = false;
    qint32 qtdPcMaxima = 0;
    bool validaPesoMinimoMaximo = false;
    double pesoMinimo = 0;
    double pesoMaximo = 0;
    bool ImprimePallet = false;
    double PreEtiquetaID = 0;
    double PreEtiquetaQtdePecas = 0;
    QString PreEtiquetasLeitura;
    QVariant idLoteEntradaGerado;
    QString origemProcessoLinha;
    QString operacaoProcessoTela;
    double sequencialProduto = 0;
    QString codigoProduto;
    QString unidadeMedidaProduto;
    QString tipoPrateleira;
    QString portaImpressora;
    qint32 qtdPC = 0;
    bool validaTara = false;
    double tara = 0;
    double taraEmbalagem = 0;
    double taraCaixa = 0;
    bool validaPeso = false;
    double pesoLiquido = 0;
    double pesoBruto = 0;
    QDateTime dataProducao;
    QDateTime dataImpressa;
    bool validarDataValidade = false;
    QDateTime dataValidade;
    QVariant dataAbate;
    QVariant dataCongelamento;
    QVariant sexo;
    qint32 producao = 0;
    qint32 reimpressao = 0;
    qint32 reprocessamento = 0;
    qint32 reclassificacao = 0;
    double tipoMovimento = 0;
    QString especieMovimento;
    QString numeroCaixa;                         // "ISENTO" keeps it; otherwise drawn per copy
    QString codigoSif;
    double numeroLote = 0;
    double idParametroLote = 0;
    QVariant idLocalProducao;
    QVariant tipoEmbalagem;
    QVariant idOrdemVenda;
    QVariant idTabelaPcp;
    QVariant idItemTabelaPcp;
    QVariant idLoteAnteriorRep;
    QString cracha;
    QVariant idCarcacaPesagem;
    QVariant idLoteEntrada;
    qint32 banda = 0;
    double idLinhaProducao = 0;
    QVariant codigoEmpresa;
    bool validaIdiomaProduto = false;
    QVariant idIdioma;
    double idLayoutImpressao = 0;
    double idLayoutImpressaoSecundaria = 0;      // printed after the primary when >= 1
    bool imprimeCodigoFabricaCodBar = false;
    QString codigoFabricaCodBar;
    QString sqlFixaImpressao;                    // replaces the layout's data SQL when not empty
    QVariant codigoCliente;
    QVariant codigoProdutoSimilar;
    QVariant sequencialProdutoSimilar;
    QVariant idPallet;
    QVariant idGancheira;
    qint16 atualizaLoteAbate = 0;
    QString nomeTerminal;
    QStringList* listaLoteAbate = nullptr;
    double pesoPadraoReal = 0;
    bool utilizaProcessoProducao = false;
    double idProcesso = 0;
    QString agruparProcesso;
    QObject* pnlConfirmaPesagem = nullptr;       // confirmation panel, handed to EtiquetaUi
    QObject* TimerConfirmaPesagem = nullptr;
    double qtdeVara = 0;
    double idRecipienteIndustrial = 0;
    double taraTotalVara = 0;
    double pesoRecipiente = 0;
    db::Query* Q_EtiquetaInterna = nullptr;
    QString rastreabilidade;
    db::Query* Q_ParametrosAdicionais = nullptr; // extra parameters (columns parametro, valor)
    bool etiquetaInterna = false;
    bool atualizarQuantidadeEtiquetasInternasImpressas = false;
    QString dataBaseName;                        // the worker's database name; "data_base" when blank
    bool setaImpressaoClassificacaoFinalRastreabilidade = false;
    QString codigoBarrasEtiquetaInterna;
    QVariant idRecepcaoOrigem;
    QVariant idRastreioOrigem;
    bool etiquetaRetornoMateriaPrima = false;
    double pesoRetornoMateriaPrima = 0;
    double qtdeEtiquetaRetorno = 0;
};

} // namespace zanto::labels
