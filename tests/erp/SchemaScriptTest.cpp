// The reference schema loaded for real on both backends, plus the statement
// adaptation on small scripts.
#include "erp/SchemaScript.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUrl>
#include <QUuid>

#include <memory>
#include <stdexcept>

using zanto::erp::SchemaBackend;

namespace {

// Lowercase label used in test names and failure messages; any value other than Sqlite prints as
// postgres.
QString backendName(SchemaBackend b)
{
    return b == SchemaBackend::Sqlite ? QStringLiteral("sqlite") : QStringLiteral("postgres");
}

// --- adaptation of small scripts ------------------------------------------

struct AdaptCase {
    // Becomes the instantiated test's name through the generator below, so it must be a valid
    // identifier unique among the cases.
    const char* name;
    // One or more statements, each ending in ';', read as UTF-8.
    const char* script;
    SchemaBackend backend;
    // Statements are listed without their ';', in script order; an empty list means the script
    // adds nothing after the prelude.
    QStringList expected;  // after the backend's fixed prelude
};

class SchemaAdaptation : public ::testing::TestWithParam<AdaptCase> {};

TEST_P(SchemaAdaptation, RewritesStatements)
{
    const AdaptCase& c = GetParam();
    // Adapting an empty script returns only the prelude, so its length tells how many leading
    // statements to skip and the cases do not depend on the prelude's content.
    const qsizetype prelude = zanto::erp::adaptSchemaScript(QString(), c.backend).size();
    const QStringList out = zanto::erp::adaptSchemaScript(QString::fromUtf8(c.script), c.backend);
    // On mismatch every statement produced after the prelude is printed on one line, separated by
    // " | ".
    EXPECT_EQ(out.mid(prelude), c.expected) << "got: " << out.mid(prelude).join(QStringLiteral(" | ")).toStdString();
}

// Worked example: START WITH 100 INCREMENT BY 10 is stored as 90 with increment 10, so the first
// bump gives 100. No START gives 0, whatever the increment, and names are lowercased, so SQ_Caixa
// becomes sq_caixa. On SQLite an index must live in its table's database, so the schema moves onto
// the index name. Foreign keys give nothing, and dual moves to main. Comments are dropped even
// when they hold ';', and a ';' inside a literal does not end the statement.
INSTANTIATE_TEST_SUITE_P(
    Cases, SchemaAdaptation,
    ::testing::Values(
        AdaptCase{"IndexMovesIntoSchemaOnSqlite",
                  "CREATE UNIQUE INDEX uk_x ON zanto_pec.t_x (a, b);\n"
                  "create index ix_y on zanto_mat.t_y (c);\n",
                  SchemaBackend::Sqlite,
                  {"CREATE UNIQUE INDEX zanto_pec.uk_x ON t_x (a, b)", "CREATE INDEX zanto_mat.ix_y ON t_y (c)"}},
        AdaptCase{"IndexKeptOnPostgres", "CREATE INDEX ix_y ON zanto_mat.t_y (c);\n", SchemaBackend::Postgres,
                  {"CREATE INDEX ix_y ON zanto_mat.t_y (c)"}},
        AdaptCase{"SequenceRowHoldsStartMinusIncrement",
                  "CREATE SEQUENCE zanto_pcp.SQ_Caixa START WITH 100 INCREMENT BY 10;\n"
                  "CREATE SEQUENCE zanto.sq_plain;\n"
                  "CREATE SEQUENCE zanto.sq_down INCREMENT BY -1;\n",
                  SchemaBackend::Sqlite,
                  {"INSERT INTO main.zanto_sequence (name, value, increment) VALUES ('zanto_pcp.sq_caixa', 90, 10)",
                   "INSERT INTO main.zanto_sequence (name, value, increment) VALUES ('zanto.sq_plain', 0, 1)",
                   "INSERT INTO main.zanto_sequence (name, value, increment) VALUES ('zanto.sq_down', 0, -1)"}},
        AdaptCase{"ForeignKeySkippedOnSqlite",
                  "ALTER TABLE zanto.a ADD CONSTRAINT fk_a FOREIGN KEY (x)\n  REFERENCES zanto.b (x);\n",
                  SchemaBackend::Sqlite, {}},
        AdaptCase{"ForeignKeyKeptOnPostgres",
                  "ALTER TABLE zanto.a ADD CONSTRAINT fk_a FOREIGN KEY (x) REFERENCES zanto.b (x);\n",
                  SchemaBackend::Postgres,
                  {"ALTER TABLE zanto.a ADD CONSTRAINT fk_a FOREIGN KEY (x) REFERENCES zanto.b (x)"}},
        AdaptCase{"BlobBecomesByteaOutsideLiterals",
                  "CREATE TABLE zanto.t (b BLOB, blobby INTEGER, c VARCHAR(9) DEFAULT 'BLOB');\n",
                  SchemaBackend::Postgres,
                  {"CREATE TABLE zanto.t (b BYTEA, blobby INTEGER, c VARCHAR(9) DEFAULT 'BLOB')"}},
        AdaptCase{"DualGoesToMainOnSqlite",
                  "CREATE TABLE zanto.dual (dummy VARCHAR(1));\nINSERT INTO zanto.dual VALUES ('X');\n",
                  SchemaBackend::Sqlite,
                  {"CREATE TABLE main.dual (dummy VARCHAR(1))", "INSERT INTO main.dual VALUES ('X')"}},
        AdaptCase{"DualGetsPublicViewOnPostgres", "CREATE TABLE zanto.dual (dummy VARCHAR(1));\n",
                  SchemaBackend::Postgres,
                  {"CREATE TABLE zanto.dual (dummy VARCHAR(1))",
                   "CREATE VIEW public.dual AS SELECT dummy FROM zanto.dual"}},
        AdaptCase{"CommentsAndLiteralsDoNotSplit",
                  "-- a note ending in ;\n"
                  "CREATE TABLE zanto.t ( -- trailing note;\n"
                  "  a VARCHAR(9) DEFAULT 'x;--y'\n"
                  ");\n",
                  SchemaBackend::Sqlite, {"CREATE TABLE zanto.t ( \n  a VARCHAR(9) DEFAULT 'x;--y'\n)"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SchemaAdaptationErrors, RefusesWhatTheLoaderCannotPlace)
{
    // Each entry is a whole script of one statement; the last has no closing ';', so trailing
    // unterminated text must raise an error rather than be dropped.
    const char* bad[] = {
        "CREATE TABLE t (a INTEGER);\n",                        // no schema: would land in main
        "CREATE TABLE zanto_xyz.t (a INTEGER);\n",              // unknown schema
        "CREATE INDEX ix ON t (a);\n",                          // index on an unqualified table
        "CREATE SEQUENCE sq_x;\n",                              // sequence without schema
        "CREATE SEQUENCE zanto.sq_x INCREMENT BY 0;\n",         // never advances
        "CREATE TABLE zanto.t (a INTEGER)\n",                   // no closing ';'
    };
    for (const char* script : bad) {
        // Every script is tried on both backends, and each failure names the script and the
        // backend.
        for (SchemaBackend b : {SchemaBackend::Sqlite, SchemaBackend::Postgres})
            EXPECT_THROW(zanto::erp::adaptSchemaScript(QString::fromUtf8(script), b), std::runtime_error)
                << script << " on " << backendName(b).toStdString();
    }
}

// --- the real schema on a real database -----------------------------------

// A database with the schema loaded: SQLite files in a temp folder, or a
// fresh PostgreSQL database dropped afterwards.
class LoadedSchema {
public:
    // The main connection is closed before dropping, so the drop does not wait on it; FORCE ends
    // any other session still using the database. The temp folder is removed after this body, when
    // dir_ is destroyed.
    ~LoadedSchema()
    {
        {
            // The handle is a temporary, gone before removeDatabase, which in Qt needs every copy
            // of the connection destroyed first.
            QSqlDatabase::database(conn_, false).close();
        }
        QSqlDatabase::removeDatabase(conn_);
        // pgName_ is set only once CREATE DATABASE succeeded, so SQLite runs and failed creations
        // have nothing to drop.
        if (!pgName_.isEmpty()) {
            {
                // Kept in its own block so this copy is destroyed before
                // removeDatabase(adminConn_).
                QSqlDatabase admin = QSqlDatabase::database(adminConn_, false);
                QSqlQuery q(admin);
                q.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(pgName_));
                admin.close();
            }
            QSqlDatabase::removeDatabase(adminConn_);
        }
    }

    // Empty on success, else why it could not open.
    QString openSqlite()
    {
        // Returns an empty string on success; the main file is main.db, and each schema gets its
        // own file.
        if (!dir_.isValid())
            return QStringLiteral("no temp dir");
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conn_);
        db.setDatabaseName(QDir(dir_.path()).filePath(QStringLiteral("main.db")));
        if (!db.open())
            return db.lastError().text();
        for (const QString& s : zanto::erp::schemaNames()) {
            QSqlQuery q(db);
            const QString file = QDir(dir_.path()).filePath(s + QStringLiteral(".db"));
            // Attaching each file under the schema's name lets names such as zanto_pec.t resolve
            // to that schema's file.
            if (!q.exec(QStringLiteral("ATTACH DATABASE '%1' AS %2").arg(file, s)))
                return q.lastError().text();
        }
        return {};
    }

    // Returns an empty string on success. It creates a database with a random name through an
    // admin connection, then points the main connection at it.
    QString openPostgres(const QString& url)
    {
        const QUrl u(url);
        if (!u.isValid() || u.host().isEmpty())
            return QStringLiteral("bad ZANTO_TEST_PG_URL");
        auto configure = [&](QSqlDatabase& db, const QString& name) {
            db.setHostName(u.host());
            // A URL without a port connects to 5432.
            db.setPort(u.port(5432));
            db.setUserName(u.userName());
            db.setPassword(u.password());
            db.setDatabaseName(name);
        };
        QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), adminConn_);
        // The path minus its leading '/' names the admin database: "/admin" gives admin, and an
        // empty path gives postgres.
        configure(admin, u.path().mid(1).isEmpty() ? QStringLiteral("postgres") : u.path().mid(1));
        if (!admin.open())
            return admin.lastError().text();
        // Id128 gives hex digits without braces or dashes, so the name needs no quoting; 12 of
        // them keep parallel runs apart.
        const QString name = QStringLiteral("zanto_schema_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
        QSqlQuery q(admin);
        if (!q.exec(QStringLiteral("CREATE DATABASE %1").arg(name)))
            return q.lastError().text();
        // Recorded before the main connection opens, so the destructor drops the database even if
        // that open fails.
        pgName_ = name;
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), conn_);
        configure(db, name);
        if (!db.open())
            return db.lastError().text();
        return {};
    }

    // Returns the connection opened by openSqlite or openPostgres without trying to open it again.
    QSqlDatabase db() const { return QSqlDatabase::database(conn_, false); }

    // Runs every statement; returns the failures.
    QStringList load(SchemaBackend backend)
    {
        QStringList failures;
        // Keeps going after a failure, so one run reports every failing statement, each with the
        // first 120 characters of its text.
        for (const QString& stmt : zanto::erp::schemaStatements(backend)) {
            QSqlQuery q(db());
            if (!q.exec(stmt))
                failures << (q.lastError().text() + QStringLiteral(" <- ") + stmt.left(120));
        }
        return failures;
    }

