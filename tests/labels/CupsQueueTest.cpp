#include "labels/LabelError.h"
#include "labels/PrinterPort.h"
#include "support/CupsQueueFixture.h"

#include <gtest/gtest.h>

using namespace zanto::labels;

namespace {

// A raw queue named with "Generic": GENERIC jobs go to the first such destination.
class CupsQueueTest : public zanto::test::CupsQueueFixture {
protected:
    CupsQueueTest() : CupsQueueFixture(QStringLiteral("Generic_Zanto")) {}
};

// GENERIC (any case) is one raw job: the bytes reach the printer as they were sent, in UTF-8,
// without a line break added; a queue that refuses jobs is reported like any other failure.
TEST_F(CupsQueueTest, GenericJobsArriveUnchangedAndARefusalIsReported)
{
    const QString etiqueta = QStringLiteral("^XA^CI28\r\n^FO10,10^A0N,30,30^FH^FDAçougue _5E ~ 100%^FS\n^XZ");
    enviarImpressora(etiqueta, QStringLiteral("generic"));
    EXPECT_EQ(proximoJob(), etiqueta.toUtf8());

    ASSERT_TRUE(lpadmin({QStringLiteral("-p"), m_fila, QStringLiteral("-o"), QStringLiteral("printer-is-accepting-jobs=false")}));
    try {
        enviarImpressora(etiqueta, QStringLiteral("GENERIC"));
        ADD_FAILURE() << "a refused job was not reported";
    } catch (const LabelError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Problemas ao abrir conexão com a porta GENERIC da impressora !"));
        EXPECT_FALSE(e.detail().isEmpty());
    }
}

} // namespace

namespace {

// The station's default queue: TSPRN prints through it as text.
class DefaultQueueTest : public zanto::test::CupsQueueFixture {
protected:
    DefaultQueueTest() : CupsQueueFixture(QStringLiteral("Zanto_Texto")) {}
    void SetUp() override
    {
        CupsQueueFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(lpadmin({QStringLiteral("-d"), m_fila}));
    }
};

// TSPRN (exactly) is text on the default queue: a template label as one job in UTF-8 with its
// line break, field-list lines as one job in Windows-1252 when the port closes; a queue that
// refuses jobs is reported with the port's message.
TEST_F(DefaultQueueTest, TsprnPrintsThroughTheDefaultQueue)
{
    const QString etiqueta = QStringLiteral("^XA^FO10,10^FDAçougue 12,5 kg^FS^XZ");
    enviarImpressora(etiqueta, QStringLiteral("TSPRN"));
    EXPECT_EQ(proximoJob(), etiqueta.toUtf8() + "\r\n");

    PortaTexto porta(QStringLiteral("TSPRN"));
    porta.escreverLinha(QStringLiteral("Q0700042A"));
    porta.escreverLinha(QStringLiteral("DIANTEIRO € 33,5"));
    porta.fechar();
    EXPECT_EQ(proximoJob(), QByteArray("Q0700042A\r\nDIANTEIRO \x80 33,5\r\n"));

    ASSERT_TRUE(lpadmin({QStringLiteral("-p"), m_fila, QStringLiteral("-o"), QStringLiteral("printer-is-accepting-jobs=false")}));
    try {
        enviarImpressora(etiqueta, QStringLiteral("TSPRN"));
        ADD_FAILURE() << "a refused job was not reported";
    } catch (const LabelError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Problemas ao abrir conexão com a porta TSPRN da impressora !"));
    }
}

} // namespace
