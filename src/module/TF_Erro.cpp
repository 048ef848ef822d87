/*
 * Shows errors one at a time in a frameless dialog and queues the rest. Translate sends accounting
 * errors to ramoContabil, which queues the list dialog that the module-set factory returns. Other
 * messages get the server's wording and are queued unless the same raw text already waits.
 * enfileirar appends to m_fila and calls proxima only while nothing is open; proxima sets m_aberta
 * to whatever it shows. done and listaFechada clear m_aberta and call proxima only when the window
 * closing is the open one, so the queue moves forward.
 */
#include "module/TF_Erro.h"
#include "db/ModuleDatabaseName.h"
#include "db/Database.h"
#include "core/ServerErrors.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStyle>
#include <QToolButton>

namespace zanto::module {

namespace {
// The window's background: white with a soft band on the left, drawn rather than shipped.
QPixmap fundo(const QSize& size)
{
    QPixmap p(size);
    p.fill(Qt::white);
    QPainter g(&p);
    // The gradient runs from x 0 to 90, the same width as the filled band, so the band fades to
    // plain white at its right edge.
    QLinearGradient grad(0, 0, 90, 0);
    grad.setColorAt(0, QColor(0xE8, 0xEE, 0xF6));
    grad.setColorAt(1, Qt::white);
    g.fillRect(QRect(0, 0, 90, size.height()), grad);
    g.setPen(QColor(0xB0, 0xBE, 0xD0));
    // Shrinking by one pixel keeps the border's right and bottom lines inside the pixmap.
    g.drawRect(p.rect().adjusted(0, 0, -1, -1));
    return p;
}
} // namespace

void TF_Erro::setInconsistencyScreen(InconsistencyScreen f)
{
    m_inconsistencyScreen = std::move(f);
}

TF_Erro::TF_Erro(QWidget* parent) : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog)
{
    setObjectName(QStringLiteral("F_Erro"));
    // The background pixmap is drawn once at this size (Image1), so the size must not change.
    setFixedSize(479, 208);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    // Image1 covers the whole dialog and is created first, so the children made after it are
    // stacked above it.
    Image1->setGeometry(rect());
    Image1->setPixmap(fundo(size()));

    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(16, 16, 53, 57);
    Image2->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(48, 48));

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setGeometry(84, 16, 379, 140);
    // A custom policy replaces the editor's own menu with PopupMenu1 (see the
    // customContextMenuRequested connection).
    Memo1->setContextMenuPolicy(Qt::CustomContextMenu);
    QFont f = Memo1->font();
    f.setPointSize(f.pointSize() + 1);
    Memo1->setFont(f);

    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setAutoRaise(true);
    SpeedButton1->setCursor(Qt::PointingHandCursor);
    SpeedButton1->setGeometry(379, 168, 84, 28);
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Copiarinformaestcnicas1 = PopupMenu1->addAction(QString());
    Copiarinformaestcnicas1->setObjectName(QStringLiteral("Copiarinformaestcnicas1"));
    Fechar1 = PopupMenu1->addAction(QString());
    Fechar1->setObjectName(QStringLiteral("Fechar1"));
    Fechar1->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    Fechar1->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // Return and Enter close the dialog only through Memo1 and its children; proxima gives Memo1
    // the focus each time it shows a message.
    Memo1->addAction(Fechar1);
    connect(Copiarinformaestcnicas1, &QAction::triggered, this, [this] { Copiarinformaestcnicas1Click(); });
    connect(Fechar1, &QAction::triggered, this, [this] { SpeedButton1Click(); });
    connect(Memo1, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) { PopupMenu1->popup(Memo1->mapToGlobal(pos)); });
    retranslate();
}

void TF_Erro::retranslate()
{
    setWindowTitle(tr("Mensagem"));
    SpeedButton1->setText(tr("&OK"));
    Copiarinformaestcnicas1->setText(tr("Copiar informações técnicas"));
    Fechar1->setText(tr("Fechar"));
}

void TF_Erro::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::LanguageChange) retranslate();
    QDialog::changeEvent(e);
}

TF_Erro::~TF_Erro()
{
    // The module is going: lists never shown or still open leave no records behind.
    if (m_listas == 0) return;
    // A destructor must not throw, so a failure to clear the records is swallowed.
    try {
        ServerErrors::zerarInconsistencias();
    } catch (...) {
    }
}