private:
    static QString uniqueName(const char* prefix)
    {
        // One counter is shared by every instance, so each fixture gets connection names not yet
        // registered with Qt.
        static int n = 0;
        return QStringLiteral("%1_%2").arg(QLatin1String(prefix)).arg(++n);
    }
    // Created with the object; the folder and its .db files are deleted when it is destroyed.
    QTemporaryDir dir_;
    // Members are set in declaration order, so the first instance gets schema_test_1 and
    // schema_admin_2.
    QString conn_ = uniqueName("schema_test");
    QString adminConn_ = uniqueName("schema_admin");
    QString pgName_;
};

// Each test gets a freshly loaded schema, so inserts and sequence reads cannot leak between tests.
class SchemaOnBackend : public ::testing::TestWithParam<SchemaBackend> {
protected:
    void SetUp() override
    {
        schema_ = std::make_unique<LoadedSchema>();
        QString error;
        if (GetParam() == SchemaBackend::Sqlite) {
            error = schema_->openSqlite();
        } else {
            const QString url = qEnvironmentVariable("ZANTO_TEST_PG_URL");
            const bool required = qEnvironmentVariable("ZANTO_TEST_REQUIRE_PG") == QLatin1String("1");
            // Without a URL the Postgres run is skipped, unless ZANTO_TEST_REQUIRE_PG is "1"; then
            // FAIL() returns from SetUp before the skip.
            if (url.isEmpty()) {
                if (required)
                    FAIL() << "ZANTO_TEST_REQUIRE_PG=1 but ZANTO_TEST_PG_URL is not set";
                GTEST_SKIP() << "ZANTO_TEST_PG_URL not set";
            }
            error = schema_->openPostgres(url);
        }
        // A fatal failure in SetUp keeps the test body from running on a connection that did not
        // open or a schema that did not load.
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        const QStringList failures = schema_->load(GetParam());
        ASSERT_TRUE(failures.isEmpty()) << failures.join(QLatin1Char('\n')).toStdString();
    }

