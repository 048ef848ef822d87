/*
 * Tests TF_DetailGrid5, the modal detail form, against every backend in ZANTO_BACKENDS. SetUp
 * seeds three chambers, builds a cached-update query with its update SQL, and builds a form with a
 * description edit and a grid. Most tests queue a callback with quandoModal that drives the form
 * once it is shown. Those callbacks end by closing the form. The test then calls AlteraRegistro,
 * NovoRegistro or ExcluiRegistro and checks the database, the dataset and the transaction state.
 */
#include "FrameworkTestSupport.h"
#include "framework/TDBEdit.h"
#include "framework/TDBGrid.h"
#include "framework/TF_DetailGrid5.h"
#include "framework/TSpeedButton.h"
#include "db/DbError.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QFormLayout>
#include <QTest>

using namespace zanto::framework;
using namespace zanto;
using zanto::test::BaseFramework;
using zanto::test::quandoModal;
using zanto::test::responderMensagem;

namespace {

class DetalheTest : public ::testing::TestWithParam<zanto::test::TestDb::Backend> {
protected:
    void SetUp() override
    {
        base = BaseFramework::criar(GetParam());
        // A null base means the backend could not be set up; SetUp stops here and each test's
        // ZANTO_REQUIRE_DB(base) handles it before touching tabela or detalhe.
        if (!base) return;
        // Seeds ids 1..3 with codes 10, 20, 30 and descriptions "Camara 1".."Camara 3", so
        // ordering by code puts id 1 first and AlteraRegistro edits that row.
        for (int i = 1; i <= 3; ++i)
            base->db().exec(QStringLiteral("insert into zanto_mat.camara (id_camara, codigo_camara, descricao) values (:i, :c, :d)"),
                            {db::Param(QStringLiteral("i"), db::FieldType::Float, i), db::Param(QStringLiteral("c"), db::FieldType::Float, 10 * i),
                             db::Param(QStringLiteral("d"), db::FieldType::String, QStringLiteral("Camara %1").arg(i))});
        // Owned by dono, so it is deleted when the fixture's QObject member is destroyed.
        tabela = new db::Query(QStringLiteral("Data_Base"), &dono);
        tabela->sql() << QStringLiteral("select id_camara, codigo_camara, descricao from zanto_mat.camara order by codigo_camara");
        // The :OLD_ parameter addresses the row by the key it had when read, not by any edited
        // value.
        upd.modifySQL << QStringLiteral("update zanto_mat.camara set descricao = :descricao where id_camara = :OLD_id_camara");
        upd.insertSQL << QStringLiteral("insert into zanto_mat.camara (id_camara, codigo_camara, descricao) values (:id_camara, :codigo_camara, :descricao)");
        upd.deleteSQL << QStringLiteral("delete zanto_mat.camara where id_camara = :OLD_id_camara");
        tabela->setUpdateObject(&upd);
        // With cached updates, edits stay in the dataset until the form applies them; the tests
        // check updatesPending to see that a save flushed them.
        tabela->setCachedUpdates(true);
        tabela->open();
        detalhe = std::make_unique<TF_DetailGrid5>();
        descricao = new TDBEdit(QStringLiteral("DBEdit1"), detalhe->clientArea());
        descricao->setDataField(tabela, QStringLiteral("DESCRICAO"));
        grade = new TDBGrid(QStringLiteral("DBGrid1"), detalhe->clientArea());
        auto* l = new QFormLayout(detalhe->clientArea());
        l->addRow(QStringLiteral("Descrição"), descricao);
        l->addRow(grade);
        // The description edit is the form's first field, and the only one on it.
        detalhe->FirstTabField = descricao;
    }
    // Reads straight from the database, not from the cached dataset, so it shows only what a save
    // wrote.
    QString descricaoNoBanco(int id)
    {
        return base->db().selectValue(QStringLiteral("select descricao from zanto_mat.camara where id_camara = :i"),
                                      {db::Param(QStringLiteral("i"), db::FieldType::Float, id)}).toString();
    }
    // Types into the description box of the open form, then runs `depois`.
    void digitar(const QString& texto, std::function<void(TF_DetailGrid5*)> depois)
    {
        quandoModal<TF_DetailGrid5>([texto, depois](TF_DetailGrid5* f) {
            auto* e = f->findChild<TDBEdit*>(QStringLiteral("DBEdit1"));
            e->setFocus();
            e->selectAll();
            QTest::keyClicks(e, texto);
            depois(f);
        });
    }

