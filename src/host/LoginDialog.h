/*
 * A dialog that asks for a database user and password, preset by the caller and read back once it
 * closes.
 */
#pragma once
#include <QDialog>

class QLineEdit;

namespace zanto::host {

class LoginDialog : public QDialog {
    Q_OBJECT
public:
    LoginDialog(const QString& user, const QString& password, QWidget* parent = nullptr);
    QString user() const;
    QString password() const;

private:
    QLineEdit* m_user;
    QLineEdit* m_password;
};

} // namespace zanto::host
