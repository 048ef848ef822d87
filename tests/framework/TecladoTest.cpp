#include "framework/NavegacaoTeclado.h"
#include "framework/SomErro.h"
#include "framework/TDBGrid.h"
#include "framework/TF_DetailGrid5.h"
#include "framework/TF_Single_Form5.h"
#include "framework/TFilter5.h"
#include "framework/TSpeedButton.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>
#include <QVBoxLayout>

using namespace zanto::framework;

namespace {

// A window with an edit, a memo, a plain data grid, a toolkit grid and a last edit, under one
// of the Enter rules.
struct Janela {
    explicit Janela(NavegacaoTeclado::Regra regra)
    {
        auto* l = new QVBoxLayout(&w);
        primeiro = new QLineEdit(&w);
        memo = new QPlainTextEdit(&w);
        grade = new TDBGrid(QStringLiteral("DBGrid1"), &w);
        toolkit = new TGradeDados(QStringLiteral("cxGrid1DBTableView1"), &w);
        ultimo = new QLineEdit(&w);
        for (QWidget* c : std::initializer_list<QWidget*>{primeiro, memo, grade, toolkit, ultimo}) l->addWidget(c);
        modelo.setRowCount(2);
        modelo.setColumnCount(3);
        grade->setModel(&modelo);
        toolkit->setModel(&modelo);
        nav = new NavegacaoTeclado(&w, regra);
        w.show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
    }
    QWidget w;
    QStandardItemModel modelo;
    QLineEdit *primeiro, *ultimo;
    QPlainTextEdit* memo;
    TDBGrid* grade;
    TGradeDados* toolkit;
    NavegacaoTeclado* nav;
};

enum class Efeito { ProximoControle, ProximaColuna, NovaLinha };

struct CasoEnter {
    const char* nome;
    NavegacaoTeclado::Regra regra;
    int controle;   // 0 edit, 1 memo, 2 data grid, 3 toolkit grid
    Efeito efeito;
};

class EnterTest : public ::testing::TestWithParam<CasoEnter> {};

TEST_P(EnterTest, EnterFollowsTheRuleOfTheForm)
{
    const CasoEnter c = GetParam();
    Janela j(c.regra);
    int bipes = 0;
    SomErro::setObservador([&](SomErro::Tipo, const QString&) { ++bipes; });
    QWidget* const ordem[] = {j.primeiro, j.memo, j.grade, j.toolkit, j.ultimo};
    QWidget* alvo = ordem[c.controle];
    alvo->setFocus();
    if (auto* v = qobject_cast<QAbstractItemView*>(alvo)) v->setCurrentIndex(j.modelo.index(1, 2));
    QTest::keyClick(alvo, Qt::Key_Return);
    switch (c.efeito) {
    case Efeito::ProximoControle:
        EXPECT_EQ(QApplication::focusWidget(), ordem[c.controle + 1]);
        break;
    case Efeito::ProximaColuna: {
        auto* v = qobject_cast<QAbstractItemView*>(alvo);
        EXPECT_EQ(QApplication::focusWidget(), alvo);
        // From the last column back to the first, on the same row.
        EXPECT_EQ(v->currentIndex(), j.modelo.index(1, 0));
        QTest::keyClick(alvo, Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_EQ(v->currentIndex(), j.modelo.index(1, 1));
        break;
    }
    case Efeito::NovaLinha:
        EXPECT_EQ(QApplication::focusWidget(), alvo);
        EXPECT_EQ(j.memo->toPlainText(), QStringLiteral("\n"));
        break;
    }
    EXPECT_EQ(bipes, 0);
    SomErro::setObservador(nullptr);
}

using R = NavegacaoTeclado::Regra;
INSTANTIATE_TEST_SUITE_P(Regras, EnterTest,
                         ::testing::Values(CasoEnter{"SingleEdit", R::Single, 0, Efeito::ProximoControle},
                                           CasoEnter{"SingleMemo", R::Single, 1, Efeito::NovaLinha},
                                           CasoEnter{"SingleGrid", R::Single, 2, Efeito::ProximaColuna},
                                           CasoEnter{"FilterMemo", R::Filter, 1, Efeito::ProximoControle},
                                           CasoEnter{"FilterGrid", R::Filter, 2, Efeito::ProximaColuna},
                                           CasoEnter{"EntryGridEdit", R::EntryGrid, 0, Efeito::ProximoControle},
                                           CasoEnter{"EntryGridMemo", R::EntryGrid, 1, Efeito::ProximoControle},
                                           CasoEnter{"EntryGridGrid", R::EntryGrid, 2, Efeito::ProximaColuna},
                                           CasoEnter{"EntryGridToolkitGrid", R::EntryGrid, 3, Efeito::ProximoControle}),
                         [](const auto& i) { return std::string(i.param.nome); });

// Enter skips controls that cannot take the focus: disabled, hidden, or without tab focus,
// also several in a row, under every rule.
struct CasoPulo {
    const char* nome;
    NavegacaoTeclado::Regra regra;
    enum { Desabilitado, Oculto, SemFoco, Varios } como;
};

class EnterPulaTest : public ::testing::TestWithParam<CasoPulo> {};

TEST_P(EnterPulaTest, EnterReachesTheNextControlThatCanTakeTheFocus)
{
    const CasoPulo c = GetParam();
    QWidget w;
    auto* l = new QVBoxLayout(&w);
    QLineEdit* e[4];
    for (auto*& x : e) {
        x = new QLineEdit(&w);
        l->addWidget(x);
    }
    NavegacaoTeclado nav(&w, c.regra);
    switch (c.como) {
    case CasoPulo::Desabilitado: e[1]->setEnabled(false); break;
    case CasoPulo::Oculto: e[1]->hide(); break;
    case CasoPulo::SemFoco: e[1]->setFocusPolicy(Qt::ClickFocus); break;
    case CasoPulo::Varios: e[1]->setEnabled(false); e[2]->hide(); break;
    }
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    e[0]->setFocus();
    QTest::keyClick(e[0], Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), c.como == CasoPulo::Varios ? e[3] : e[2]);
}

INSTANTIATE_TEST_SUITE_P(Regras, EnterPulaTest,
                         ::testing::Values(CasoPulo{"SingleDisabled", R::Single, CasoPulo::Desabilitado},
                                           CasoPulo{"SingleHidden", R::Single, CasoPulo::Oculto},
                                           CasoPulo{"SingleNoTabFocus", R::Single, CasoPulo::SemFoco},
                                           CasoPulo{"FilterDisabled", R::Filter, CasoPulo::Desabilitado},
                                           CasoPulo{"EntryGridDisabled", R::EntryGrid, CasoPulo::Desabilitado},
                                           CasoPulo{"EntryGridSeveral", R::EntryGrid, CasoPulo::Varios}),
                         [](const auto& i) { return std::string(i.param.nome); });

// Enter that the grid passes on reaches the detail form, whose push buttons are auto-default:
// none of them is clicked, focused or not before.
TEST(DetailFormTest, EnterInAGridClicksNoButtonOfTheForm)
{
    TF_DetailGrid5 f;
    auto* l = new QVBoxLayout(f.clientArea());
    auto* botao = new QPushButton(QStringLiteral("Incluir"), f.clientArea());
    auto* grade = new TDBGrid(QStringLiteral("DBGrid1"), f.clientArea());
    l->addWidget(grade);
    l->addWidget(botao);
    QStandardItemModel modelo(2, 3);
    grade->setModel(&modelo);
    int cliques = 0;
    QObject::connect(botao, &QPushButton::clicked, [&cliques] { ++cliques; });
    f.open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    ASSERT_TRUE(botao->autoDefault());
    // Once focused and left, the button is the dialog's default one.
    botao->setFocus();
    grade->setFocus();
    grade->setCurrentIndex(modelo.index(0, 0));
    QTest::keyClick(grade, Qt::Key_Return);
    QTest::keyClick(grade, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(cliques, 0);
    EXPECT_EQ(grade->currentIndex(), modelo.index(0, 2));
    EXPECT_TRUE(f.isVisible());
}

// A derived form that puts its own action on the exit button.
class FormComSaida : public TF_Single_Form5 {
public:
    int saidas = 0;
    void B_SairClick() override
    {
        ++saidas;
        TF_Single_Form5::B_SairClick();
    }
};

TEST(SingleFormTest, EscRunsTheExitButtonOfTheDerivedForm)
{
    FormComSaida f;
    auto* e = new QLineEdit(f.clientArea());
    (new QVBoxLayout(f.clientArea()))->addWidget(e);
    f.open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    e->setFocus();
    QTest::keyClick(e, Qt::Key_Escape);
    EXPECT_EQ(f.saidas, 1);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.B_Sair->text(), QStringLiteral("&Sair"));
}

TEST(Filter5Test, OkPostsTheTextStillInTheActiveField)
{
    TFilter5 f;
    auto* e = new QLineEdit(f.clientArea());
    (new QVBoxLayout(f.clientArea()))->addWidget(e);
    QString postado;
    QObject::connect(e, &QLineEdit::editingFinished, [&] { postado = e->text(); });
    f.open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    e->setFocus();
    QTest::keyClicks(e, QStringLiteral("lote 7"));
    QTest::mouseClick(f.SpeedButton2, Qt::LeftButton);
    EXPECT_EQ(postado, QStringLiteral("lote 7"));
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_FALSE(f.isVisible());
}

TEST(Filter5Test, CancelClosesWithCancel)
{
    TFilter5 f;
    f.open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    QTest::mouseClick(f.SpeedButton1, Qt::LeftButton);
    EXPECT_EQ(f.result(), QDialog::Rejected);
}

} // namespace

