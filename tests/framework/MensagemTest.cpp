#include "FrameworkTestSupport.h"
#include "framework/NotificadorCaixaMensagem.h"
#include "framework/SomErro.h"
#include "framework/TF_ImpressaoEtiquetasMensagem.h"
#include "framework/TF_MensagemPadrao.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace zanto::framework;
using zanto::test::quandoModal;

namespace {

struct Som {
    Som() { SomErro::setObservador([this](SomErro::Tipo t, const QString&) { tipos << t; }); }
    ~Som() { SomErro::setObservador(nullptr); }
    QList<SomErro::Tipo> tipos;
};

// A minimal valid wave file: RIFF header, 8-bit mono, a few samples.
void escreverWave(const QString& caminho)
{
    QByteArray d;
    auto le32 = [&d](quint32 v) { for (int i = 0; i < 4; ++i) d.append(char((v >> (8 * i)) & 0xff)); };
    auto le16 = [&d](quint16 v) { d.append(char(v & 0xff)); d.append(char(v >> 8)); };
    const QByteArray amostras(64, char(0x80));
    d.append("RIFF");
    le32(36 + amostras.size());
    d.append("WAVEfmt ");
    le32(16);
    le16(1);
    le16(1);
    le32(8000);
    le32(8000);
    le16(1);
    le16(8);
    d.append("data");
    le32(amostras.size());
    d.append(amostras);
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(d);
}

// A sound folder of the case's own; the one before is given back at the end.
struct PastaSons {
    QTemporaryDir pasta;
    QString anterior = SomErro::pasta();
    PastaSons() { SomErro::setPasta(pasta.path()); }
    ~PastaSons() { SomErro::setPasta(anterior); }
};

struct CasoSom {
    const char* nome;
    bool flag;
    const char* arquivo;   // "wave", "quebrado" or "" (missing)
    QList<SomErro::Tipo> esperado;
};

class MensagemPadraoTest : public ::testing::TestWithParam<CasoSom> {};

TEST_P(MensagemPadraoTest, ShowsTrimmedTextWithTheRightSound)
{
    const CasoSom c = GetParam();
    const PastaSons pasta;
    if (QByteArray(c.arquivo) == "wave") escreverWave(SomErro::arquivoErro());
    if (QByteArray(c.arquivo) == "quebrado") {
        QFile f(SomErro::arquivoErro());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("isto nao e som");
    }
    Som som;
    QString mostrado;
    int tamanho = 0;
    bool somenteOk = false;
    quandoModal<TF_MensagemPadrao>([&](TF_MensagemPadrao* m) {
        mostrado = m->lblMsg->text();
        tamanho = m->lblMsg->font().pointSize();
        somenteOk = m->btnOk->isVisible() && !m->btnSim->isVisible() && !m->btnNao->isVisible();
        QTest::keyClick(m, Qt::Key_Return);   // the default button
    });
    mensagemPadrao(QStringLiteral("\n\n  Etiqueta não encontrada!\r\n \t"), 27, c.flag);
    EXPECT_EQ(mostrado, QStringLiteral("Etiqueta não encontrada!"));
    EXPECT_EQ(tamanho, 27);
    EXPECT_TRUE(somenteOk);
    EXPECT_EQ(som.tipos, c.esperado);
}

// A window's messages open one at a time with open(): each shows once the one before is closed,
// in the order they came, and the queue says when the last is gone.
TEST(FilaMensagensTest, OneAtATimeInOrderThenEmpty)
{
    QWidget janela;
    janela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
    FilaMensagens fila(&janela);
    int vazia = 0;
    QObject::connect(&fila, &FilaMensagens::vazia, [&vazia] { ++vazia; });
    EXPECT_FALSE(fila.pendente());
    fila.mostrar(QStringLiteral("primeira"), 27, false);
    fila.mostrar(QStringLiteral("segunda"), 16, false);
    ASSERT_TRUE(fila.pendente());
    QStringList vistas;
    QList<int> tamanhos;
    for (int i = 0; i < 2; ++i) {
        QPointer<TF_MensagemPadrao> m = fila.aberta();
        ASSERT_TRUE(m);
        EXPECT_TRUE(m->isVisible());
        EXPECT_EQ(m->windowModality(), Qt::WindowModal);
        EXPECT_EQ(m->parentWidget(), &janela);
        // Only the one shown is open.
        int abertas = 0;
        for (auto* w : janela.findChildren<TF_MensagemPadrao*>())
            if (w->isVisible()) ++abertas;
        EXPECT_EQ(abertas, 1);
        EXPECT_EQ(vazia, 0);
        vistas << m->lblMsg->text();
        tamanhos << m->lblMsg->font().pointSize();
        m->btnOk->click();
    }
    EXPECT_EQ(vistas, (QStringList{QStringLiteral("primeira"), QStringLiteral("segunda")}));
    EXPECT_EQ(tamanhos, (QList<int>{27, 16}));
    EXPECT_EQ(vazia, 1);
    EXPECT_FALSE(fila.pendente());
    EXPECT_EQ(fila.aberta(), nullptr);
}

// Without a folder of the station's own, the sounds come from the user's folder when it exists,
// else from the one installed beside the program (<prefix>/share/zanto/sons for <prefix>/bin).
TEST(SomErroPasta, TheUsersFolderThenTheInstalledOne)
{
    QTemporaryDir raiz;
    const QString programa = raiz.filePath(QStringLiteral("usr/bin"));
    const QString instalada = raiz.filePath(QStringLiteral("usr/share/zanto/sons"));
    const QString usuario = raiz.filePath(QStringLiteral("home/sons"));
    ASSERT_TRUE(QDir().mkpath(programa));
    EXPECT_EQ(SomErro::pastaPadrao(programa, usuario), usuario) << "neither";
    ASSERT_TRUE(QDir().mkpath(instalada));
    EXPECT_EQ(SomErro::pastaPadrao(programa, usuario), instalada) << "installed only";
    ASSERT_TRUE(QDir().mkpath(usuario));
    EXPECT_EQ(SomErro::pastaPadrao(programa, usuario), usuario) << "both";
}

// The client run from the build finds the sounds the build writes, as the installed one does.
TEST(SomErroPasta, TheBuildsOwnClientFindsItsSounds)
{
    const QString pasta = SomErro::pastaPadrao(QStringLiteral(ZANTO_BIN_DIR), QStringLiteral("/nonexistent/zanto/sons"));
    for (const char* som : {"Erro.wav", "Ok.wav", "chimes.wav"})
        EXPECT_TRUE(SomErro::pareceWave(pasta + QLatin1Char('/') + QLatin1String(som))) << pasta.toStdString() << '/' << som;
}

INSTANTIATE_TEST_SUITE_P(Sons, MensagemPadraoTest,
                         ::testing::Values(CasoSom{"SilentWhenNotAsked", false, "wave", {}},
                                           CasoSom{"WaveFilePlays", true, "wave", {SomErro::Tipo::Arquivo}},
                                           CasoSom{"MissingFileBeeps", true, "", {SomErro::Tipo::Bipe}},
                                           CasoSom{"BrokenFileBeeps", true, "quebrado", {SomErro::Tipo::Bipe}}),
                         [](const auto& i) { return std::string(i.param.nome); });

struct CasoTipo {
    const char* nome;
    zanto::module::MessageKind tipo;
    bool som;
    QStringList tocados;   // the files played
    bool verde;            // a green panel with the OK mark, white letters
};

class MensagemTipoTest : public ::testing::TestWithParam<CasoTipo> {};

// The kind the caller gives decides the look and the sound: a refusal keeps the red letters on
// the plain panel and the error sound; a success gets a green panel, white letters, the OK mark
// and the station's OK sound. Same box, same size, same font either way.
TEST_P(MensagemTipoTest, TheKindGivesTheLookAndTheSound)
{
    const CasoTipo c = GetParam();
    const PastaSons pasta;
    escreverWave(SomErro::arquivoErro());
    escreverWave(SomErro::arquivoOk());
    // The files played, by name.
    struct Tocados {
        QStringList nomes;
        Tocados() { SomErro::setObservador([this](SomErro::Tipo, const QString& arquivo) { nomes << QFileInfo(arquivo).fileName(); }); }
        ~Tocados() { SomErro::setObservador(nullptr); }
    } tocados;
    QWidget janela;
    janela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
    QPointer<TF_MensagemPadrao> m = abrirMensagemPadrao(&janela, QStringLiteral("Etiqueta Gerada com Sucesso!"), 27, c.som, {}, c.tipo);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m));
    EXPECT_EQ(m->kind(), c.tipo);
    EXPECT_EQ(tocados.nomes, c.tocados);
    EXPECT_EQ(m->lblMsg->font().pointSize(), 27);
    EXPECT_EQ(m->imgSucesso->isVisible(), c.verde);
    // The panel's own colour, just inside its bevel, and the letters' colour.
    const QColor fundo = m->pnlMsg->grab().toImage().pixelColor(6, 6);
    EXPECT_EQ(fundo.green() > fundo.red() + 60, c.verde) << qPrintable(fundo.name());
    EXPECT_EQ(m->lblMsg->palette().color(QPalette::WindowText), c.verde ? QColor(Qt::white) : QColor(Qt::red));
    const QSize tamanho = m->size();
    m->btnOk->click();
    // A silent refusal of the same text for comparison: the box keeps its size.
    QPointer<TF_MensagemPadrao> recusa = abrirMensagemPadrao(&janela, QStringLiteral("Etiqueta Gerada com Sucesso!"), 27, false);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(recusa));
    EXPECT_EQ(recusa->size(), tamanho);
    recusa->btnOk->click();
}

