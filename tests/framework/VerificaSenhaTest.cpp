/*
 * Tests the password check dialog TF_VerificaSenha on each backend against a user created just for
 * the run with the password "segredo". The subclass used by most tests records the mismatch text
 * instead of showing a box, so the dialog can be driven with keys alone. The last test uses the
 * real dialog to see the box itself, parented to the dialog. Checks cover the initial focus,
 * letter case in both fields, wrong pairs that keep the dialog open, and the removal of the
 * verifying connection.
 */
#include "FrameworkTestSupport.h"
#include "framework/TF_VerificaSenha.h"
#include "framework/TSpeedButton.h"
#include "erp/ReferenceDatabase.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QSqlDatabase>
#include <QTest>
#include <QUuid>

using namespace zanto::framework;
using namespace zanto;
using zanto::test::BaseFramework;

namespace {

// The mismatch box is kept instead of shown.
class VerificaSemCaixa : public TF_VerificaSenha {
public:
    QStringList mensagens;

protected:
    // Replaces the box, so a mismatch returns at once and the tests can read the text.
    void mensagemErro(const QString& t) override { mensagens << t; }
};

class VerificaSenhaTest : public ::testing::TestWithParam<zanto::test::TestDb::Backend> {
protected:
    void SetUp() override
    {
        base = BaseFramework::criar(GetParam());
        if (!base) return;
        // Roles belong to the whole server: a name of its own per run.
        usuario = QStringLiteral("OP_") + QUuid::createUuid().toString(QUuid::Id128).left(10).toUpper();
        erp::UserRights direitos;
        direitos.companies = {};
        // Every test logs in with this user and the password "segredo".
        erp::ReferenceDatabase::addUser(base->db(), usuario, QStringLiteral("segredo"), direitos);
        dialogo = std::make_unique<VerificaSemCaixa>();
        // Opened once it is prepared, so each test starts with the dialog active.
        dialogo->open();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialogo.get()));
    }
    std::unique_ptr<BaseFramework> base;
    std::unique_ptr<VerificaSemCaixa> dialogo;
    QString usuario;
};

TEST_P(VerificaSenhaTest, OpensWithTheSessionUserAndTheFocusOnThePassword)
{
    ZANTO_REQUIRE_DB(base);
    EXPECT_EQ(dialogo->Usuario->text(), base->db().session().user);
    EXPECT_TRUE(dialogo->Senha->hasFocus());
    EXPECT_FALSE(dialogo->Conectou);
}

TEST_P(VerificaSenhaTest, AnotherUserWithAPasswordTypedInCapitals)
{
    ZANTO_REQUIRE_DB(base);
    dialogo->Usuario->setFocus();
    dialogo->Usuario->selectAll();
    // Typed in lowercase, the name shows in capitals, matching the stored user.
    QTest::keyClicks(dialogo->Usuario, usuario.toLower());
    EXPECT_EQ(dialogo->Usuario->text(), usuario);
    QTest::keyClick(dialogo->Usuario, Qt::Key_Return);
    ASSERT_TRUE(dialogo->Senha->hasFocus());
    QTest::keyClicks(dialogo->Senha, QStringLiteral("SeGrEdO"));
    // The password field lowers what is typed, so "SeGrEdO" becomes "segredo".
    EXPECT_EQ(dialogo->Senha->text(), QStringLiteral("segredo"));
    QTest::keyClick(dialogo->Senha, Qt::Key_Return);
    EXPECT_TRUE(dialogo->Conectou);
    EXPECT_TRUE(dialogo->mensagens.isEmpty());
    EXPECT_EQ(dialogo->result(), QDialog::Accepted);
    EXPECT_FALSE(dialogo->isVisible());
    // The verifying connection lives until the dialog goes; nothing of the pair is kept in it.
    const QStringList antes = QSqlDatabase::connectionNames();
    dialogo.reset();
    // Destroying the dialog removes exactly one named connection.
    EXPECT_EQ(QSqlDatabase::connectionNames().size(), antes.size() - 1);
}

TEST_P(VerificaSenhaTest, WrongPairsKeepTheDialogOpen)
{
    ZANTO_REQUIRE_DB(base);
    dialogo->Usuario->setText(usuario);
    struct {
        const char* senha;
        Qt::Key tecla;
    } casos[] = {{"errada", Qt::Key_Return}, {"", Qt::Key_Escape}, {"segredo'; --", Qt::Key_Return}};
    for (const auto& c : casos) {
        dialogo->mensagens.clear();
        dialogo->Senha->setFocus();
        dialogo->Senha->clear();
        QTest::keyClicks(dialogo->Senha, QString::fromUtf8(c.senha));
        QTest::keyClick(dialogo->Senha, c.tecla);
        EXPECT_FALSE(dialogo->Conectou) << c.senha;
        EXPECT_EQ(dialogo->mensagens, QStringList{QStringLiteral("Senha e usuário não combinam !")}) << c.senha;
        EXPECT_TRUE(dialogo->isVisible());
        EXPECT_TRUE(dialogo->Senha->hasFocus());
    }
    // "&Cancela" leaves without a connection.
    QTest::mouseClick(dialogo->SpeedButton1, Qt::LeftButton);
    EXPECT_EQ(dialogo->result(), QDialog::Rejected);
    EXPECT_FALSE(dialogo->Conectou);
}

// The mismatch box opens over the dialog without a loop of its own; closing it gives the
// password its focus back.
TEST_P(VerificaSenhaTest, TheMismatchBoxOpensOverTheDialog)
{
    ZANTO_REQUIRE_DB(base);
    // Closes the fixture's dialog so the real one is the only active window.
    dialogo->close();
    TF_VerificaSenha real;
    real.open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&real));
    real.Usuario->setText(usuario);
    QTest::keyClicks(real.Senha, QStringLiteral("errada"));
    QTest::keyClick(real.Senha, Qt::Key_Return); // returns with the box open
    auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(caixa, nullptr);
    // The box is parented to the dialog, so it opens over it.
    EXPECT_EQ(caixa->parentWidget(), &real);
    EXPECT_EQ(caixa->text(), QStringLiteral("Senha e usuário não combinam !"));
    EXPECT_FALSE(real.Conectou);
    QTest::mouseClick(caixa->button(QMessageBox::Ok), Qt::LeftButton);
    // After the box closes, the dialog is active again and the password has the focus back.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&real));
    EXPECT_TRUE(real.Senha->hasFocus());
    EXPECT_TRUE(real.isVisible());
}

INSTANTIATE_TEST_SUITE_P(Backends, VerificaSenhaTest, ZANTO_BACKENDS);

} // namespace
