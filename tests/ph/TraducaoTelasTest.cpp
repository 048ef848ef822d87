/*
 * Checks that each pH screen, opened in another language, shows no caption left as it reads in
 * Portuguese. Each entry of kTelas opens one screen on an EstacaoTeste and hands the shown window
 * to a reader. textosVisiveis collects the window's visible texts, keyed by each widget's path
 * from the window, so the same widget gives the same key in both languages. The test reads every
 * screen twice, first in language 1 and then in the parameter's language. It requires the same
 * keys in both reads and compares every caption except those without words, labels that show data
 * and the captions the language lists as written alike.
 */
#include "EstacaoTeste.h"
#include "support/ModalWatch.h"
#include "core/TsiLangDispatcher.h"
#include "framework/TSpeedButton.h"
#include "labels/TF_MensagemEtiqueta.h"
#include "ph/SecondCopyDialogs.h"
#include "ph/TF_DigitacaoPH.h"
#include "ph/TF_DigitacaoPHDetalhe.h"
#include "ph/TF_DigitacaoPHDetalheBaixaManual.h"
#include "ph/TF_DigitacaoPHDetalheBalanca.h"
#include "ph/TF_DigitacaoPHDetalheEstorno.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QAbstractButton>
#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>

using namespace zanto;
using zanto::test::EstacaoTeste;
using zanto::test::TestDb;

