/*
 * Builds a form with a user field, a masked password field and OK/Cancel buttons that map to
 * accept and reject. The caller presets both values, runs the dialog and reads the fields back
 * after it is accepted.
 */
#include "host/LoginDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>

namespace zanto::host {

LoginDialog::LoginDialog(const QString& user, const QString& password, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Zanto ERP — Conexão"));
    auto* form = new QFormLayout(this);
    m_user = new QLineEdit(user, this);
    m_user->setObjectName(QStringLiteral("edtUsuario"));
    m_password = new QLineEdit(password, this);
    m_password->setObjectName(QStringLiteral("edtSenha"));
    m_password->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("Usuário:"), m_user);
    form->addRow(QStringLiteral("Senha:"), m_password);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // When the caller supplies a user, the cursor starts in the password field, so the operator
    // only types the password.
    if (!user.isEmpty()) m_password->setFocus();
}

// Only the user name is trimmed. Spaces around the password are kept as typed.
QString LoginDialog::user() const { return m_user->text().trimmed(); }
QString LoginDialog::password() const { return m_password->text(); }

} // namespace zanto::host
