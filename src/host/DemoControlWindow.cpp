/*
 * A separate top-level window that drives the simulated station of a demo session. Its buttons
 * call the station or the service directly, and it redraws from the service's signals.
 * statusChanged updates the status line. informationChanged rebuilds the device text, the opening
 * list and the label line. pausedChanged relabels the pause button. After text changes,
 * caberTextos grows the window so that word-wrapped labels are not cut.
 */
#include "host/DemoControlWindow.h"

#include "host/DemoStationService.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace zanto::host {

using simulators::SimulatedStation;

// m_session is used in slots and button lambdas for the window's whole life, so the service must
// stay alive as long as the window does.
DemoControlWindow::DemoControlWindow(DemoStationService* session, QWidget* parent) : QWidget(parent, Qt::Window), m_session(session)
{
    setObjectName(QStringLiteral("DemoControlWindow"));
    setWindowTitle(tr("Estação simulada"));
    // Its texts are Portuguese: so are its dates and numbers.
    setLocale(DemoStationService::locale());
    m_dispositivos = new QLabel(this);
    m_dispositivos->setObjectName(QStringLiteral("lblDispositivos"));
    m_dispositivos->setWordWrap(true);
    m_dispositivos->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_abertura = new QComboBox(this);
    m_abertura->setObjectName(QStringLiteral("cbxAbertura"));
    // The status starts from the current text; later changes arrive through statusChanged.
    m_status = new QLabel(session->statusText(), this);
    m_status->setObjectName(QStringLiteral("lblStatus"));
    m_status->setWordWrap(true);
    m_avancar = new QPushButton(tr("&Avançar"), this);
    m_avancar->setObjectName(QStringLiteral("btnAvancar"));
    m_avancar->setToolTip(tr("Passa já à próxima etapa: etiqueta, pH, peso, balança vazia"));
    // Created without a caption: the mostrarPausa call at the end of the constructor sets it from
    // the station's current state.
    m_pausar = new QPushButton(this);
    m_pausar->setObjectName(QStringLiteral("btnPausar"));
    m_quadroRuim = new QPushButton(tr("&Quadro inválido"), this);
    m_quadroRuim->setObjectName(QStringLiteral("btnQuadroInvalido"));
    m_quadroRuim->setToolTip(tr("Envia um quadro de balança danificado e uma leitura de pH inválida"));
    m_recarregar = new QPushButton(tr("&Recarregar meias"), this);
    m_recarregar->setObjectName(QStringLiteral("btnRecarregar"));
    m_recarregar->setToolTip(tr("Lê de novo as meias da abertura e recomeça pela primeira ainda não pesada"));

    // Where labels printed to PRN go, so that a new user can open their drawings.
    m_etiquetas = new QLabel(this);
    m_etiquetas->setObjectName(QStringLiteral("lblEtiquetas"));
    m_etiquetas->setWordWrap(true);
    m_etiquetas->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_abrirEtiquetas = new QPushButton(tr("Abrir &imagens das etiquetas"), this);
    m_abrirEtiquetas->setObjectName(QStringLiteral("btnAbrirEtiquetas"));
    // The lambda captures the service pointer; with this as context, the connection ends when the
    // window is destroyed.
    connect(m_abrirEtiquetas, &QPushButton::clicked, this, [session] {
        // The drawings' folder appears with the first label.
        const QString pasta = QDir(session->labelImageFolder()).exists() ? session->labelImageFolder() : session->labelFolder();
        QDesktopServices::openUrl(QUrl::fromLocalFile(pasta));
    });

    auto* botoes = new QHBoxLayout;
    for (QPushButton* b : {m_avancar, m_pausar, m_quadroRuim, m_recarregar})
        botoes->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_dispositivos);
    auto* campos = new QFormLayout;
    campos->addRow(tr("Seguir a abertura:"), m_abertura);
    layout->addLayout(campos);
    layout->addLayout(botoes);
    layout->addWidget(m_status);
    auto* etiquetas = new QHBoxLayout;
    etiquetas->addWidget(m_etiquetas, 1);
    etiquetas->addWidget(m_abrirEtiquetas);
    layout->addLayout(etiquetas);

    SimulatedStation* s = session->station();
    // These connections use the station as context, so they end if the station is destroyed before
    // the window.
    connect(m_avancar, &QPushButton::clicked, s, &SimulatedStation::step);
    // Toggles from the current state. The caption is not changed here: it follows through
    // pausedChanged.
    connect(m_pausar, &QPushButton::clicked, s, [s] { s->setPaused(!s->paused()); });
    connect(m_quadroRuim, &QPushButton::clicked, s, &SimulatedStation::sendBadFrame);
    connect(m_recarregar, &QPushButton::clicked, session, &DemoStationService::reloadHalves);
    // activated fires only on the user's choice, not on setCurrentIndex, so rebuilding the list in
    // mostrarInformacao does not call setOpening again. The item data holds the opening id.
    connect(m_abertura, &QComboBox::activated, this, [this](int i) { m_session->setOpening(m_abertura->itemData(i).toDouble()); });
    connect(s, &SimulatedStation::pausedChanged, this, &DemoControlWindow::mostrarPausa);
    connect(session, &DemoStationService::statusChanged, this, [this](const QString& texto) { m_status->setText(texto); });
    connect(session, &DemoStationService::informationChanged, this, &DemoControlWindow::mostrarInformacao);
    // Connected after the status-text slot, so it runs second and measures the new text.
    connect(session, &DemoStationService::statusChanged, this, &DemoControlWindow::caberTextos);
    // Both are applied once here, since the signals report only later changes.
    mostrarPausa(s->paused());
    mostrarInformacao();
    // Wide enough for a device path on a line; the height follows the texts.
    setMinimumWidth(fontMetrics().averageCharWidth() * 70);
}

