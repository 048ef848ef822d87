#pragma once
#include "db/Database.h"
#include "db/ModuleDatabaseName.h"
#include "db/Params.h"
#include "support/TestDb.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QTemporaryDir>
#include <QTcpServer>
#include <QTcpSocket>
#include <QVector>
#include <memory>

namespace zanto::test {

// A raw printer on the loopback: every job is one connection; the bytes of each, in order.
class LoopbackPrinter {
public:
    LoopbackPrinter() { m_server.listen(QHostAddress::LocalHost, 0); }
    QString port() const { return QStringLiteral("127.0.0.1:%1").arg(m_server.serverPort()); }
    // The jobs that arrived; connections wait in the listen backlog until taken here.
    QVector<QByteArray> jobs()
    {
        QVector<QByteArray> out;
        while (m_server.hasPendingConnections() || m_server.waitForNewConnection(200)) {
            std::unique_ptr<QTcpSocket> s(m_server.nextPendingConnection());
            if (!s) break;
            QByteArray data;
            for (;;) {
                data += s->readAll();
                if (s->state() != QAbstractSocket::ConnectedState) break;
                if (!s->waitForReadyRead(5000)) break;
            }
            data += s->readAll();
            out << data;
        }
        return out;
    }

private:
    QTcpServer m_server;
};

// A station printing labels: the demo plant on "Data_Base", the terminal "TESTE", company 1,
// and a temporary folder.
class EstacaoEtiquetas : public ::testing::TestWithParam<TestDb::Backend> {
protected:
    void SetUp() override
    {
        tdb = TestDb::createSeeded(GetParam());
        ZANTO_REQUIRE_DB(tdb);
        db = std::make_unique<db::Database>(QString(db::kDataBase));
        db->attach(tdb->connection());
        qputenv("ClientName", "TESTE");
        db->exec(QStringLiteral("BEGIN ZANTO.PKG_ZANTO.SET_EMPRESA(:empresa); END;"),
                 {db::Param(QStringLiteral("empresa"), db::FieldType::Float, 1.0)});
        ASSERT_TRUE(dir.isValid());
        // The work files go to the user's cache folder: a folder of this case's own, so that
        // cases running at once on both backends never see each other's files.
        cacheAntes = qgetenv("XDG_CACHE_HOME");
        qputenv("XDG_CACHE_HOME", dir.filePath(QStringLiteral("cache")).toUtf8());
    }
    void TearDown() override
    {
        qunsetenv("ClientName");
        if (cacheAntes.isNull()) qunsetenv("XDG_CACHE_HOME");
        else qputenv("XDG_CACHE_HOME", cacheAntes);
    }

    std::unique_ptr<TestDb> tdb;
    std::unique_ptr<db::Database> db;
    QTemporaryDir dir;
    QByteArray cacheAntes;
};

} // namespace zanto::test
