#include "labels/PrinterPort.h"
#include "labels/ZplTemplate.h"
#include "zanto-labelcap/LabelCapture.h"
#include "labels/ZplRenderer.h"

#include "erp/ReferenceDatabase.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zanto;
using tools::LabelCapture;
using labels::ZplRenderer;

namespace {

const QString kCarcaca = QStringLiteral("R0000000000123" "21");

QVector<labels::ColumnText> linha()
{
    return {{QStringLiteral("NOME_EMPRESA"), QStringLiteral("Frigorífico Modelo Ltda")}, {QStringLiteral("SIF"), QStringLiteral("1234")},
            {QStringLiteral("LOTE"), QStringLiteral("7")},           {QStringLiteral("SEQUENCIA"), QStringLiteral("42")},
            {QStringLiteral("BANDA"), QStringLiteral("B")},          {QStringLiteral("ORIGEM"), QStringLiteral("3")},
            {QStringLiteral("DESCRICAO_PECA"), QStringLiteral("DIANTEIRO")}, {QStringLiteral("PESO_LIQUIDO"), QStringLiteral("33.5")},
            {QStringLiteral("DATA_ABATE"), QStringLiteral("15/12/2026")}, {QStringLiteral("CODIGO_CARCACA"), kCarcaca}};
}

// What a bar-code reader finds in the image, one "TYPE:data" per symbol; empty without a reader.
QStringList ler(const QString& png)
{
    const QString zbar = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
    if (zbar.isEmpty()) return {};
    QProcess p;
    p.start(zbar, {QStringLiteral("-q"), QStringLiteral("--raw"), QStringLiteral("-Sdisable"), QStringLiteral("-Scode128.enable"), png});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Dark dots inside a rectangle of the image.
int escuros(const QImage& img, const QRect& r)
{
    int n = 0;
    const QRect c = r.intersected(img.rect());
    for (int y = c.top(); y <= c.bottom(); ++y)
        for (int x = c.left(); x <= c.right(); ++x)
            if (qGray(img.pixel(x, y)) < 128) ++n;
    return n;
}

class DemoLabelRender : public ::testing::TestWithParam<int> {};

// The demo hock label at each resolution: the bar code reads back as the carcass code, and the
// text lines are where the layout puts them (scaled by the resolution), with blank space between.
TEST_P(DemoLabelRender, TheBarCodeReadsBackAndTheTextIsInPlace)
{
    const int dpi = GetParam();
    if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty()) GTEST_SKIP() << "zbarimg (zbar-tools) is not installed";
    const QString zpl = labels::fillZplTemplate(erp::ReferenceDatabase::hockLabelTemplate(dpi), linha());
    ZplRenderer r(dpi);
    QList<QImage> imagens;
    QString erro;
    ASSERT_TRUE(r.render(zpl.toUtf8(), &imagens, &erro)) << qPrintable(erro);
    ASSERT_EQ(imagens.size(), 1);
    EXPECT_TRUE(r.ignored().isEmpty()) << qPrintable(r.ignored().join(QLatin1Char(' ')));
    const QImage& img = imagens.first();
    EXPECT_EQ(img.dotsPerMeterX(), int(dpi / 0.0254 + 0.5));
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("label.png"));
    ASSERT_TRUE(img.save(png));
    EXPECT_EQ(ler(png), QStringList{kCarcaca});
    // Positions of the 203 dpi layout, in halves of its dots for the other resolutions.
    const double k = dpi == 203 ? 1.0 : dpi == 300 ? 1.5 : 3.0;
    auto em = [k](int x, int y, int w, int h) { return QRect(int(x * k), int(y * k), int(w * k), int(h * k)); };
    EXPECT_GT(escuros(img, em(30, 30, 300, 36)), 0) << "company line";
    EXPECT_GT(escuros(img, em(30, 80, 200, 28)), 0) << "lot line";
    EXPECT_GT(escuros(img, em(30, 160, 150, 28)), 0) << "date line";
    EXPECT_EQ(escuros(img, em(30, 190, 300, 18)), 0) << "between the date and the bar code";
    EXPECT_EQ(escuros(img, em(0, 0, 28, 400)), 0) << "left margin";
    // The bars start at the field origin.
    EXPECT_GT(escuros(img, em(30, 210, 20, 80)), 0) << "bar code";
}

INSTANTIATE_TEST_SUITE_P(Resolutions, DemoLabelRender, ::testing::Values(203, 300, 600));

struct CasoDesenho {
    const char* nome;
    const char* zpl;
    const char* igual;   // draws exactly as this
};
void PrintTo(const CasoDesenho& c, std::ostream* os) { *os << c.nome; }

class RenderRules : public ::testing::TestWithParam<CasoDesenho> {};

