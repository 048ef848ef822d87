/*
 * Base of the report-parameter windows: a tool bar with view, print, PDF-export and send buttons,
 * whose connected clicks all run through guardado. guardado drops a second click while one runs
 * and executes the handler under TratadorErros::executar. View and print call the derived window's
 * virtual B_VisualizaClick and B_ImprimeClick. Export writes relatorio() through
 * Engine::exportPdf, and its button shows only when relatorio() returns a report.
 */
#include "report/TF_Print_Form5.h"
#include "report/Engine.h"
#include "framework/TSpeedButton.h"
#include "framework/TToolBarPanel.h"
#include "framework/TratadorErros.h"

#include <QApplication>
#include <QFileDialog>
#include <QStyle>

namespace zanto::report {

TF_Print_Form5::TF_Print_Form5(QWidget* parent) : framework::TF_Single_Form5(parent)
{
    setObjectName(QStringLiteral("F_Print_Form5"));
    // The window gets no minimise button.
    setWindowFlags(windowFlags() & ~Qt::WindowMinimizeButtonHint);
    auto* barra = Panel_ToolBar();
    B_Visualiza = barra->addButton(QStringLiteral("B_Visualiza"), {}, {}, QStyle::SP_FileDialogContentsView);
    B_Imprime = barra->addButton(QStringLiteral("B_Imprime"), {}, {}, QStyle::SP_FileIcon);
    B_Exportar = barra->addButton(QStringLiteral("B_Exportar"), {}, {}, QStyle::SP_DialogSaveButton);
    B_Envia = barra->addButton(QStringLiteral("B_Envia"), {}, {}, QStyle::SP_ArrowForward);
    // Export stays hidden until showEvent finds a report. B_Envia starts hidden and gets no click
    // handler here.
    B_Exportar->hide();
    B_Envia->hide();
    // The stored callbacks call the virtual methods at click time, so a derived window's overrides
    // run even though this constructor runs before the derived part exists.
    EventoVisualizaFilho = [this] { B_VisualizaClick(); };
    EventoImprimeFilho = [this] { B_ImprimeClick(); };
    connect(B_Visualiza, &QToolButton::clicked, this, [this] { guardado(EventoVisualizaFilho); });
    connect(B_Imprime, &QToolButton::clicked, this, [this] { guardado(EventoImprimeFilho); });
    connect(B_Exportar, &QToolButton::clicked, this, [this] { guardado([this] { B_ExportarClick(); }); });
    traduzir();
}

void TF_Print_Form5::traduzir()
{
    framework::TF_Single_Form5::traduzir();
    setWindowTitle(tr("Relatorio"));
    B_Visualiza->setTextos(tr("&Visualiza"), tr("Exibir o relatório em vídeo"));
    B_Imprime->setTextos(tr("&Imprime"), tr("Imprimir o relatório"));
    B_Sair->setTextos(tr("&Sair"), tr("Fechar a janela"));
    B_Exportar->setTextos(tr("E&xportar PDF"), tr("Gravar o relatório num arquivo PDF"));
    B_Envia->setTextos(tr("&Envia"), {});
}

void TF_Print_Form5::showEvent(QShowEvent* e)
{
    // Checked on every show, since relatorio() is virtual and a derived window may only have a
    // report later.
    B_Exportar->setVisible(relatorio() != nullptr);
    framework::TF_Single_Form5::showEvent(e);
}

// The focus leaves the active control first, so that an edit in progress is taken; a click that
// arrives while a report runs (from a window the report opened) is dropped.
void TF_Print_Form5::guardado(const std::function<void()>& evento)
{
    if (QWidget* ativo = QApplication::focusWidget(); ativo && isAncestorOf(ativo)) ativo->clearFocus();
    // BotaoClicado is set only while executar runs, so a nested click arriving meanwhile returns
    // here. The focus is cleared even for a dropped click.
    if (BotaoClicado) return;
    BotaoClicado = true;
    framework::TratadorErros::executar(this, evento);
    BotaoClicado = false;
}

bool TF_Print_Form5::exportarPdf(const QString& caminho)
{
    Report* r = relatorio();
    // Without a report the result is false, which B_ExportarClick turns into an error.
    return r && Engine::exportPdf(*r, caminho);
}

void TF_Print_Form5::B_ExportarClick()
{
    // Nothing happens without a report. A cancelled dialog writes nothing, and ".pdf" is added
    // unless the name already ends in it, in any case.
    if (!relatorio()) return;
    QString caminho = QFileDialog::getSaveFileName(this, tr("Exportar PDF"), {}, tr("Arquivos PDF (*.pdf)"));
    if (caminho.isEmpty()) return;
    if (!caminho.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) caminho += QLatin1String(".pdf");
    if (!exportarPdf(caminho)) throw std::runtime_error(tr("Não foi possível gravar o arquivo %1").arg(caminho).toStdString());
}

} // namespace zanto::report
