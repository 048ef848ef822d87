/*
 * Options dialog for printing the chamber-opening sheet. It collects the sort choice, the PH-check
 * mode with its destination code and the frequency option into SheetPrintOptions, and passes them
 * with the list form's SQL to that form's ChamberOpeningReports. Preview, print and PDF export all
 * go through iniciar, which prepares the report, starts a PrintJob and drives a progress dialog
 * from the job's signals. Those three entry points start nothing while m_trabalho holds a running
 * job. When a job ends the reports are released with encerrar, a failure is raised through
 * TratadorErros, and a finished layout opens in a preview.
 */
#include "ph/TF_DigitacaoPHPlanilhaPreenchida.h"
#include "framework/TSpeedButton.h"
#include "ph/ChamberOpeningController.h"
#include "ph/TF_DigitacaoPH.h"
#include "report/Engine.h"
#include "report/PrintJob.h"
#include "report/TF_Preview.h"
#include "framework/TratadorErros.h"
#include "platform/PrintQueue.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <algorithm>
#include <stdexcept>

namespace zanto::ph {

// Keeps a reference to the list form, which must outlive this dialog: the destructor and every run
// use its reports.
TF_DigitacaoPHPlanilhaPreenchida::TF_DigitacaoPHPlanilhaPreenchida(TF_DigitacaoPH& lista, QWidget* parent)
    : report::TF_Print_Form5(parent), F_DigitacaoPH(lista)
{
    setObjectName(QStringLiteral("F_DigitacaoPHPlanilhaPreenchida"));
    auto* lay = new QVBoxLayout(clientArea());
    rdgOrdenar = new QGroupBox(clientArea());
    rdgOrdenar->setObjectName(QStringLiteral("rdgOrdenar"));
    auto* grade = new QGridLayout(rdgOrdenar);
    rdgOrdenarLote = new QRadioButton(rdgOrdenar);
    rdgOrdenarLote->setObjectName(QStringLiteral("rdgOrdenarLote"));
    rdgOrdenarStatus = new QRadioButton(rdgOrdenar);
    rdgOrdenarStatus->setObjectName(QStringLiteral("rdgOrdenarStatus"));
    grade->addWidget(rdgOrdenarLote, 0, 0);
    grade->addWidget(rdgOrdenarStatus, 0, 1);
    rdgOrdenarLote->setChecked(true);
    lay->addWidget(rdgOrdenar);

    auto* linha = new QHBoxLayout;
    CheckBox1 = new QCheckBox(clientArea());
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    Label1 = new QLabel(clientArea());
    Label1->setObjectName(QStringLiteral("Label1"));
    Edit1 = new QLineEdit(clientArea());
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setFixedWidth(36);
    // Upper-case input, as typed.
    connect(Edit1, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (t == t.toUpper()) return;
        const int pos = Edit1->cursorPosition();
        Edit1->setText(t.toUpper());
        Edit1->setCursorPosition(pos);
    });
    Label1->setBuddy(Edit1);
    // The destination caption and edit appear only in check mode; see CheckBox1Click.
    Label1->hide();
    Edit1->hide();
    linha->addWidget(CheckBox1);
    linha->addStretch(1);
    linha->addWidget(Label1);
    linha->addWidget(Edit1);
    lay->addLayout(linha);
    chkFrequenciaPadrao = new QCheckBox(clientArea());
    chkFrequenciaPadrao->setObjectName(QStringLiteral("chkFrequenciaPadrao"));
    chkFrequenciaPadrao->setChecked(true);
    lay->addWidget(chkFrequenciaPadrao);
    lay->addStretch(1);
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });
    // The height is taken before traduzir sets the texts; showEvent grows the dialog if they need
    // more room.
    resize(436, sizeHint().height());
    traduzir();
}

void TF_DigitacaoPHPlanilhaPreenchida::traduzir()
{
    report::TF_Print_Form5::traduzir();
    setWindowTitle(tr("Imprimir Planilha Coleta/Preenchida"));
    rdgOrdenar->setTitle(tr("Ordenar por "));
    rdgOrdenarLote->setText(tr("Lote/Seq./Banda"));
    rdgOrdenarStatus->setText(tr("Status"));
    CheckBox1->setText(tr("Checagem do PH das Carcaças PSO/PHS"));
    Label1->setText(tr("Destino"));
    chkFrequenciaPadrao->setText(tr("Imprime Frequência e Padrão"));
}

// The sort code is 1 for status and 0 for lot/sequence/half. setOrdenar treats any value other
// than 1 as lot.
int TF_DigitacaoPHPlanilhaPreenchida::ordenar() const { return rdgOrdenarStatus->isChecked() ? 1 : 0; }

void TF_DigitacaoPHPlanilhaPreenchida::setOrdenar(int item) { (item == 1 ? rdgOrdenarStatus : rdgOrdenarLote)->setChecked(true); }

