/*
 * Fills the form's group box with the anomaly grid, the control-point radios, the add and remove
 * buttons and a gauge, and passes every action to the AnomalyController. Questions and warnings
 * open as non-modal boxes whose answers come back through callbacks, so the station keeps working
 * behind them. Few marked halves run synchronously, while many go through the controller's bulk
 * steps behind a cancellable progress dialog. A zero-interval timer makes the list follow the
 * entry rows once a burst of row changes settles.
 */
#include "ph/AnomalyPanel.h"
#include "framework/TDBGrid.h"
#include "framework/TF_PesquisaMultiplaSelecao.h"
#include "framework/TratadorErros.h"
#include "ph/AnomalyController.h"
#include "ph/CarcassEntryController.h"

#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QScrollBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <memory>

namespace zanto::ph {

using framework::TratadorErros;

AnomalyPanel::AnomalyPanel(AnomalyController* controle, CarcassEntryController* itens, QWidget* grupo)
    : QWidget(grupo), m_controle(controle), m_itens(itens)
{
    setObjectName(QStringLiteral("AnomalyPanel"));
    // The group box gets a layout that holds only this panel.
    auto* fora = new QVBoxLayout(grupo);
    fora->setContentsMargins(4, 4, 4, 4);
    fora->addWidget(this);

    auto* g = new QGridLayout(this);
    g->setContentsMargins(0, 0, 0, 0);
    grdAnomalias = new framework::TDBGrid(QStringLiteral("grdAnomalias"), this);
    // The grid shows three columns of the anomaly query, titled later by traduzir.
    grdAnomalias->setDataSet(m_controle->Q_HistoricoAnomalia, {{QStringLiteral("PONTO_CONTROLE"), {}},
                                                               {QStringLiteral("MOTIVO_DESCLASSIFICACAO"), {}},
                                                               {QStringLiteral("RESULTADO_CLASSIFICACAO"), {}}});
    grdAnomalias->setReadOnly(true);
    grdAnomalias->horizontalHeader()->setStretchLastSection(true);
    // A few anomalies in view; the halves above take the rest of the height.
    grdAnomalias->setMaximumHeight(grdAnomalias->horizontalHeader()->sizeHint().height() + 4 * grdAnomalias->verticalHeader()->defaultSectionSize()
                                   + grdAnomalias->horizontalScrollBar()->sizeHint().height() + 2 * grdAnomalias->frameWidth());
    btnAdicionaAnomalia = new QPushButton(this);
    btnAdicionaAnomalia->setObjectName(QStringLiteral("btnAdicionaAnomalia"));
    btnExcluiAnomalia = new QPushButton(this);
    btnExcluiAnomalia->setObjectName(QStringLiteral("btnExcluiAnomalia"));
    RBCamara = new QRadioButton(this);
    RBCamara->setObjectName(QStringLiteral("RBCamara"));
    // Checked at start to match the controller's default point "CAM".
    RBCamara->setChecked(true);
    RbPH = new QRadioButton(this);
    RbPH->setObjectName(QStringLiteral("RbPH"));
    Gauge1 = new QProgressBar(this);
    Gauge1->setObjectName(QStringLiteral("Gauge1"));
    Gauge1->setVisible(false);
    // The grid spans rows 0 to 4 on the left, the stretch on row 4 pushes the controls up, and the
    // gauge runs across row 5.
    g->addWidget(grdAnomalias, 0, 0, 5, 1);
    g->addWidget(RBCamara, 0, 1);
    g->addWidget(RbPH, 1, 1);
    g->addWidget(btnAdicionaAnomalia, 2, 1);
    g->addWidget(btnExcluiAnomalia, 3, 1);
    g->setRowStretch(4, 1);
    g->addWidget(Gauge1, 5, 0, 1, 2);

    // toggled fires on both check and uncheck, so this one connection covers both radios.
    connect(RbPH, &QRadioButton::toggled, this,
            [this](bool ph) { m_controle->setPontoControle(ph ? QStringLiteral("PH") : QStringLiteral("CAM")); });
    connect(btnAdicionaAnomalia, &QPushButton::clicked, this, [this] { btnAdicionaAnomaliaClick(); });
    connect(btnExcluiAnomalia, &QPushButton::clicked, this, [this] { btnExcluiAnomaliaClick(); });
    connect(m_controle, &AnomalyController::aviso, this, &AnomalyPanel::aviso);
    // Failures use the same warning box as warnings.
    connect(m_controle, &AnomalyController::erro, this, &AnomalyPanel::aviso);
    connect(m_controle, &AnomalyController::progressoIniciado, this, [this](int maximo) {
        Gauge1->setRange(0, maximo);
        Gauge1->setValue(0);
        Gauge1->setVisible(true);
        // repaint draws the bar while adicionar or excluir loop without returning to the event
        // loop.
        Gauge1->repaint();
    });
    connect(m_controle, &AnomalyController::progresso, this, [this](int v) {
        Gauge1->setValue(v);
        Gauge1->repaint();
    });
    connect(m_controle, &AnomalyController::progressoTerminado, this, [this] { Gauge1->setVisible(false); });

    m_seguirLinha.setSingleShot(true);
    m_seguirLinha.setInterval(0);
    connect(&m_seguirLinha, &QTimer::timeout, this,
            [this] { TratadorErros::executar(this, [this] { m_controle->abrirAnomaliasDaLinhaAtual(); }); });
    db::Query* linhas = itens->Q_Historico_Abertura_Camara_Item;
    // Each row change restarts the zero-interval timer, so a burst of changes triggers one reopen
    // after it.
    connect(linhas, &db::Query::currentChanged, &m_seguirLinha, qOverload<>(&QTimer::start));
    connect(linhas, &db::Query::reset, &m_seguirLinha, qOverload<>(&QTimer::start));
    traduzir();
}

void AnomalyPanel::abrir()
{
    // Drops a pending follow-up reopen queued by earlier row changes.
    m_seguirLinha.stop();
}

void AnomalyPanel::aviso(const QString& texto)
{
    // Opened, not run: the station's readings go on behind the box.
    auto* caixa = new QMessageBox(QMessageBox::Warning, window()->windowTitle(), texto, QMessageBox::Ok, this);
    // Deleted on close; open() returns at once instead of blocking.
    caixa->setAttribute(Qt::WA_DeleteOnClose);
    caixa->open();
}

void AnomalyPanel::perguntar(const QString& texto, std::function<void()> sim)
{
    auto* caixa = new QMessageBox(QMessageBox::Question, window()->windowTitle(), texto, QMessageBox::Yes | QMessageBox::No, this);
    // No is the default, so Enter does not confirm a bulk change.
    caixa->setDefaultButton(QMessageBox::No);
    caixa->setAttribute(Qt::WA_DeleteOnClose);
    connect(caixa, &QDialog::finished, this, [this, caixa, sim = std::move(sim)] {
        // Any answer other than Yes, including closing the box, runs nothing.
        if (caixa->standardButton(caixa->clickedButton()) == QMessageBox::Yes) TratadorErros::executar(this, sim);
    });
    caixa->open();
}

void AnomalyPanel::btnAdicionaAnomaliaClick()
{
    TratadorErros::executar(this, [this] {
        // The list shows the half the motives are offered for.
        m_seguirLinha.stop();
        m_controle->abrirAnomaliasDaLinhaAtual();
        // Opened, not run: the station goes on behind the search.
        auto pesquisa = std::make_unique<framework::TF_PesquisaMultiplaSelecao>(this);
        pesquisa->setAttribute(Qt::WA_DeleteOnClose);
        pesquisa->Panel2->setVisible(false);
        pesquisa->ToolButton2->setVisible(false);
        // Only a non-empty choice goes on. An empty or absent answer adds nothing.
        pesquisa->abrir(m_controle->sqlMotivos(), 1, 2, 3, [this](const std::optional<QStringList>& motivos) {
            if (motivos && !motivos->isEmpty()) TratadorErros::executar(this, [this, m = *motivos] { motivosEscolhidos(m); });
        });
        // Ownership passes to the window, which deletes itself on close. If abrir throws, the
        // unique_ptr still deletes it.
        pesquisa.release();
    });
}

void AnomalyPanel::motivosEscolhidos(const QStringList& motivos)
{
    // With fewer than two marked halves the motives go to the current half without a question.
    if (!m_controle->variosSelecionados()) {
        m_controle->adicionar(motivos, false);
        return;
    }
    perguntar(tr("Deseja inserir esta Anomalia para todos os resgistros selecionados ?"), [this, motivos] {
        // Past five marked halves the work runs in bulk steps, and the dialog opens only if a step
        // sequence started.
        if (emLote()) {
            if (m_controle->iniciarAdicionarEmLote(motivos)) acompanharLote();
            return;
        }
        m_controle->adicionar(motivos, true);
    });
}

void AnomalyPanel::btnExcluiAnomaliaClick()
{
    db::Query* lista = m_controle->Q_HistoricoAnomalia;
    // With no anomaly on the list there is nothing to remove.
    if (!lista->active() || lista->isEmpty()) return;
    if (!m_controle->variosSelecionados()) {
        TratadorErros::executar(this, [this] { m_controle->excluir(false); });
        return;
    }
    perguntar(tr("Deseja Excluir esta Anomalia para todos os resgistros selecionados ?"), [this] {
        if (emLote()) {
            if (m_controle->iniciarExcluirEmLote()) acompanharLote();
            return;
        }
        m_controle->excluir(true);
    });
}

bool AnomalyPanel::emLote() const
{
    // Example: 6 marked halves go in bulk, while 5 run in one synchronous call.
    return m_itens->selecionados().size() > AnomalyController::kMarcadosSemProgresso;
}

void AnomalyPanel::acompanharLote()
{
    const int total = int(m_itens->selecionados().size());
    auto* progresso = new QProgressDialog(tr("Gravando as anomalias das meias marcadas..."), tr("Cancelar"), 0, total, this);
    progresso->setObjectName(QStringLiteral("ProgressoAnomalias"));
    progresso->setWindowTitle(window()->windowTitle());
    progresso->setAttribute(Qt::WA_DeleteOnClose);
    // Auto close and reset are off, so reaching the maximum leaves the dialog open until
    // loteTerminado closes it.
    progresso->setAutoClose(false);
    progresso->setAutoReset(false);
    // Shown at once, not after the default delay.
    progresso->setMinimumDuration(0);
    progresso->setValue(0);
    // These connections use the dialog as context, so they end when the dialog is deleted on
    // close.
    connect(m_controle, &AnomalyController::progresso, progresso, &QProgressDialog::setValue);
    connect(progresso, &QProgressDialog::canceled, m_controle, &AnomalyController::cancelarLote);
    connect(m_controle, &AnomalyController::loteTerminado, progresso, [this, progresso](int feitos, int total, bool cancelado) {
        // Closing a QProgressDialog emits canceled, so that connection is cut first to keep the
        // close from reaching cancelarLote.
        disconnect(progresso, &QProgressDialog::canceled, m_controle, nullptr);
        progresso->close();
        if (cancelado) aviso(tr("Operação cancelada: %1 de %2 meias marcadas foram tratadas.").arg(feitos).arg(total));
    });
    progresso->open();
}

void AnomalyPanel::changeEvent(QEvent* e)
{
    // Retitles the controls when the application's language changes, then passes the event on.
    if (e->type() == QEvent::LanguageChange) traduzir();
    QWidget::changeEvent(e);
}

void AnomalyPanel::traduzir()
{
    btnAdicionaAnomalia->setText(tr("Incluir Anomalia"));
    btnExcluiAnomalia->setText(tr("Excluir Anomalia"));
    RBCamara->setText(tr("Câmara"));
    RbPH->setText(tr("PH"));
    if (auto* m = grdAnomalias->queryModel()) {
        auto c = m->columns();
        const QStringList titulos = {tr("Ponto "), tr("Motivo Desclassificação"), tr("Resultado Desclassificação")};
        // Titles are assigned in column order, up to the shorter of the two lists.
        for (int i = 0; i < c.size() && i < titulos.size(); ++i) c[i].title = titulos[i];
        m->setColumns(c);
    }
}

} // namespace zanto::ph
