/*
 * Lists the rows of the accounting inconsistency table in a read-only grid, ordered by date and
 * species, with a label below it that counts the rows, and a tool-bar button that hands the form
 * to the inconsistency report for printing. The constructor builds the query but does not open it;
 * reabrir runs it, and each reset the query signals recounts the label through atualizarTotal. The
 * report's company and period are set once, at construction, from the current company and the
 * server's date.
 */
#include "ph/TF_ProcessarContabilizacaoInconsistencia.h"
#include "ph/RelatorioInconsistencia.h"
#include "db/ModuleDatabaseName.h"
#include "db/Query.h"
#include "framework/TDBGrid.h"
#include "framework/TSpeedButton.h"
#include "framework/TToolBarPanel.h"
#include "core/U_ZANTO.h"

#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QSplitter>
#include <QStyle>
#include <QVBoxLayout>

namespace zanto::ph {

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(QWidget* parent)
    : framework::TF_Single_Form5(parent)
{
    setObjectName(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
    setSizeGripEnabled(true);
    resize(820, 480);
    Q_Inconsistencia = new db::Query(db::kDataBase, this);
    Q_Inconsistencia->setObjectName(QStringLiteral("Q_Inconsistencia"));
    // The error text is cut to its first 250 characters as the column descricao, which the grid
    // shows in place of the full descricao_erro.
    Q_Inconsistencia->sql() << QStringLiteral("select i.*, substr(i.descricao_erro, 1, 250) descricao")
                            << QStringLiteral("  from zanto_fis.inconsistencia_contabilizacao i")
                            << QStringLiteral(" order by i.data, i.especie");

    B_Imprime = Panel_ToolBar()->addButton(QStringLiteral("B_Imprime"), tr("&Imprime"), tr("Imprimir o relatório"), QStyle::SP_FileIcon);
    connect(B_Imprime, &QAbstractButton::clicked, this, [this] { B_ImprimeClick(); });

    auto* splitter = new QSplitter(Qt::Vertical, clientArea());
    cxGrid1 = new framework::TDBGrid(QStringLiteral("cxGrid1"), splitter);
    cxGrid1->setReadOnly(true);
    cxGrid1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    lblTotal = new QLabel(splitter);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    auto* lay = new QVBoxLayout(clientArea());
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(splitter);
    // The label is recounted whenever the query signals a reset, not only when the texts are
    // translated.
    connect(Q_Inconsistencia, &db::Query::reset, this, [this] { atualizarTotal(); });

    // The company and the period of the report: the server's date, twice.
    sEmpresaContabil = module::nomeEmpresa(module::empresaAtual().toDouble());
    // The server's date is used, not the local clock, and both ends of the period are that same
    // day in dd/MM/yyyy.
    const QString hoje = module::dataServidor().date().toString(QStringLiteral("dd/MM/yyyy"));
    sPeriodoContabil = hoje + QStringLiteral(" a ") + hoje;
    // Called last, once the button, grid and label exist, because traduzir touches all three.
    traduzir();
}

void TF_ProcessarContabilizacaoInconsistencia::traduzir()
{
    framework::TF_Single_Form5::traduzir();
    setWindowTitle(tr("Inconsistências Contábeis"));
    B_Imprime->setText(tr("&Imprime"));
    B_Imprime->setToolTip(tr("Imprimir o relatório"));
    // The grid's columns are bound here rather than in the constructor so their titles follow a
    // change of language; only these six fields are shown, though the query selects every column.
    cxGrid1->setDataSet(Q_Inconsistencia, {{QStringLiteral("CODIGO_EMPRESA"), tr("Empresa")},
                                           {QStringLiteral("DATA"), tr("Data")},
                                           {QStringLiteral("CHAVE"), tr("Chave")},
                                           {QStringLiteral("ESPECIE"), tr("Espécie")},
                                           {QStringLiteral("DOCUMENTO"), tr("Documento")},
                                           {QStringLiteral("DESCRICAO"), tr("Descrição")}});
    atualizarTotal();
}

void TF_ProcessarContabilizacaoInconsistencia::atualizarTotal()
{
    // A closed query counts as zero rows, so the label shows a total of 0 until reabrir opens it.
    const int n = Q_Inconsistencia->active() ? Q_Inconsistencia->recordCount() : 0;
    lblTotal->setText(tr("Total:") + QLocale().toString(n));
}

void TF_ProcessarContabilizacaoInconsistencia::reabrir()
{
    // Closed and opened again so the select runs anew and the grid shows the table as it stands
    // now.
    Q_Inconsistencia->close();
    Q_Inconsistencia->open();
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick()
{
    RelatorioInconsistencia::imprimir(*this);
}

} // namespace zanto::ph
