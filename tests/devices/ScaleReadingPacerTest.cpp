// The pause before a scale reading is handled: a timer, never a nested wait; the newest reading
// of a pause wins and each reading is handed out at most once.
#include "devices/ScaleReadingPacer.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

using zanto::devices::ScaleReadingPacer;

namespace {

QStringList textos(const QSignalSpy& spy)
{
    QStringList r;
    for (const auto& args : spy)
        r << args.at(0).toString();
    return r;
}

TEST(ScaleReadingPacer, SemPausaEntregaNaHora)
{
    for (const int pausa : {0, -5}) {
        ScaleReadingPacer pacer;
        pacer.setPauseMs(pausa);
        EXPECT_EQ(pacer.pauseMs(), 0);
        QSignalSpy spy(&pacer, &ScaleReadingPacer::reading);
        pacer.push(QStringLiteral("a"));
        pacer.push(QStringLiteral("b"));
        EXPECT_EQ(textos(spy), QStringList({QStringLiteral("a"), QStringLiteral("b")}));
        EXPECT_FALSE(pacer.hasPending());
    }
}

// Readings during the pause replace the pending one; the pause is not restarted by them, so a
// scale sending faster than the pause still gets through; nothing goes out twice.
TEST(ScaleReadingPacer, LeituraNaPausaSubstituiAPendente)
{
    ScaleReadingPacer pacer;
    pacer.setPauseMs(50);
    QSignalSpy spy(&pacer, &ScaleReadingPacer::reading);
    pacer.push(QStringLiteral("a"));
    pacer.push(QStringLiteral("b"));
    pacer.push(QStringLiteral("c"));
    EXPECT_EQ(spy.count(), 0); // held, not handled inside push
    EXPECT_TRUE(pacer.hasPending());
    ASSERT_TRUE(spy.wait(5000));
    EXPECT_EQ(textos(spy), QStringList({QStringLiteral("c")}));
    QTest::qWait(150);
    EXPECT_EQ(spy.count(), 1);

    // The next reading starts a pause of its own.
    pacer.push(QStringLiteral("d"));
    EXPECT_EQ(spy.count(), 1);
    ASSERT_TRUE(spy.wait(5000));
    EXPECT_EQ(textos(spy), QStringList({QStringLiteral("c"), QStringLiteral("d")}));
}

TEST(ScaleReadingPacer, ClearDescartaAPendente)
{
    ScaleReadingPacer pacer;
    pacer.setPauseMs(30);
    QSignalSpy spy(&pacer, &ScaleReadingPacer::reading);
    pacer.push(QStringLiteral("a"));
    pacer.clear();
    EXPECT_FALSE(pacer.hasPending());
    QTest::qWait(120);
    EXPECT_EQ(spy.count(), 0);
    pacer.push(QStringLiteral("b")); // a fresh pause after a clear
    ASSERT_TRUE(spy.wait(5000));
    EXPECT_EQ(textos(spy), QStringList({QStringLiteral("b")}));
}

// A reading pushed while a reading is being handled (the handler lets it in) is handed out after
// the handler returns, never inside it; with a pause, after a pause of its own.
TEST(ScaleReadingPacer, NuncaAninhada)
{
    for (const int pausa : {0, 20}) {
        SCOPED_TRACE(pausa);
        ScaleReadingPacer pacer;
        pacer.setPauseMs(pausa);
        int profundidade = 0;
        int maiorProfundidade = 0;
        QStringList vistas;
        QObject::connect(&pacer, &ScaleReadingPacer::reading, [&](const QString& t) {
            ++profundidade;
            maiorProfundidade = std::max(maiorProfundidade, profundidade);
            vistas << t;
            if (t == u"a") {
                pacer.push(QStringLiteral("b"));
                pacer.push(QStringLiteral("c"));
            }
            --profundidade;
        });
        pacer.push(QStringLiteral("a"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return vistas.size() >= 2; }, 5000));
        QTest::qWait(60);
        EXPECT_EQ(vistas, QStringList({QStringLiteral("a"), QStringLiteral("c")}));
        EXPECT_EQ(maiorProfundidade, 1);
    }
}

} // namespace