// Rules of the ZPL the layouts use, each as a pair of labels that must draw the same.
TEST_P(RenderRules, DrawsAs)
{
    const CasoDesenho& c = GetParam();
    ZplRenderer r(203);
    QList<QImage> a, b;
    QString e;
    ASSERT_TRUE(r.render(QByteArray(c.zpl), &a, &e)) << qPrintable(e);
    ASSERT_TRUE(r.render(QByteArray(c.igual), &b, &e)) << qPrintable(e);
    ASSERT_EQ(a.size(), b.size());
    for (int i = 0; i < a.size(); ++i) EXPECT_TRUE(a[i] == b[i]) << "label " << i;
}

const CasoDesenho kRegras[] = {
    {"HexEscapesOfTheFieldHexIndicator", "^XA^FO10,10^A0N,30,30^FH^FDa_41b^FS^XZ", "^XA^FO10,10^A0N,30,30^FDaAb^FS^XZ"},
    {"AnotherHexIndicator", "^XA^FO10,10^A0N,30,30^FH#^FDa#41b_41^FS^XZ", "^XA^FO10,10^A0N,30,30^FDaAb_41^FS^XZ"},
    {"TheHexEscapeLastsOneField", "^XA^FO10,10^A0N,30,30^FH^FDx^FS^FO10,50^FDa_41^FS^XZ", "^XA^FO10,10^A0N,30,30^FDx^FS^FO10,50^FDa_41^FS^XZ"},
    {"LabelHomeMovesTheOrigins", "^XA^LH20,15^FO10,10^A0N,30,30^FDx^FS^GB100,50,2^FS^XZ", "^XA^FO30,25^A0N,30,30^FDx^FS^GB100,50,2^FS^XZ"},
    {"TheFontStaysForTheNextField", "^XA^FO10,10^A0N,40,40^FDa^FS^FO10,60^FDb^FS^XZ", "^XA^FO10,10^A0N,40,40^FDa^FS^FO10,60^A0N,40,40^FDb^FS^XZ"},
    {"TwoLabelsInOneJob", "^XA^FO10,10^FDa^FS^XZ^XA^FO10,10^FDb^FS^XZ", "^XA^FO10,10^FDa^FS^XZ^XA^FO10,10^FDb^FS^XZ"},
    {"BarsWithoutTheLineBelowAreShorter", "^XA^PW400^LL200^FO10,10^BY2^BCN,50,N^FDABC^FS^XZ", "^XA^PW400^LL200^FO10,10^BY2^BCN,50,N,N,N^FDABC^FS^XZ"},
};
INSTANTIATE_TEST_SUITE_P(Zpl, RenderRules, ::testing::ValuesIn(kRegras), [](const auto& i) { return std::string(i.param.nome); });

// A box is a frame of its thickness, or filled when the thickness reaches its size; ^PW/^LL
// give the label's size.
TEST(ZplRendererTest, BoxesAndLabelSize)
{
    ZplRenderer r(203);
    QList<QImage> a;
    QString e;
    ASSERT_TRUE(r.render("^XA^PW300^LL200^FO10,10^GB100,80,4^FS^FO150,10^GB50,50,50^FS^XZ", &a, &e)) << qPrintable(e);
    ASSERT_EQ(a.size(), 1);
    EXPECT_EQ(a[0].size(), QSize(300, 200));
    EXPECT_EQ(escuros(a[0], QRect(10, 10, 100, 4)), 400);
    EXPECT_EQ(escuros(a[0], QRect(20, 20, 80, 60)), 0);
    EXPECT_EQ(escuros(a[0], QRect(150, 10, 50, 50)), 2500);
    EXPECT_FALSE(r.render("just text", &a, &e));
    EXPECT_FALSE(e.isEmpty());
}

// The capture printer draws each job it stores: the label sent by the transport reads back.
TEST(LabelCaptureRender, EveryCapturedJobIsDrawn)
{
    if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty()) GTEST_SKIP() << "zbarimg (zbar-tools) is not installed";
    QTemporaryDir dir;
    LabelCapture cap(dir.path());
    cap.setRenderDpi(203);
    ASSERT_TRUE(cap.listen(QHostAddress::LocalHost, 0, nullptr));
    QList<LabelCapture::Job> jobs;
    QObject::connect(&cap, &LabelCapture::jobSaved, [&](const LabelCapture::Job& j) { jobs << j; });
    const QString zpl = labels::fillZplTemplate(erp::ReferenceDatabase::hockLabelTemplate(203), linha());
    // Sent from another thread's point of view is not needed: the listener runs on this loop
    // once the sender has written and closed.
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, cap.port());
    ASSERT_TRUE(s.waitForConnected(5000));
    s.write(zpl.toUtf8());
    ASSERT_TRUE(s.waitForBytesWritten(5000));
    s.disconnectFromHost();
    QDeadlineTimer t(30000);
    while (jobs.isEmpty() && !t.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(jobs.size(), 1);
    ASSERT_EQ(jobs[0].images.size(), 1) << qPrintable(jobs[0].renderError);
    EXPECT_EQ(jobs[0].images[0], dir.filePath(QStringLiteral("png/job-0001.png")));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("job-0001.zpl")});
    EXPECT_EQ(ler(jobs[0].images[0]), QStringList{kCarcaca});
}

} // namespace
