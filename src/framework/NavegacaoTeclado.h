#pragma once
#include <QObject>
#include <QPointer>

class QAbstractItemView;
class QWidget;

namespace zanto::framework {

// The Enter key of the base forms: the form sees the key before its controls and turns it into
// a move to the next control, or to the next column of a plain data grid (TDBGrid).
class NavegacaoTeclado : public QObject {
    Q_OBJECT
public:
    enum class Regra {
        Single,     // grids move column, multi-line boxes keep Enter, the rest move focus
        Filter,     // like Single but multi-line boxes move focus too; nothing without a focus
        EntryGrid,  // only a plain data grid keeps Enter; everything else moves focus
    };

    NavegacaoTeclado(QWidget* form, Regra regra);
    ~NavegacaoTeclado() override;

    void setAtivo(bool a) { m_ativo = a; }
    bool ativo() const { return m_ativo; }

    // Handles Enter for the form; true when the key was swallowed.
    bool tratarEnter(QWidget* ativo);

    // Moves the focus to the next control of the window in tab order, wrapping.
    static bool focarProximo(QWidget* janela);
    // Selects the next visible column of the view's current row; from the last, the first.
    static void proximaColuna(QAbstractItemView* view);

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    QPointer<QWidget> m_form;
    Regra m_regra;
    bool m_ativo = true;
};

} // namespace zanto::framework
