#pragma once
#include "core/MessageKind.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <functional>

class QFrame;
class QLabel;
class QPushButton;

namespace zanto::framework {

// The operator message box: large letters, on top, usually with a sound. A refusal is red with
// the error sound; a success has a green panel with an OK mark and the station's OK sound.
class TF_MensagemPadrao : public QDialog {
    Q_OBJECT
public:
    explicit TF_MensagemPadrao(QWidget* parent = nullptr);

    QFrame* pnlMsg;
    QLabel* lblMsg;
    // The OK mark, shown for a success only.
    QLabel* imgSucesso;
    QPushButton *btnOk, *btnSim, *btnNao;
    // Play the kind's sound when shown (the error sound for a refusal).
    bool DisparaSomErro = false;

    void setKind(module::MessageKind kind);
    module::MessageKind kind() const { return m_kind; }

protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    void traduzir();

private:
    module::MessageKind m_kind = module::MessageKind::Error;
};

// Shows the text (trimmed of blanks and control characters) in a TF_MensagemPadrao with the
// font size in points, with or without the kind's sound, and returns when the operator closes it.
// For windows outside a station's path; a station's screens use abrirMensagemPadrao.
void mensagemPadrao(const QString& texto, int tamanhoFonte, bool somErro, module::MessageKind kind = module::MessageKind::Error);

// The same message opened with open(): the caller goes on at once, `fechada` runs when the
// operator closes it, and the window deletes itself. Modal to `parent`'s window.
TF_MensagemPadrao* abrirMensagemPadrao(QWidget* parent, const QString& texto, int tamanhoFonte, bool somErro,
                                       std::function<void()> fechada = {}, module::MessageKind kind = module::MessageKind::Error);

// The operator messages of one window, one at a time: each opens with open() once the one
// before is closed, so that a burst of them neither stacks boxes nor waits in a loop of its own.
class FilaMensagens : public QObject {
    Q_OBJECT
public:
    explicit FilaMensagens(QWidget* janela);

    void mostrar(const QString& texto, int tamanhoFonte, bool somErro, module::MessageKind kind = module::MessageKind::Error);
    // A message is shown or waiting for its turn.
    bool pendente() const { return !m_aberta.isNull() || !m_fila.isEmpty(); }
    TF_MensagemPadrao* aberta() const { return m_aberta; }

Q_SIGNALS:
    // The last message was closed.
    void vazia();

private:
    struct Mensagem {
        QString texto;
        int tamanhoFonte;
        bool somErro;
        module::MessageKind kind;
    };
    void proxima();

    QWidget* m_janela;
    QPointer<TF_MensagemPadrao> m_aberta;
    QList<Mensagem> m_fila;
};

// Grows a message window to the height its word-wrapped text needs at its width.
void ajustarAltura(QWidget* janela);

} // namespace zanto::framework
