/*
 * Drives the gallery through nested quandoModal watchers. It opens the list form and reads its row
 * count, then leaves it with Escape. It then opens the single search, leaves it with Escape, reads
 * the message that follows, and closes the gallery. Each watcher is registered before the click
 * that opens its window, since that click blocks in the window's own modal loop.
 */
#include "FrameworkTestSupport.h"
#include "Galeria.h"
#include "framework/TF_EntryGrid5.h"
#include "framework/TF_MensagemPadrao.h"
#include "framework/TF_PesquisaGlobal5.h"
#include "framework/TF_Single_Form5.h"
#include "framework/TSpeedButton.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace zanto::framework;
using zanto::test::BaseFramework;
using zanto::test::quandoModal;

namespace {

class GaleriaTest : public ::testing::TestWithParam<zanto::test::TestDb::Backend> {};

// The gallery opens the base forms on the demo connection; each one here is opened and left.
TEST_P(GaleriaTest, OpensTheFormsOnTheDemoData)
{
    auto base = BaseFramework::criar(GetParam());
    ZANTO_REQUIRE_DB(base);
    // One camara row, so the list form must show exactly 1 row.
    base->db().exec(QStringLiteral("insert into zanto_mat.camara (id_camara, codigo_camara, descricao) values (1, 10, 'Resfriamento')"));
    int linhas = -1;
    QStringList vistos;
    quandoModal<Galeria>([&](Galeria* g) {
        quandoModal<TF_EntryGrid5>([&](TF_EntryGrid5* l) {
            linhas = l->MainTable->recordCount();
            vistos << l->objectName();
            QTest::keyClick(l, Qt::Key_Escape);
            quandoModal<TF_PesquisaGlobal5>([&](TF_PesquisaGlobal5* p) {
                vistos << p->objectName();
                quandoModal<TF_MensagemPadrao>([&](TF_MensagemPadrao* m) {
                    vistos << m->lblMsg->text();
                    m->btnOk->click();
                    // Rejecting the gallery ends showFrameworkGallery, once the message box is
                    // done.
                    g->reject();
                });
                // Escape leaves the search with nothing chosen, which produces the "Nada
                // escolhido." message.
                QTest::keyClick(p, Qt::Key_Escape);
            });
            g->findChild<QPushButton*>(QStringLiteral("btnPesquisa"))->click();
        });
        g->findChild<QPushButton*>(QStringLiteral("btnLista"))->click();
    });
    showFrameworkGallery(nullptr);
    EXPECT_EQ(linhas, 1);
    EXPECT_EQ(vistos, (QStringList{QStringLiteral("F_EntryGrid5"), QStringLiteral("F_PesquisaGlobal5"), QStringLiteral("Nada escolhido.")}));
}

INSTANTIATE_TEST_SUITE_P(Backends, GaleriaTest, ZANTO_BACKENDS);

} // namespace