    bool exec(const QString& sql, QString* error = nullptr)
    {
        QSqlQuery q(schema_->db());
        const bool ok = q.exec(sql);
        // The error text is written only when a pointer is given and the statement failed.
        if (!ok && error)
            *error = q.lastError().text();
        return ok;
    }

    QVariant scalar(const QString& sql)
    {
        QSqlQuery q(schema_->db());
        // A failed query or an empty result records a nonfatal failure and returns a null
        // QVariant, so the caller's loop goes on.
        if (!q.exec(sql) || !q.next()) {
            ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
            return {};
        }
        return q.value(0);
    }

    // Leading column of each index of schema.table.
    QStringList indexLeadingColumns(const QString& schema, const QString& table)
    {
        QStringList cols;
        QSqlQuery q(schema_->db());
        if (GetParam() == SchemaBackend::Sqlite) {
            QStringList names;
            // Names are gathered first so each index_info runs on its own query.
            q.exec(QStringLiteral("PRAGMA %1.index_list('%2')").arg(schema, table));
            while (q.next())
                names << q.value(QStringLiteral("name")).toString();
            for (const QString& n : names) {
                QSqlQuery info(schema_->db());
                info.exec(QStringLiteral("PRAGMA %1.index_info('%2')").arg(schema, n));
                if (info.next())
                    cols << info.value(QStringLiteral("name")).toString();
            }
        } else {
            q.prepare(QStringLiteral("SELECT indexdef FROM pg_indexes WHERE schemaname = ? AND tablename = ?"));
            q.addBindValue(schema);
            q.addBindValue(table);
            q.exec();
            static const QRegularExpression first(QStringLiteral("\\((\\w+)"));
            while (q.next())
                cols << first.match(q.value(0).toString()).captured(1);
        }
        return cols;
    }