namespace {

// What the operator reads on a window: its title, labels, buttons, group titles and the
// headers of its grids, keyed by where each sits.
using Textos = QMap<QString, QString>;

// Builds a key from the widget up to topo, which is not included: each level is class name, object
// name and the object's index among its parent's children, joined with '/' from the top down. The
// index separates siblings that share a class and an empty name. A widget outside topo's tree
// walks up to its root.
QString caminho(const QWidget* w, const QWidget* topo)
{
    QStringList partes;
    for (const QObject* o = w; o && o != topo; o = o->parent()) {
        const QObject* pai = o->parent();
        // A parentless object takes index 0.
        const int i = pai ? int(pai->children().indexOf(const_cast<QObject*>(o))) : 0;
        partes.prepend(QString::fromLatin1(o->metaObject()->className()) + QLatin1Char(':') + o->objectName() + QLatin1Char('#')
                       + QString::number(i));
    }
    return partes.join(QLatin1Char('/'));
}

Textos textosVisiveis(QWidget* janela)
{
    Textos t;
    t.insert(QStringLiteral("windowTitle"), janela->windowTitle());
    for (QWidget* w : janela->findChildren<QWidget*>()) {
        // Skips widgets that are hidden in this window, and child widgets that are windows of
        // their own, such as dialogs parented to it, since their texts belong to another screen.
        if (!w->isVisibleTo(janela) || w->window() != janela) continue;
        const QString k = caminho(w, janela);
        // The casts are tried in order. A label or button gives its text and a group box its
        // title. A table view gives one entry per column.
        if (auto* l = qobject_cast<QLabel*>(w)) t.insert(k, l->text());
        else if (auto* b = qobject_cast<QAbstractButton*>(w)) t.insert(k, b->text());
        else if (auto* g = qobject_cast<QGroupBox*>(w)) t.insert(k, g->title());
        else if (auto* v = qobject_cast<QTableView*>(w); v && v->model()) {
            // Only shown columns give a header, keyed by column number under the view's key, so a
            // hidden column's header is not checked.
            for (int c = 0; c < v->model()->columnCount(); ++c)
                if (!v->isColumnHidden(c)) t.insert(k + QStringLiteral("/header#") + QString::number(c), v->model()->headerData(c, Qt::Horizontal).toString());
        }
    }
    return t;
}

// Texts without words (numbers, dates, keys) and the units' and orders' marks read alike in
// every language.
bool semPalavras(const QString& pt)
{
    // Both marks have two letters and would otherwise count as words, so they are listed by hand.
    if (pt == QLatin1String("pH") || pt == QLatin1String("O.P.")) return true;
    QString letras = pt;
    // Keeps only letters. Fewer than two letters means no word: "12/05" leaves 0 letters and "1 h"
    // leaves 1, so both are skipped.
    letras.remove(QRegularExpression(QStringLiteral("[^\\p{L}]")));
    return letras.size() < 2;
}

// Labels that show the opening's data (the line, the chamber), not captions.
bool mostraDados(const QString& chave)
{
    // The [^/]*$ ties the match to the last path element, so only a label whose own object name
    // starts with DBText or dbt counts, not one inside a parent with such a name.
    static const QRegularExpression dados(QStringLiteral("QLabel:(DBText|dbt)[^/]*$"));
    return dados.match(chave).hasMatch();
}

struct Tela {
    const char* nome;
    // Opens the screen on the station, hands it to `ler` while it is on screen, and closes it.
    std::function<void(EstacaoTeste&, const std::function<void(QWidget*)>& ler)> abrir;
};

// Shows the widget, waits until it is exposed, reads it and closes it. The caller keeps ownership.
void mostrarE(QWidget* w, const std::function<void(QWidget*)>& ler)
{
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    ler(w);
    w->close();
}

std::unique_ptr<ph::TF_DigitacaoPH> lista()
{
    auto l = std::make_unique<ph::TF_DigitacaoPH>();
    l->cxDateEdit1->setDate(TestDb::demoDay());
    return l;
}

// For the list, the temporary from lista() lives until mostrarE returns. The entry form opens only
// through the list's B_Altera. The other dialogs are built directly on the station or on a one-row
// query.
const Tela kTelas[] = {
    {"List", [](EstacaoTeste&, const auto& ler) { mostrarE(lista().get(), ler); }},
    {"EntryForm",
     [](EstacaoTeste&, const auto& ler) {
         auto l = lista();
         l->show();
         ASSERT_TRUE(QTest::qWaitForWindowActive(l.get()));
         l->cxDateEdit1->setDate(TestDb::demoDay());
         ASSERT_GT(l->MainTable->recordCount(), 0);
         bool lido = false;
         // The entry form opens modal with its own loop, so it is read from quandoModal's callback
         // and closed with B_Sair, which lets the click below return. lido proves the callback
         // ran.
         test::quandoModal<ph::TF_DigitacaoPHDetalhe>([&](ph::TF_DigitacaoPHDetalhe* d) {
             lido = true;
             ler(d);
             d->B_Sair->click();
         });
         QTest::mouseClick(l->B_Altera, Qt::LeftButton);
         EXPECT_TRUE(lido);
     }},
    {"Reversal", [](EstacaoTeste& e, const auto& ler) { ph::TF_DigitacaoPHDetalheEstorno d(e); mostrarE(&d, ler); }},
    {"WriteOff", [](EstacaoTeste& e, const auto& ler) { ph::TF_DigitacaoPHDetalheBaixaManual d(e); mostrarE(&d, ler); }},
    {"Scale",
     [](EstacaoTeste&, const auto& ler) {
         db::Query balancas(db::kDataBase);
         // A one-row query from dual gives the scale dialog a single model, and the same id is
         // passed as its second argument.
         balancas.sql() << QStringLiteral("SELECT 3 id_parametro_balanca_item, 'Piso' nome_modelo_balanca FROM dual");
         balancas.open();
         ph::TF_DigitacaoPHDetalheBalanca d(&balancas, QStringLiteral("3"));
         mostrarE(&d, ler);
     }},
    {"SecondCopy",
     [](EstacaoTeste& e, const auto& ler) {
         QWidget janela;
         janela.show();
         ph::SecondCopyDialogs dialogos(&janela, e.c.get());
         // Marks the first row so the print choice has something to print. The choice dialog is
         // then reachable through dialogos.escolha.
         e.c->alternarSelecionado(0);
         dialogos.escolherImpressao([](std::optional<labels::EscolhaEtiqueta>) {}, {});
         ASSERT_TRUE(dialogos.escolha);
         ASSERT_TRUE(QTest::qWaitForWindowExposed(dialogos.escolha));
         ler(dialogos.escolha);
         dialogos.escolha->close();
     }},
};

struct Idioma {
    const char* nome;
    int numero;
    // Captions this language writes as Portuguese does.
    std::vector<const char*> iguais;
};

// Parameterised by backend and language. TearDown sets language 1 again, so no later test starts
// in the language left by this one.
class TraducaoTelasTest : public ::testing::TestWithParam<std::tuple<TestDb::Backend, Idioma>> {
protected:
    void TearDown() override { idiomas.setActiveLanguage(1); }
    Textos ler(EstacaoTeste& e, const Tela& tela, int idioma)
    {
        // The language is set before the screen is opened, and each read sets it again, since the
        // two reads use different languages.
        idiomas.setActiveLanguage(idioma);
        Textos t;
        tela.abrir(e, [&t](QWidget* w) { t = textosVisiveis(w); });
        return t;
    }
    module::TsiLangDispatcher idiomas;
};

// Each screen opened in the language shows no Portuguese text of its own: a caption that reads
// as it does in Portuguese is one that every language writes alike.
TEST_P(TraducaoTelasTest, ScreensOpenedInTheLanguageShowNoPortugueseCaption)
{
    const Idioma idioma = std::get<1>(GetParam());
    EstacaoTeste e;
    if (!e.abrir(std::get<0>(GetParam()))) ZANTO_REQUIRE_DB(e.base);
    for (const Tela& tela : kTelas) {
        SCOPED_TRACE(tela.nome);
        const Textos pt = ler(e, tela, 1);
        const Textos outro = ler(e, tela, idioma.numero);
        // Equal key sets mean both reads saw the same widgets. Without them a caption could be
        // compared against an empty value.
        ASSERT_FALSE(pt.isEmpty());
        EXPECT_EQ(outro.keys(), pt.keys());
        int comparados = 0;
        for (auto it = pt.cbegin(); it != pt.cend(); ++it) {
            if (semPalavras(it.value()) || mostraDados(it.key())) continue;
            if (std::find_if(idioma.iguais.begin(), idioma.iguais.end(), [&it](const char* s) { return it.value() == QString::fromUtf8(s); })
                != idioma.iguais.end())
                continue;
            ++comparados;
            // Compared as std::string so a failure prints both texts, with the key naming the
            // widget.
            EXPECT_NE(outro.value(it.key()).toStdString(), it.value().toStdString()) << qPrintable(it.key());
        }
        // Each screen must have had at least one caption actually compared, not only numbers,
        // marks or data labels.
        EXPECT_GT(comparados, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Idiomas, TraducaoTelasTest,
                         ::testing::Combine(::testing::Values(TestDb::Backend::Sqlite, TestDb::Backend::Postgres),
                                            ::testing::Values(Idioma{"Spanish", 2, {"Imprimir", "Liberada", "Nº D.I.A.", "Tara <F8>:", "<F5> - &Confirma",
                                                                          "Forma de Entrada", "Manual", "<F3> Etiqueta", "Tara:", "Lote:",
                                                                          "<F5> &OK", "<F8> Con&figurar", "&Cancelar", "&Ok"}},
                                              Idioma{"English", 3, {"Status", "Manual", "<F4> &Cancel", "<F5> &OK", "&Ok", "&OK"}})),
                         [](const auto& i) {
                             // Names each instance from test::backendName's name for the backend,
                             // an underscore and the language's name.
                             return test::backendName(::testing::TestParamInfo<TestDb::Backend>(std::get<0>(i.param), i.index)) + "_"
                                    + std::get<1>(i.param).nome;
                         });

} // namespace