INSTANTIATE_TEST_SUITE_P(Tipos, MensagemTipoTest,
                         ::testing::Values(CasoTipo{"ErrorIsRedWithTheErrorSound", zanto::module::MessageKind::Error, true,
                                                    {QStringLiteral("Erro.wav")}, false},
                                           CasoTipo{"SuccessIsGreenWithTheOkSound", zanto::module::MessageKind::Success, true,
                                                    {QStringLiteral("Ok.wav")}, true},
                                           CasoTipo{"SuccessWithoutSoundIsSilent", zanto::module::MessageKind::Success, false, {}, true}),
                         [](const auto& i) { return std::string(i.param.nome); });

struct CasoEtiqueta {
    const char* nome;
    int botao;   // 0 Sim, 1 OK, 2 Não, 3 Esc
    int resultado;
    int modal;
};

class EtiquetasMensagemTest : public ::testing::TestWithParam<CasoEtiqueta> {};

TEST_P(EtiquetasMensagemTest, ChoiceGoesToResultado)
{
    const CasoEtiqueta c = GetParam();
    Som som;
    TF_ImpressaoEtiquetasMensagem m;
    m.Panel1->setText(QStringLiteral("Número de Etiqueta inexistente!"));
    // Like the reversal screen: "&Não" hidden, Esc still answers it.
    m.SpeedButton3->hide();
    m.open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m));
    QPushButton* botoes[] = {m.SpeedButton2, m.SpeedButton1, m.SpeedButton3};
    if (c.botao == 3) QTest::keyClick(&m, Qt::Key_Escape);
    else botoes[c.botao]->click();
    EXPECT_EQ(m.resultado, c.resultado);
    EXPECT_EQ(m.result(), c.modal);
    EXPECT_FALSE(m.isVisible());
    EXPECT_EQ(som.tipos.size(), 1);   // the error sound on showing
}