void TF_DigitacaoPHPlanilhaPreenchida::showEvent(QShowEvent* e)
{
    // Sized before its texts were set: it grows to show every option whole.
    const QSize dica = sizeHint();
    // The dialog only grows, never shrinks. At a width of 436 and a hinted width of 480 it becomes
    // 480, and its height is kept if it is already big enough.
    if (height() < dica.height() || width() < dica.width()) resize(std::max(width(), dica.width()), std::max(height(), dica.height()));
    report::TF_Print_Form5::showEvent(e);
    // FormShow runs on show() calls from the program, not on shows sent by the window system, such
    // as a restore.
    if (!e->spontaneous()) FormShow();
}

void TF_DigitacaoPHPlanilhaPreenchida::FormShow()
{
    // The SQL is copied from the list form on every show. Before the first show the frequency
    // check is still enabled, whatever the check box says.
    SQL = F_DigitacaoPH.relatorios().bkpSQL;
    chkFrequenciaPadrao->setEnabled(CheckBox1->isChecked());
}

void TF_DigitacaoPHPlanilhaPreenchida::CheckBox1Click()
{
    // Check mode disables the sort choice, shows the destination and enables the frequency option;
    // leaving check mode reverses all three.
    const bool checagem = CheckBox1->isChecked();
    rdgOrdenar->setEnabled(!checagem);
    Label1->setVisible(checagem);
    Edit1->setVisible(checagem);
    chkFrequenciaPadrao->setEnabled(checagem);
}

SheetPrintOptions TF_DigitacaoPHPlanilhaPreenchida::opcoes() const
{
    SheetPrintOptions o;
    o.checagem = CheckBox1->isChecked();
    o.ordenar = ordenar();
    o.frequenciaPadrao = chkFrequenciaPadrao->isChecked();
    o.destino = Edit1->text();
    return o;
}

// Sets the reports' inputs the same way iniciar does and falls back to bkpSQL when SQL is empty.
// The built report goes to produzir through r.executar instead of a PrintJob.
void TF_DigitacaoPHPlanilhaPreenchida::executar(const std::function<void(report::Report&)>& produzir)
{
    ChamberOpeningReports& r = F_DigitacaoPH.relatorios();
    r.preenchido = F_DigitacaoPH.preenchido;
    r.idLinhaProducao = F_DigitacaoPH.controle()->linhaAtual();
    r.dataAbate = F_DigitacaoPH.cxDateEdit1->date();
    if (SQL.isEmpty()) SQL = r.bkpSQL;
    r.executar(SQL, opcoes(), produzir);
}

// Both buttons use the overload, passing themselves as the sender.
void TF_DigitacaoPHPlanilhaPreenchida::B_VisualizaClick() { B_VisualizaClick(B_Visualiza); }
void TF_DigitacaoPHPlanilhaPreenchida::B_ImprimeClick() { B_VisualizaClick(B_Imprime); }

TF_DigitacaoPHPlanilhaPreenchida::~TF_DigitacaoPHPlanilhaPreenchida()
{
    // Closed with a report half made: the reports get their queries back.
    if (m_trabalho) {
        // Deleted directly because its finished handler, which would release it, can no longer
        // run. encerrar then releases the reports' queries.
        delete m_trabalho.data();
        F_DigitacaoPH.relatorios().encerrar();
    }
}

void TF_DigitacaoPHPlanilhaPreenchida::B_VisualizaClick(QObject* sender)
{
    // The base click runs first, then nothing new starts while a job is running.
    report::TF_Print_Form5::B_VisualizaClick();
    if (m_trabalho) return;
    if (sender == B_Imprime) {
        // The station's default printer, asked before anything is made.
        const QString impressora = platform::PrintQueue::defaultDestination();
        // An empty default destination fails before the report is prepared. The lambdas capture by
        // reference, which holds because iniciar calls them before returning.
        if (impressora.isEmpty()) throw std::runtime_error(tr("Não foi possível imprimir o relatório").toStdString());
        iniciar([&](report::Report& rel) { return report::PrintJob::toQueue(rel, impressora, this); });
        return;
    }
    iniciar([&](report::Report& rel) { return report::PrintJob::layOut(rel, this); });
}

