#include "ph/TF_DigitacaoPHPlanilhaPreenchida.h"
#include "framework/TSpeedButton.h"
#include "ph/ChamberOpeningController.h"
#include "ph/TF_DigitacaoPH.h"
#include "report/Engine.h"
#include "report/TF_Preview.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <stdexcept>

namespace zanto::ph {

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

int TF_DigitacaoPHPlanilhaPreenchida::ordenar() const { return rdgOrdenarStatus->isChecked() ? 1 : 0; }

void TF_DigitacaoPHPlanilhaPreenchida::setOrdenar(int item) { (item == 1 ? rdgOrdenarStatus : rdgOrdenarLote)->setChecked(true); }

void TF_DigitacaoPHPlanilhaPreenchida::showEvent(QShowEvent* e)
{
    report::TF_Print_Form5::showEvent(e);
    if (!e->spontaneous()) FormShow();
}

void TF_DigitacaoPHPlanilhaPreenchida::FormShow()
{
    SQL = F_DigitacaoPH.relatorios().bkpSQL;
    chkFrequenciaPadrao->setEnabled(CheckBox1->isChecked());
}

void TF_DigitacaoPHPlanilhaPreenchida::CheckBox1Click()
{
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

void TF_DigitacaoPHPlanilhaPreenchida::executar(const std::function<void(report::Report&)>& produzir)
{
    ChamberOpeningReports& r = F_DigitacaoPH.relatorios();
    r.preenchido = F_DigitacaoPH.preenchido;
    r.idLinhaProducao = F_DigitacaoPH.controle()->linhaAtual();
    r.dataAbate = F_DigitacaoPH.cxDateEdit1->date();
    if (SQL.isEmpty()) SQL = r.bkpSQL;
    r.executar(SQL, opcoes(), produzir);
}

void TF_DigitacaoPHPlanilhaPreenchida::B_VisualizaClick() { B_VisualizaClick(B_Visualiza); }
void TF_DigitacaoPHPlanilhaPreenchida::B_ImprimeClick() { B_VisualizaClick(B_Imprime); }

void TF_DigitacaoPHPlanilhaPreenchida::B_VisualizaClick(QObject* sender)
{
    report::TF_Print_Form5::B_VisualizaClick();
    executar([this, sender](report::Report& rel) {
        if (sender == B_Imprime) {
            const report::Layout layout = report::Engine(rel).run();
            QPrinter impressora(QPrinter::HighResolution);
            // The spooler lists the job by the report's name.
            impressora.setDocName(rel.title);
            if (!report::Engine::paint(layout, impressora))
                throw std::runtime_error(tr("Não foi possível imprimir o relatório").toStdString());
            return;
        }
        // Released when the preview closes, also after an error.
        std::unique_ptr<report::TF_Preview> preview(new report::TF_Preview(this));
        preview->Execute(rel);
    });
}

bool TF_DigitacaoPHPlanilhaPreenchida::gerarPdf(const QString& caminho)
{
    bool ok = false;
    executar([&](report::Report& rel) { ok = report::Engine::exportPdf(rel, caminho); });
    return ok;
}

report::Report* TF_DigitacaoPHPlanilhaPreenchida::relatorio()
{
    ChamberOpeningReports& r = F_DigitacaoPH.relatorios();
    return CheckBox1->isChecked() ? &r.ppReportChecagem : &r.ppReport1;
}

void TF_DigitacaoPHPlanilhaPreenchida::B_ExportarClick()
{
    QString caminho = QFileDialog::getSaveFileName(this, tr("Exportar PDF"), {}, tr("Arquivos PDF (*.pdf)"));
    if (caminho.isEmpty()) return;
    if (!caminho.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) caminho += QLatin1String(".pdf");
    if (!gerarPdf(caminho)) throw std::runtime_error(tr("Não foi possível gravar o arquivo %1").arg(caminho).toStdString());
}

} // namespace zanto::ph