    std::unique_ptr<LoadedSchema> schema_;
};

TEST_P(SchemaOnBackend, DualAnswersOneRowUnqualified)
{
    QSqlQuery q(schema_->db());
    // Unqualified dual must resolve on both backends: to main.dual on SQLite and to the public
    // view on PostgreSQL.
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT dummy FROM dual"))) << q.lastError().text().toStdString();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("X"));
    EXPECT_FALSE(q.next());
}

TEST_P(SchemaOnBackend, SequencesStartAtOne)
{
    for (const char* name : {"zanto_pec.sq_historico_anomalia", "zanto_pcp.sq_numero_caixa",
                             "zanto_pec.sq_hist_abertura_camara_item", "zanto_pcp.sq_quarteio"}) {
        const QString n = QString::fromLatin1(name);
        QVariant first, second;
        // On SQLite a bump adds the increment to the stored value; since the value starts at start
        // minus increment, the first bump gives the start.
        if (GetParam() == SchemaBackend::Sqlite) {
            const QString bump =
                QStringLiteral("UPDATE main.zanto_sequence SET value = value + increment WHERE name = '%1'").arg(n);
            const QString read = QStringLiteral("SELECT value FROM main.zanto_sequence WHERE name = '%1'").arg(n);
            ASSERT_TRUE(exec(bump));
            first = scalar(read);
            ASSERT_TRUE(exec(bump));
            second = scalar(read);
        } else {
            first = scalar(QStringLiteral("SELECT nextval('%1')").arg(n));
            second = scalar(QStringLiteral("SELECT nextval('%1')").arg(n));
        }
        // Expecting 1 then 2 means each sequence starts at 1 and advances by 1.
        EXPECT_EQ(first.toLongLong(), 1) << name;
        EXPECT_EQ(second.toLongLong(), 2) << name;
    }
}

