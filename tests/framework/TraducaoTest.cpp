/*
 * Checks that the framework's forms show the texts of the installed translator. One entry form is
 * built before the translator is installed and one after, and a standard message box is built too.
 * Their button and menu texts are compared with each language's expected strings. Removing the
 * translator at the end must bring the Portuguese texts back on the form that was already open.
 */
#include "framework/TF_EntryGrid5.h"
#include "framework/TF_MensagemPadrao.h"
#include "framework/TSpeedButton.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTranslator>

using namespace zanto::framework;

namespace {

struct CasoIdioma {
    const char* nome;
    const char* arquivo;   // empty: Portuguese, the source texts
    const char* novo;
    const char* localiza;
    const char* sair;
    const char* sim;
};

class TraducaoTest : public ::testing::TestWithParam<CasoIdioma> {};

// Forms open before the switch follow it, as forms created afterwards do.
TEST_P(TraducaoTest, FormsShowTheActiveLanguage)
{
    const CasoIdioma c = GetParam();
    TF_EntryGrid5 aberta;
    QTranslator t;
    // With no file, no translator is installed and the source texts are expected.
    if (*c.arquivo) {
        ASSERT_TRUE(t.load(QStringLiteral(":/test_i18n/") + QLatin1String(c.arquivo)));
        QApplication::installTranslator(&t);
    }
    // Open windows hear of the switch through the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    TF_EntryGrid5 nova;
    TF_MensagemPadrao mensagem;
    // The form built before the switch and the one built after must give the same texts.
    for (TF_EntryGrid5* f : {&aberta, &nova}) {
        EXPECT_EQ(f->B_Novo->text(), QString::fromUtf8(c.novo));
        EXPECT_EQ(f->Novo1->text(), QString::fromUtf8(c.novo));
        EXPECT_EQ(f->B_Localiza->text(), QString::fromUtf8(c.localiza));
        EXPECT_EQ(f->B_Sair->text(), QString::fromUtf8(c.sair));
    }
    EXPECT_EQ(mensagem.btnSim->text(), QString::fromUtf8(c.sim));
    QApplication::removeTranslator(&t);
    // Flushed again so the open form reverts before the check below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    EXPECT_EQ(aberta.B_Novo->text(), QStringLiteral("&Novo"));
}

INSTANTIATE_TEST_SUITE_P(Idiomas, TraducaoTest,
                         ::testing::Values(CasoIdioma{"Portuguese", "", "&Novo", "&Localiza", "&Sair", "&Sim"},
                                           CasoIdioma{"Spanish", "framework_es.qm", "&Nuevo", "En&contra", "&Salir", "&Sí"},
                                           CasoIdioma{"English", "framework_en.qm", "&New", "&Find", "E&xit", "&Yes"}),
                         [](const auto& i) { return std::string(i.param.nome); });

} // namespace
