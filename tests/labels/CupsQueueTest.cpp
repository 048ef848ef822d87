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