void DemoControlWindow::caberTextos()
{
    // A top-level window does not follow its word-wrapped labels' height by itself: a text that
    // grows after it was laid out would be cut.
    QLayout* l = layout();
    // Activating first makes the layout reflect the current texts before it is measured.
    l->activate();
    // Word-wrapped labels make the height depend on the width, so the height for the current width
    // is used when the layout supports it; otherwise the size hint is used.
    const int altura = l->hasHeightForWidth() ? l->totalHeightForWidth(width()) : l->totalSizeHint().height();
    // The window only grows, never shrinks, so a height the user made larger is kept.
    if (altura > height()) resize(width(), altura);
}

void DemoControlWindow::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    caberTextos();
}

void DemoControlWindow::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // A narrower window wraps the texts into more lines, so the height is checked again. The
    // resize made inside caberTextos re-enters here, and that pass finds nothing taller and stops.
    caberTextos();
}

void DemoControlWindow::mostrarPausa(bool pausado)
{
    m_pausar->setText(pausado ? tr("&Continuar") : tr("&Pausar"));
}

void DemoControlWindow::mostrarInformacao()
{
    m_dispositivos->setText(m_session->describe());
    // The opening followed comes back with its halves, after the operator's pick.
    m_abertura->clear();
    for (const simulators::DemoStation::Opening& a : m_session->openings()) {
        // The day uses the window's locale, Portuguese, in its short format.
        m_abertura->addItem(tr("%1 — abate de %2").arg(a.chamber, locale().toString(a.day, QLocale::ShortFormat)), a.id);
        if (a.id == m_session->opening())
            m_abertura->setCurrentIndex(m_abertura->count() - 1);
    }
    // With no capture printer the text is empty, leaving the label blank.
    m_etiquetas->setText(m_session->labelPrinter().isEmpty()
                             ? QString()
                             : tr("Etiquetas impressas na porta PRN vão para a impressora de captura %1; "
                                  "os arquivos ficam em %2 e as imagens em %3.")
                                   .arg(m_session->labelPrinter(), QDir::toNativeSeparators(m_session->labelFolder()),
                                        QDir::toNativeSeparators(m_session->labelImageFolder())));
    // The button is enabled only when a label folder is known, since its click opens that folder
    // or the image folder inside the same service.
    m_abrirEtiquetas->setEnabled(!m_session->labelFolder().isEmpty());
    caberTextos();
}

} // namespace zanto::host
