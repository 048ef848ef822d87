#include "framework/TF_VerificaSenha.h"
#include "framework/NavegacaoTeclado.h"
#include "framework/TSpeedButton.h"
#include "core/PasswordCheck.h"
#include "core/U_ZANTO.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QStyle>

namespace zanto::framework {

namespace {
// Keeps the letter case the box imposes while the user types.
void forcarCaixa(QLineEdit* e, bool maiusculas)
{
    QObject::connect(e, &QLineEdit::textEdited, e, [e, maiusculas](const QString& t) {
        const QString novo = maiusculas ? t.toUpper() : t.toLower();
        if (novo == t) return;
        const int c = e->cursorPosition();
        e->setText(novo);
        e->setCursorPosition(c);
    });
}
} // namespace

TF_VerificaSenha::TF_VerificaSenha(QWidget* parent) : TFilter5(parent)
{
    setObjectName(QStringLiteral("F_VerificaSenha"));
    // Keys are handled by the two boxes only.
    m_teclado->setAtivo(false);
    auto* g = new QGridLayout(clientArea());
    Image1 = new QLabel(clientArea());
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(48, 48));
    Label1 = new QLabel(clientArea());
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(clientArea());
    Label2->setObjectName(QStringLiteral("Label2"));
    Label3 = new QLabel(clientArea());
    Label3->setObjectName(QStringLiteral("Label3"));
    Usuario = new QLineEdit(clientArea());
    Usuario->setObjectName(QStringLiteral("Usuario"));
    Senha = new QLineEdit(clientArea());
    Senha->setObjectName(QStringLiteral("Senha"));
    Senha->setEchoMode(QLineEdit::Password);
    forcarCaixa(Usuario, true);
    forcarCaixa(Senha, false);
    g->addWidget(Image1, 0, 0, 3, 1);
    g->addWidget(Label1, 0, 1, 1, 2);
    g->addWidget(Label2, 1, 1);
    g->addWidget(Usuario, 1, 2);
    g->addWidget(Label3, 2, 1);
    g->addWidget(Senha, 2, 2);
    Usuario->installEventFilter(this);
    Senha->installEventFilter(this);
    connect(Usuario, &QLineEdit::editingFinished, this, [this] { Usuario->setText(Usuario->text().toUpper()); });
    traduzir();
}

TF_VerificaSenha::~TF_VerificaSenha()
{
    fecharLogin();
}

void TF_VerificaSenha::traduzir()
{
    TFilter5::traduzir();
    setWindowTitle(tr("Login"));
    Label1->setText(tr("Digite o nome do usuário e a senha"));
    Label2->setText(tr("Usuário"));
    Label3->setText(tr("Senha"));
}

void TF_VerificaSenha::fecharLogin()
{
    module::PasswordCheck::sair(m_login);
    m_login.clear();
}

void TF_VerificaSenha::showEvent(QShowEvent* e)
{
    TFilter5::showEvent(e);
    try {
        Usuario->setText(module::usuarioAtual());
    } catch (...) {
        // No session user: the box stays empty and the user types the name.
    }
    Conectou = false;
    if (Senha->isEnabled()) Senha->setFocus();
}

bool TF_VerificaSenha::eventFilter(QObject* obj, QEvent* ev)
{
    if (ev->type() != QEvent::KeyPress || (obj != Usuario && obj != Senha)) return TFilter5::eventFilter(obj, ev);
    const int k = static_cast<QKeyEvent*>(ev)->key();
    if (k == Qt::Key_Return || k == Qt::Key_Enter) {
        if (obj == Usuario) Senha->setFocus();
        else SpeedButton2->click();
        return true;
    }
    // Esc tries the pair as well: the dialog is left with "&Cancela" only.
    if (k == Qt::Key_Escape) {
        SpeedButton2->click();
        return true;
    }
    return false;
}

void TF_VerificaSenha::mensagemErro(const QString& texto)
{
    // Opened with open(): the check sits on a station's path, where no loop of its own may run.
    auto* caixa = new QMessageBox(QMessageBox::Critical, windowTitle(), texto, QMessageBox::Ok, this);
    caixa->setAttribute(Qt::WA_DeleteOnClose);
    connect(caixa, &QDialog::finished, this, [this] { Senha->setFocus(); });
    caixa->open();
}

void TF_VerificaSenha::SpeedButton2Click()
{
    soltarFoco();
    Usuario->setText(Usuario->text().toUpper());
    fecharLogin();
    // Wrong pair, locked account or no server: all end in the same message.
    m_login = module::PasswordCheck::entrar(Usuario->text(), Senha->text(), QStringLiteral("Database_Senha_%1").arg(quintptr(this)));
    Conectou = !m_login.isEmpty();
    if (Conectou) {
        done(QDialog::Accepted);
        return;
    }
    mensagemErro(tr("Senha e usuário não combinam !"));
    Senha->setFocus();
}

} // namespace zanto::framework
