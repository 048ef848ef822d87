#pragma once
#include "framework/TFilter5.h"

class QLabel;
class QLineEdit;

namespace zanto::framework {

// Proves a database user and password by opening a second connection with them. The dialog
// neither stores nor compares the password: the database does.
class TF_VerificaSenha : public TFilter5 {
    Q_OBJECT
public:
    explicit TF_VerificaSenha(QWidget* parent = nullptr);
    ~TF_VerificaSenha() override;

    QLabel *Image1, *Label1, *Label2, *Label3;
    QLineEdit* Usuario;
    QLineEdit* Senha;

    bool Conectou = false;
    bool encerra_item = false;

public Q_SLOTS:
    void SpeedButton2Click() override;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* obj, QEvent* ev) override;
    void traduzir() override;
    virtual void mensagemErro(const QString& texto);

private:
    void fecharLogin();
    QString m_login;   // the verifying connection ("Database_Senha"), open until the dialog goes
};

} // namespace zanto::framework