void TF_DigitacaoPHPlanilhaPreenchida::iniciar(const std::function<report::PrintJob*(report::Report&)>& criar)
{
    ChamberOpeningReports& r = F_DigitacaoPH.relatorios();
    r.preenchido = F_DigitacaoPH.preenchido;
    r.idLinhaProducao = F_DigitacaoPH.controle()->linhaAtual();
    r.dataAbate = F_DigitacaoPH.cxDateEdit1->date();
    if (SQL.isEmpty()) SQL = r.bkpSQL;
    report::Report& rel = r.preparar(SQL, opcoes());
    report::PrintJob* trabalho = criar(rel);
    // Set before any signal can arrive, so a second click during the run is refused.
    m_trabalho = trabalho;
    // The title is copied now because the preview opens only after the job finishes.
    const QString titulo = rel.title;

    // A range of 0 to 0 shows a busy bar until stageStarted gives a total. autoClose and autoReset
    // are off so reaching the maximum at the end of one stage neither closes nor resets the
    // dialog.
    auto* progresso = new QProgressDialog(tr("Montando as páginas do relatório..."), tr("Cancelar"), 0, 0, this);
    progresso->setObjectName(QStringLiteral("ProgressoRelatorio"));
    progresso->setWindowTitle(windowTitle());
    progresso->setAttribute(Qt::WA_DeleteOnClose);
    progresso->setAutoClose(false);
    progresso->setAutoReset(false);
    progresso->setMinimumDuration(0);
    connect(trabalho, &report::PrintJob::stageStarted, progresso, [this, progresso](report::PrintJob::Stage etapa, int total) {
        switch (etapa) {
        case report::PrintJob::Stage::LayingOut:
            progresso->setLabelText(tr("Montando as páginas do relatório..."));
            break;
        case report::PrintJob::Stage::Painting:
            progresso->setLabelText(tr("Gerando as páginas do relatório..."));
            break;
        case report::PrintJob::Stage::Sending:
            progresso->setLabelText(tr("Enviando o relatório à impressora..."));
            break;
        }
        // Each stage restarts the bar from 0 with its own total.
        progresso->setRange(0, total);
        progresso->setValue(0);
    });
    connect(trabalho, &report::PrintJob::progress, progresso, [progresso](int feitos, int total) {
        // The maximum is updated when a progress step reports a different total.
        if (progresso->maximum() != total) progresso->setMaximum(total);
        progresso->setValue(feitos);
    });
    connect(progresso, &QProgressDialog::canceled, trabalho, &report::PrintJob::cancel);
    // The report's queries are read only while it is laid out.
    connect(trabalho, &report::PrintJob::laidOut, this, [this] { F_DigitacaoPH.relatorios().encerrar(); });
    // An Escape closes (and releases) the dialog as its Cancel does.
    const QPointer<QProgressDialog> aberto(progresso);
    connect(trabalho, &report::PrintJob::finished, this, [this, trabalho, aberto, titulo](report::PrintJob::Outcome fim) {
        F_DigitacaoPH.relatorios().encerrar();
        if (aberto) {
            // Closing a QProgressDialog emits canceled, so that link is cut first to keep the
            // close from cancelling a job that has already ended.
            disconnect(aberto, &QProgressDialog::canceled, trabalho, nullptr);
            aberto->close();
        }
        m_trabalho = nullptr;
        // deleteLater, because this runs inside the job's own signal.
        trabalho->deleteLater();
        if (fim == report::PrintJob::Outcome::Failed) {
            framework::TratadorErros::executar(this, [this, trabalho] {
                // rethrowFailure runs first; if it returns, a message chosen by target is thrown,
                // and the PDF message names the file chosen in B_ExportarClick.
                trabalho->rethrowFailure();
                if (trabalho->target() == report::PrintJob::Target::PdfFile)
                    throw std::runtime_error(tr("Não foi possível gravar o arquivo %1").arg(m_arquivoExportado).toStdString());
                throw std::runtime_error(tr("Não foi possível imprimir o relatório").toStdString());
            });
            return;
        }
        // Only a completed layout job opens a preview; cancelled, print and PDF jobs stop here.
        if (fim != report::PrintJob::Outcome::Done || trabalho->target() != report::PrintJob::Target::Layout) return;
        // Released when it closes.
        auto* preview = new report::TF_Preview(this);
        preview->setAttribute(Qt::WA_DeleteOnClose);
        preview->mostrar(trabalho->layout(), titulo);
        preview->setWindowState(preview->windowState() | Qt::WindowMaximized);
        preview->open();
    });
    // The dialog opens before start so it is already connected to show the first stage.
    progresso->open();
    trabalho->start();
}

bool TF_DigitacaoPHPlanilhaPreenchida::gerarPdf(const QString& caminho)
{
    bool ok = false;
    // ok stays false unless the export ran and returned true.
    executar([&](report::Report& rel) { ok = report::Engine::exportPdf(rel, caminho); });
    return ok;
}

report::Report* TF_DigitacaoPHPlanilhaPreenchida::relatorio()
{
    ChamberOpeningReports& r = F_DigitacaoPH.relatorios();
    // Check mode uses the check report; otherwise ppReport1 is used.
    return CheckBox1->isChecked() ? &r.ppReportChecagem : &r.ppReport1;
}

void TF_DigitacaoPHPlanilhaPreenchida::B_ExportarClick()
{
    if (m_trabalho) return;
    // A cancelled file dialog returns an empty path, and nothing starts.
    QString caminho = QFileDialog::getSaveFileName(this, tr("Exportar PDF"), {}, tr("Arquivos PDF (*.pdf)"));
    if (caminho.isEmpty()) return;
    // The extension is checked case-insensitively: "plan.PDF" is kept, while "plan" becomes
    // "plan.pdf".
    if (!caminho.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) caminho += QLatin1String(".pdf");
    // Kept for the failure message in iniciar's finished handler.
    m_arquivoExportado = caminho;
    iniciar([&](report::Report& rel) { return report::PrintJob::toPdf(rel, caminho, this); });
}

} // namespace zanto::ph