void TF_Erro::SpeedButton1Click()
{
    done(QDialog::Accepted);
}

void TF_Erro::done(int r)
{
    // Hiding comes first; only when this dialog is the entry on show does the queue move on.
    QDialog::done(r);
    if (m_aberta != this) return;
    m_aberta.clear();
    proxima();
}

QString TF_Erro::textoInformacoesTecnicas() const
{
    QStringList linhas;
    linhas << QStringLiteral("****** Mensagem Exibida ******");
    const QString memo = Memo1->toPlainText();
    if (!memo.isEmpty()) linhas << memo.split(QLatin1Char('\n'));
    linhas << QString() << QStringLiteral("****** Mensagem Técnica ******") << sMensagemTecnica;
    QString texto;
    // Every line ends in '\n', the last one included. For memo "A" and technical "T": "******
    // Mensagem Exibida ******\nA\n\n****** Mensagem Técnica ******\nT\n".
    for (const QString& l : linhas) texto += l + QLatin1Char('\n');
    return texto;
}

void TF_Erro::Copiarinformaestcnicas1Click()
{
    QApplication::clipboard()->setText(textoInformacoesTecnicas());
}

void TF_Erro::ramoContabil()
{
    // When no list results, whether through an exception or through nullptr, the records are
    // cleared again. They stay only while a list counts in m_listas.
    ServerErrors::gravarInconsistencias();
    QDialog* lista = nullptr;
    try {
        if (m_inconsistencyScreen) lista = m_inconsistencyScreen();
    } catch (...) {
        ServerErrors::zerarInconsistencias();
        // The error goes on to Translate's caller with nothing queued.
        throw;
    }
    if (!lista) {
        ServerErrors::zerarInconsistencias();
        return;
    }
    ++m_listas;
    // listaFechada balances this count and advances the queue when this list was the one shown.
    connect(lista, &QDialog::finished, this, [this, lista] { listaFechada(lista); });
    enfileirar({QString(), QString(), lista, true});
}

void TF_Erro::listaFechada(QDialog* lista)
{
    // The list is deleted later because this call runs inside the list's own finished signal.
    lista->deleteLater();
    --m_listas;
    try {
        ServerErrors::zerarInconsistencias();
    } catch (const std::exception& e) {
        // Shown raw: its wording would need the same connection that just failed.
        enfileirar({QString::fromUtf8(e.what()), QString::fromUtf8(e.what()), nullptr});
    }
    if (m_aberta == lista) {
        m_aberta.clear();
        proxima();
    }
}

void TF_Erro::Translate(QObject*, const QString& message)
{
    if (ServerErrors::contabil(message)) {
        ramoContabil();
        return;
    }
    const QString texto = ServerErrors::textoUsuario(message);
    // The same error raised again while it still waits (a device retrying) is not shown twice.
    for (const Pendente& p : std::as_const(m_fila))
        if (!p.ehLista && p.tecnica == message) return;
    enfileirar({texto, message, nullptr});
}

void TF_Erro::enfileirar(Pendente p)
{
    m_fila.append(std::move(p));
    // m_aberta is a QPointer, so it also turns null when the open widget is destroyed.
    if (!m_aberta) proxima();
}

void TF_Erro::proxima()
{
    while (!m_fila.isEmpty()) {
        // First in, first out. Entries that cannot be shown are dropped, and the loop goes on to
        // the next one.
        const Pendente p = m_fila.takeFirst();
        // Modal to the whole application as before, but shown without a loop of its own.
        if (p.ehLista) {
            if (!p.lista) continue; // went with its parent window
            m_aberta = p.lista.data();
            p.lista->setWindowModality(Qt::ApplicationModal);
            p.lista->show();
            return;
        }
        sMensagemTecnica = p.tecnica;
        Memo1->setPlainText(p.texto);
        // The dialog is centred on the primary screen's available area; with no screen it keeps
        // its place.
        if (const QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());
        m_aberta = this;
        setWindowModality(Qt::ApplicationModal);
        // Clears the result left over from the previous message.
        setResult(0);
        // show returns at once, unlike exec, so the caller's loop keeps running.
        show();
        Memo1->setFocus();
        return;
    }
}

} // namespace zanto::module