namespace {

// A form's own application filter that opens a dialog on F6, as the carcass entry form does with
// its function keys; it stops after a few, so that a key run again cannot loop.
class AbreDialogoNoF6 : public QObject {
public:
    explicit AbreDialogoNoF6(QWidget* alvo) : m_alvo(alvo) { qApp->installEventFilter(this); }
    ~AbreDialogoNoF6() override
    {
        qApp->removeEventFilter(this);
        qDeleteAll(abertos);
    }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(e)->key() != Qt::Key_F6 || o != m_alvo || abertos.size() >= 3)
            return false;
        auto* d = new TF_Single_Form5(m_alvo->window());
        d->open();
        abertos << d;
        return false;
    }
    QList<TF_Single_Form5*> abertos;

private:
    QWidget* m_alvo;
};

} // namespace

// A dialog with its own Enter rule, opened by a key that a form's filter handles, is opened once:
// the rule of the new form does not make Qt run the filters of that key again.
TEST(KeyboardTest, AFunctionKeyOpensItsDialogOnce)
{
    TF_Single_Form5 form;
    auto* edit = new QLineEdit(form.clientArea());
    (new QVBoxLayout(form.clientArea()))->addWidget(edit);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    edit->setFocus();
    AbreDialogoNoF6 filtro(edit);
    QTest::keyClick(edit, Qt::Key_F6);
    EXPECT_EQ(filtro.abertos.size(), 1);
}