TEST_P(SchemaOnBackend, ScreenLookupsHaveAnIndex)
{
    struct Lookup {
        const char* schema;
        const char* table;
        const char* leading;
    };
    const Lookup lookups[] = {
        {"zanto_pec", "historico_abertura_camara_item", "id_historico_abertura_camara"},  // an opening's halves
        {"zanto_pec", "historico_abertura_camara_item", "id_registro_abate"},             // a tag's half
        {"zanto_pec", "historico_abertura_camara", "id_linha_producao"},                  // a line's openings
        {"zanto_pcp", "quarteio", "id_registro_abate"},                                   // a carcass's quarters
        {"zanto_pec", "historico_anomalia", "id_registro_abate"},                         // a carcass's anomalies
        {"zanto_pcp", "parametro_balanca", "codigo_empresa"},                             // a station's parameters
        {"zanto_pcp", "parametro_balanca_item", "id_parametro_balanca"},                  // a station's scales
        {"zanto_pec", "registro_abate", "id_endereco_almoxarifado"},                      // halves A in a chamber
        {"zanto_pec", "registro_abate", "id_endereco_almoxarifado_b"},                    // halves B in a chamber
        {"zanto", "clausula_in_dados", "sessao"},                                                // a key list
        {"zanto_ven", "layout_exp_campo", "id_layout_exp_registro"},                      // a layout's fields
    };
    for (const Lookup& l : lookups) {
        const QStringList cols = indexLeadingColumns(QString::fromLatin1(l.schema), QString::fromLatin1(l.table));
        // Only the leading column matters; an index on (a, b) answers a lookup on a but not one on
        // b.
        EXPECT_TRUE(cols.contains(QString::fromLatin1(l.leading)))
            << l.schema << "." << l.table << " (" << l.leading << "); leading columns: "
            << cols.join(QLatin1Char(',')).toStdString();
    }
}

// A minimal plant: one opening with one half, every parent row present so the
// inserts also pass PostgreSQL's foreign keys.
const char* const kMinimalPlant[] = {
    "INSERT INTO zanto_fis.empresa (codigo_empresa, razao_social) VALUES (1, 'FRIGORIFICO TESTE')",
    "INSERT INTO zanto_pcp.linha_producao (id_linha_producao, codigo_empresa, descricao, tipo_processo) "
    "VALUES (10, 1, 'ABATE', 'M')",
    "INSERT INTO zanto_mat.camara (id_camara, codigo_camara, descricao, codigo_empresa) VALUES (20, 1, 'CAMARA 01', 1)",
    "INSERT INTO zanto_mat.endereco_almoxarifado (id_endereco_almoxarifado, id_camara) VALUES (21, 20)",
    "INSERT INTO zanto_pec.ordem_compra_gado (id_ordem_compra_gado, codigo_empresa, id_linha_producao, data_abate) "
    "VALUES (30, 1, 10, '2024-05-02 00:00:00')",
    "INSERT INTO zanto_pec.lote_abate (id_lote_abate, id_ordem_compra_gado, sequencia) VALUES (31, 30, 1)",
    "INSERT INTO zanto_pec.registro_abate (id_registro_abate, codigo_empresa, id_lote_abate, sequencia_abate, "
    "data_abate, id_endereco_almoxarifado, id_endereco_almoxarifado_b) "
    "VALUES (40, 1, 31, 1, '2024-05-02 00:00:00', 21, 21)",
    "INSERT INTO zanto_pec.historico_abertura_camara (id_historico_abertura_camara, id_linha_producao, id_camara, "
    "data_abate) VALUES (50, 10, 20, '2024-05-02 00:00:00')",
    "INSERT INTO zanto_pec.historico_abertura_camara_item (id_hist_abertura_camara_item, "
    "id_historico_abertura_camara, id_registro_abate, banda) VALUES (60, 50, 40, 1)",
};