INSTANTIATE_TEST_SUITE_P(Botoes, EtiquetasMensagemTest,
                         ::testing::Values(CasoEtiqueta{"Sim", 0, 6, QDialog::Accepted}, CasoEtiqueta{"OK", 1, 1, QDialog::Accepted},
                                           CasoEtiqueta{"EscIsNao", 3, 7, QDialog::Rejected}),
                         [](const auto& i) { return std::string(i.param.nome); });

} // namespace

// A device warning comes from inside a link's drop handling: it returns at once, with the box
// open and modal, and the box goes when it is closed.
TEST(NotificadorCaixaMensagemTest, ReturnsAtOnceAndOpensTheWarningNext)
{
    NotificadorCaixaMensagem notificador;
    notificador.advertencia(QStringLiteral("Porta COM4 indisponível"), QStringLiteral("Advertência"));
    // It returns before the box opens: the box comes once the event in hand is done, in front of
    // the window that is on top then.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    QMessageBox* caixa = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&caixa] { return (caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) != nullptr; },
                                zanto::test::kModalDeadlineMs));
    EXPECT_EQ(caixa->text(), QStringLiteral("Porta COM4 indisponível"));
    EXPECT_EQ(caixa->windowTitle(), QStringLiteral("Advertência"));
    EXPECT_EQ(caixa->icon(), QMessageBox::Warning);
    QPointer<QMessageBox> viva(caixa);
    caixa->button(QMessageBox::Ok)->click();
    EXPECT_TRUE(QTest::qWaitFor([&viva] { return viva.isNull(); }, zanto::test::kModalDeadlineMs));
}
