#include "framework/NavegacaoTeclado.h"
#include "framework/TDBGrid.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTextEdit>

namespace zanto::framework {

namespace {
TDBGrid* gradeDe(QWidget* w)
{
    // An editor open inside a grid counts as the grid.
    for (; w; w = w->parentWidget()) {
        if (auto* g = qobject_cast<TDBGrid*>(w)) return g;
        if (w->isWindow()) break;
    }
    return nullptr;
}
bool ehMemo(QWidget* w)
{
    return qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w);
}
// One application filter serves the Enter rule of every open form. A form created while Qt runs
// the application filters for a key (a dialog opened by a function key of a form's own filter)
// must not install a filter then: Qt puts it first and calls the filters it has already called
// again for the same key, so the key would open the dialog again, without end.
class FiltroFormularios : public QObject {
public:
    static void registrar(NavegacaoTeclado* n)
    {
        if (!s_instancia) {
            s_instancia = new FiltroFormularios;
            qApp->installEventFilter(s_instancia);
        }
        s_instancia->m_navegadores.append(n);
    }
    static void retirar(NavegacaoTeclado* n)
    {
        if (!s_instancia) return;
        s_instancia->m_navegadores.removeAll(n);
        if (!s_instancia->m_navegadores.isEmpty()) return;
        // The last form is gone: nothing of this library may stay in the application, which
        // may unload it (the module's LibExit).
        if (qApp) qApp->removeEventFilter(s_instancia);
        if (s_instancia->m_profundidade > 0) s_instancia->m_apagar = true;
        else delete s_instancia;
        s_instancia = nullptr;
    }

    bool eventFilter(QObject* obj, QEvent* ev) override
    {
        if (ev->type() != QEvent::KeyPress) return false;
        ++m_profundidade;
        bool tratado = false;
        // The newest form first, as Qt orders filters; a copy, since a handler may open or close forms.
        const QList<QPointer<NavegacaoTeclado>> navegadores = m_navegadores;
        for (auto it = navegadores.crbegin(); it != navegadores.crend() && !tratado; ++it)
            if (QObject* n = it->data()) tratado = n->eventFilter(obj, ev);
        if (--m_profundidade == 0 && m_apagar) delete this;
        return tratado;
    }

private:
    static inline FiltroFormularios* s_instancia = nullptr;
    QList<QPointer<NavegacaoTeclado>> m_navegadores;
    int m_profundidade = 0;
    bool m_apagar = false;
};

} // namespace

NavegacaoTeclado::NavegacaoTeclado(QWidget* form, Regra regra) : QObject(form), m_form(form), m_regra(regra)
{
    FiltroFormularios::registrar(this);
}

NavegacaoTeclado::~NavegacaoTeclado()
{
    FiltroFormularios::retirar(this);
}

bool NavegacaoTeclado::eventFilter(QObject* obj, QEvent* ev)
{
    if (ev->type() != QEvent::KeyPress || !m_ativo || !m_form || !obj->isWidgetType()) return false;
    auto* k = static_cast<QKeyEvent*>(ev);
    if ((k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter) || (k->modifiers() & ~Qt::KeypadModifier)) return false;
    auto* w = static_cast<QWidget*>(obj);
    if (w->window() != m_form) return false;
    // The event reaches the focus widget first; its propagation to the parents is not new.
    QWidget* foco = QApplication::focusWidget();
    if (foco && foco->window() == m_form ? w != foco : w != m_form) return false;
    return tratarEnter(foco && foco->window() == m_form ? foco : nullptr);
}

bool NavegacaoTeclado::tratarEnter(QWidget* ativo)
{
    if (m_regra == Regra::Filter && !ativo) return false;
    if (TDBGrid* g = ativo ? gradeDe(ativo) : nullptr) {
        proximaColuna(g);
        return false;
    }
    if (m_regra == Regra::Single && ativo && ehMemo(ativo)) return false;
    try {
        focarProximo(m_form);
    } catch (...) {
        // Moving the focus may run exit checks of the control; Enter itself never fails.
    }
    return true;
}

bool NavegacaoTeclado::focarProximo(QWidget* janela)
{
    if (!janela) return false;
    QWidget* atual = QApplication::focusWidget();
    if (!atual || atual->window() != janela) atual = janela;
    for (QWidget* w = atual->nextInFocusChain(); w && w != atual; w = w->nextInFocusChain()) {
        if (w == janela || !janela->isAncestorOf(w)) continue;
        if ((w->focusPolicy() & Qt::TabFocus) != Qt::TabFocus || !w->isVisibleTo(janela) || !w->isEnabled()
            || w->focusProxy())
            continue;
        w->setFocus(Qt::TabFocusReason);
        return true;
    }
    return false;
}

void NavegacaoTeclado::proximaColuna(QAbstractItemView* view)
{
    QAbstractItemModel* m = view->model();
    if (!m || m->columnCount() == 0) return;
    auto* tabela = qobject_cast<QTableView*>(view);
    const QModelIndex atual = view->currentIndex();
    const int linha = atual.isValid() ? atual.row() : 0;
    if (m->rowCount() == 0) return;
    const int n = m->columnCount();
    int col = atual.isValid() ? atual.column() : -1;
    for (int passo = 0; passo < n; ++passo) {
        col = (col + 1) % n;
        if (!tabela || !tabela->isColumnHidden(col)) break;
    }
    view->setCurrentIndex(m->index(linha, col));
}

} // namespace zanto::framework