TEST_P(SchemaOnBackend, GuardsAgainstDuplicateAndInvalidRows)
{
    // Parents go in first, so the rows also satisfy PostgreSQL's foreign keys.
    for (const char* sql : kMinimalPlant) {
        QString error;
        ASSERT_TRUE(exec(QString::fromLatin1(sql), &error)) << sql << ": " << error.toStdString();
    }
    struct Refused {
        const char* why;
        const char* sql;
    };
    const Refused refused[] = {
        {"the same half twice in an opening",
         "INSERT INTO zanto_pec.historico_abertura_camara_item (id_hist_abertura_camara_item, "
         "id_historico_abertura_camara, id_registro_abate, banda) VALUES (61, 50, 40, 1)"},
        {"a band other than 1 or 2",
         "INSERT INTO zanto_pec.historico_abertura_camara_item (id_hist_abertura_camara_item, "
         "id_historico_abertura_camara, id_registro_abate, banda) VALUES (62, 50, 40, 3)"},
        {"a second opening of the same chamber, line and date",
         "INSERT INTO zanto_pec.historico_abertura_camara (id_historico_abertura_camara, id_linha_producao, "
         "id_camara, data_abate) VALUES (51, 10, 20, '2024-05-02 00:00:00')"},
        {"an anomaly band other than A, B, AB",
         "INSERT INTO zanto_pec.historico_anomalia (id_historico_anomalia, id_registro_abate, "
         "motivo_desclassificacao, banda) VALUES (1, 40, 'X', 'C')"},
    };
    // Each refused row uses a key not yet taken, so a refusal comes from the rule it tests and not
    // from a primary key clash.
    for (const Refused& r : refused)
        EXPECT_FALSE(exec(QString::fromLatin1(r.sql))) << r.why;

    // Band B of the same carcass is a different half.
    EXPECT_TRUE(exec(QStringLiteral("INSERT INTO zanto_pec.historico_abertura_camara_item "
                                    "(id_hist_abertura_camara_item, id_historico_abertura_camara, "
                                    "id_registro_abate, banda) VALUES (63, 50, 40, 2)")));
}

TEST_P(SchemaOnBackend, ForeignKeysHoldOnPostgres)
{
    // Skipped, not failed, on SQLite, so both parameters still appear in the results.
    if (GetParam() != SchemaBackend::Postgres)
        GTEST_SKIP() << "SQLite keeps each schema in its own file; keys cannot cross them";
    for (const char* sql : kMinimalPlant)
        ASSERT_TRUE(exec(QString::fromLatin1(sql))) << sql;
    // Id 999 has no parent row in the minimal plant.
    EXPECT_FALSE(exec(QStringLiteral("INSERT INTO zanto_pec.historico_abertura_camara_item "
                                     "(id_hist_abertura_camara_item, id_historico_abertura_camara, "
                                     "id_registro_abate, banda) VALUES (70, 999, 40, 2)")))
        << "a half of an opening that does not exist";
    EXPECT_FALSE(exec(QStringLiteral("INSERT INTO zanto_pcp.quarteio (id_quarteio, id_registro_abate, banda, "
                                     "peca, origem) VALUES (1, 999, 1, 1, 'H')")))
        << "a quarter of a carcass that does not exist";
}

// Test names end in sqlite or postgres, from backendName.
INSTANTIATE_TEST_SUITE_P(Backends, SchemaOnBackend,
                         ::testing::Values(SchemaBackend::Sqlite, SchemaBackend::Postgres),
                         [](const auto& info) { return backendName(info.param).toStdString(); });

}  // namespace