    std::unique_ptr<BaseFramework> base;
    QObject dono;
    db::Query* tabela = nullptr;
    db::UpdateSql upd;
    // Declared after tabela, upd and dono, so it is destroyed before them: the form goes before
    // the query it shows, and the database connection in base goes last.
    std::unique_ptr<TF_DetailGrid5> detalhe;
    TDBEdit* descricao = nullptr;
    TDBGrid* grade = nullptr;
};

// The quote and semicolon in the text check that the value reaches the table intact; afterwards
// the form must be closed, nothing pending and no transaction left open.
TEST_P(DetalheTest, SaveCommitsTheEditAndCloses)
{
    ZANTO_REQUIRE_DB(base);
    digitar(QStringLiteral("Camara 'norte'; fria"), [](TF_DetailGrid5* f) { QTest::mouseClick(f->B_Grava, Qt::LeftButton); });
    detalhe->AlteraRegistro(tabela);
    EXPECT_FALSE(detalhe->isVisible());
    EXPECT_EQ(descricaoNoBanco(1), QStringLiteral("Camara 'norte'; fria"));
    EXPECT_FALSE(tabela->updatesPending());
    EXPECT_FALSE(base->db().inTransaction());
}

// The hook throws only when saving, not deleting; the save must then undo both the update and the
// hook's own insert, keep the dataset in Edit and keep the form open with one error shown.
TEST_P(DetalheTest, FailingCommitHookUndoesEverythingAndKeepsEditing)
{
    ZANTO_REQUIRE_DB(base);
    zanto::test::ErrosCapturados erros;
    detalhe->OnCommit = [this](bool exclusao) {
        // Work of the hook itself is undone as well.
        base->db().exec(QStringLiteral("insert into zanto.clausula_in (chave, caracter) values (1, 'hook')"));
        if (!exclusao) throw db::DbError(QStringLiteral("ORA-20010: recusado"), db::DbError::Kind::Routine);
    };
    db::Query::State estado = db::Query::State::Inactive;
    bool aberto = false;
    digitar(QStringLiteral("Nova"), [&](TF_DetailGrid5* f) {
        QTest::mouseClick(f->B_Grava, Qt::LeftButton);
        estado = tabela->state();
        aberto = f->isVisible();
        // The hook is replaced before closing, and the close question is answered No, so the edit
        // is discarded and B_Sair closes the form.
        f->OnCommit = [](bool) {};
        responderMensagem(QMessageBox::No);
        f->B_Sair->click();
    });
    detalhe->AlteraRegistro(tabela);
    EXPECT_EQ(estado, db::Query::State::Edit);
    EXPECT_TRUE(aberto);
    ASSERT_EQ(erros.mensagens.size(), 1);
    EXPECT_TRUE(erros.mensagens[0].contains(QLatin1String("recusado")));
    EXPECT_EQ(descricaoNoBanco(1), QStringLiteral("Camara 1"));
    EXPECT_EQ(base->contar(QStringLiteral("zanto.clausula_in")), 0);
    EXPECT_FALSE(base->db().inTransaction());
}

// A save inside a transaction the caller opened leaves ending it to the caller.
TEST_P(DetalheTest, SaveInsideTheCallersTransactionLeavesItToTheCaller)
{
    ZANTO_REQUIRE_DB(base);
    db::Database& banco = base->db();
    // Runs the same steps with a failing and a succeeding hook, each inside a transaction the test
    // opened with row 9 already inserted.
    for (const bool falha : {true, false}) {
        SCOPED_TRACE(falha ? "a save that fails" : "a save that succeeds");
        banco.startTransaction();
        banco.exec(QStringLiteral("insert into zanto_mat.camara (id_camara, codigo_camara, descricao) values (9, 90, 'antes')"));
        detalhe->OnCommit = [&](bool) {
            // A refusal of the database itself: on the server it spoils the transaction until undone.
            if (falha) banco.exec(QStringLiteral("insert into zanto_mat.camara (id_camara, codigo_camara, descricao) values (1, 91, 'dup')"));
        };
        detalhe->MainTable = tabela;
        tabela->first();
        tabela->edit();
        tabela->fieldByName(QStringLiteral("descricao")).setValue(QStringLiteral("Nova"));
        // With falha the hook's insert of id 1 collides with the seeded row, so Grava must throw
        // DbError.
        if (falha) EXPECT_THROW(detalhe->Grava(), db::DbError);
        else detalhe->Grava();
        // In both cases the caller's transaction is still open and row 9 still there; a failed
        // save undoes only its own update of id 1.
        ASSERT_TRUE(banco.inTransaction());
        EXPECT_EQ(descricaoNoBanco(9), QStringLiteral("antes"));
        EXPECT_EQ(descricaoNoBanco(1), falha ? QStringLiteral("Camara 1") : QStringLiteral("Nova"));
        // Rolling back removes row 9 and any saved update, which brings the count back to 3 and id
        // 1 back to "Camara 1".
        banco.rollback();
        EXPECT_EQ(base->contar(QStringLiteral("zanto_mat.camara")), 3);
        EXPECT_EQ(descricaoNoBanco(1), QStringLiteral("Camara 1"));
        // Resets the dataset, so the next iteration edits a clean row with nothing pending.
        tabela->cancel();
        tabela->cancelUpdates();
    }
}

// The close guard's three answers.
TEST_P(DetalheTest, CloseGuardAsksAndObeys)
{
    ZANTO_REQUIRE_DB(base);
    QString pergunta;
    bool abertoDepoisDeCancelar = false;
    QString textoDepoisDeCancelar;
    digitar(QStringLiteral("Rascunho"), [&](TF_DetailGrid5* f) {
        // The close question caused by Escape is answered Cancel, and its text is captured for the
        // check below.
        responderMensagem(QMessageBox::Cancel, &pergunta);
        QTest::keyClick(f->findChild<TDBEdit*>(QStringLiteral("DBEdit1")), Qt::Key_Escape);
        // The check runs from a timer so it sees the form after the Cancel has been handled; it
        // then answers No, and that close discards the draft.
        QTimer::singleShot(50, f, [&, f] {
            abertoDepoisDeCancelar = f->isVisible();
            textoDepoisDeCancelar = f->findChild<TDBEdit*>(QStringLiteral("DBEdit1"))->text();
            responderMensagem(QMessageBox::No);
            f->close();
        });
    });
    detalhe->AlteraRegistro(tabela);
    EXPECT_EQ(pergunta, QStringLiteral("Dados alterados. Deseja gravar o registro?"));
    EXPECT_TRUE(abertoDepoisDeCancelar);
    EXPECT_EQ(textoDepoisDeCancelar, QStringLiteral("Rascunho"));
    EXPECT_EQ(descricaoNoBanco(1), QStringLiteral("Camara 1"));
    // After No, the dataset field is back to the stored value as well, not only the database.
    EXPECT_EQ(tabela->fieldByName(QStringLiteral("descricao")).asString(), QStringLiteral("Camara 1"));

    // Yes saves.
    digitar(QStringLiteral("Definitiva"), [](TF_DetailGrid5* f) {
        responderMensagem(QMessageBox::Yes);
        f->B_Sair->click();
    });
    detalhe->AlteraRegistro(tabela);
    EXPECT_EQ(descricaoNoBanco(1), QStringLiteral("Definitiva"));
}

// The question opens over the form without a loop of its own: close() returns with the form
// still open, and the answer closes it; a second close meanwhile asks no second question.
TEST_P(DetalheTest, CloseGuardAsksWithoutALoopOfItsOwn)
{
    ZANTO_REQUIRE_DB(base);
    bool abertoComPergunta = false;
    int perguntas = 0;
    digitar(QStringLiteral("Sem laco"), [&](TF_DetailGrid5* f) {
        f->close();
        // The second close while the question is still open must not raise another box; perguntas
        // counts the visible message boxes owned by the form.
        f->close();
        auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        abertoComPergunta = f->isVisible() && caixa && caixa->parentWidget() == f;
        for (QMessageBox* m : f->findChildren<QMessageBox*>())
            if (m->isVisible()) ++perguntas;
        // Answering Yes saves the typed text and closes the form, which is why the form is hidden
        // afterwards.
        if (caixa) QTest::mouseClick(caixa->button(QMessageBox::Yes), Qt::LeftButton);
    });
    detalhe->AlteraRegistro(tabela);
    EXPECT_TRUE(abertoComPergunta);
    EXPECT_EQ(perguntas, 1);
    EXPECT_FALSE(detalhe->isVisible());
    EXPECT_EQ(descricaoNoBanco(1), QStringLiteral("Sem laco"));
}

TEST_P(DetalheTest, WithoutTheUpdateRightTheFormIsReadOnlyUntilANewRecord)
{
    ZANTO_REQUIRE_DB(base);
    // With these rights the form opens for an existing record with saving disabled, exit enabled
    // and the grid read-only.
    base->direitos(0, 1, 0);
    bool novo = true, grava = true, sair = false, gradeSomenteLeitura = false, grava1 = true, sair1 = false;
    int perguntas = 0;
    quandoModal<TF_DetailGrid5>([&](TF_DetailGrid5* f) {
        novo = f->B_Novo->isEnabled();
        grava = f->B_Grava->isEnabled();
        sair = f->B_Sair->isEnabled();
        grava1 = f->Grava1->isEnabled();
        sair1 = f->Sair1->isEnabled();
        gradeSomenteLeitura = f->findChild<TDBGrid*>()->readOnly();
        // Closing never asks, even with the dataset in edit state.
        quandoModal<QMessageBox>([&](QMessageBox* m) { ++perguntas; m->reject(); });
        QTest::keyClick(f, Qt::Key_Escape);
    });
    detalhe->AlteraRegistro(tabela);
    EXPECT_FALSE(novo);
    EXPECT_FALSE(grava);
    EXPECT_FALSE(grava1);
    EXPECT_TRUE(sair);
    EXPECT_TRUE(sair1);
    EXPECT_TRUE(gradeSomenteLeitura);
    EXPECT_FALSE(detalhe->isVisible());
    EXPECT_EQ(perguntas, 0);

    base->direitos(0, 0, 0);
    quandoModal<TF_DetailGrid5>([&](TF_DetailGrid5* f) {
        grava = f->B_Grava->isEnabled();
        gradeSomenteLeitura = f->findChild<TDBGrid*>()->readOnly();
        f->findChild<TDBEdit*>(QStringLiteral("DBEdit1"))->setFocus();
        QTest::keyClicks(f->findChild<TDBEdit*>(QStringLiteral("DBEdit1")), QStringLiteral("Quarta"));
        // The form only holds the description, so the key and the code of the new row are set on
        // the dataset directly before saving.
        tabela->fieldByName(QStringLiteral("id_camara")).setValue(4);
        tabela->fieldByName(QStringLiteral("codigo_camara")).setValue(40);
        QTest::mouseClick(f->B_Grava, Qt::LeftButton);
    });
    detalhe->NovoRegistro(tabela);
    EXPECT_TRUE(grava);
    EXPECT_FALSE(gradeSomenteLeitura);
    EXPECT_EQ(descricaoNoBanco(4), QStringLiteral("Quarta"));
}

// The first call passes false and is expected to delete with no question; the hook refuses the
// delete, so nothing may be removed from the table or the dataset and nothing may stay pending.
TEST_P(DetalheTest, DeleteRunsInOneTransaction)
{
    ZANTO_REQUIRE_DB(base);
    detalhe->OnCommit = [](bool exclusao) {
        if (exclusao) throw db::DbError(QStringLiteral("ORA-02292: registro filho encontrado"), db::DbError::Kind::ForeignKeyViolation);
    };
    int retorno = QMessageBox::Yes;
    EXPECT_THROW(detalhe->ExcluiRegistro(tabela, false, retorno), db::DbError);
    EXPECT_EQ(base->contar(QStringLiteral("zanto_mat.camara")), 3);
    EXPECT_EQ(tabela->recordCount(), 3);
    EXPECT_FALSE(tabela->updatesPending());

    detalhe->OnCommit = [](bool) {};
    QString pergunta;
    responderMensagem(QMessageBox::No, &pergunta);
    // With true the question is asked; answering No leaves all three rows.
    detalhe->ExcluiRegistro(tabela, true, retorno);
    EXPECT_EQ(pergunta, QStringLiteral("Deseja excluir registro?"));
    EXPECT_EQ(base->contar(QStringLiteral("zanto_mat.camara")), 3);

    // The current row's id is read before the delete so the check can show that exactly this row
    // is gone.
    const qint64 atual = tabela->fieldByName(QStringLiteral("id_camara")).asInteger();
    responderMensagem(QMessageBox::Yes);
    detalhe->ExcluiRegistro(tabela, true, retorno);
    EXPECT_EQ(base->contar(QStringLiteral("zanto_mat.camara")), 2);
    EXPECT_EQ(base->contar(QStringLiteral("zanto_mat.camara"), QStringLiteral("id_camara = %1").arg(atual)), 0);
}

TEST_P(DetalheTest, TitleClickOrdersAndReplacesOnlyTheOrdering)
{
    ZANTO_REQUIRE_DB(base);
    db::Query q(QStringLiteral("Data_Base"));
    q.sql() << QStringLiteral("select codigo_camara, descricao from zanto_mat.camara") << QStringLiteral("where codigo_camara > 10");
    q.open();
    grade->setDataSet(&q);
    // A click on column 1 appends two marker comment lines and an ORDER BY on the quoted uppercase
    // field name.
    detalhe->CliqueTitulo(grade, 1);
    EXPECT_EQ(q.sql(), (QStringList{QStringLiteral("select codigo_camara, descricao from zanto_mat.camara"),
                                    QStringLiteral("where codigo_camara > 10"), QStringLiteral("/* Clausula WHERE */"),
                                    QStringLiteral("/* Clausula ORDER BY */"), QStringLiteral("ORDER BY \"DESCRICAO\"")}));
    // A second click replaces only the ORDER BY line, so the list stays at 5 lines; codes above 10
    // leave 20 and 30, with 20 first.
    detalhe->CliqueTitulo(grade, 0);
    EXPECT_EQ(q.sql().size(), 5);
    EXPECT_EQ(q.sql().last(), QStringLiteral("ORDER BY \"CODIGO_CAMARA\""));
    ASSERT_EQ(q.recordCount(), 2);
    EXPECT_EQ(q.field(0).asInteger(), 20);
}

// Runs every test once per backend in ZANTO_BACKENDS.
INSTANTIATE_TEST_SUITE_P(Backends, DetalheTest, ZANTO_BACKENDS);

} // namespace
