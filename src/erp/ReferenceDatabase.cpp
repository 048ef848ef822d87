/*
 * Builds, removes and fills the ERP reference database on either PostgreSQL or the embedded SQLite
 * backend, and manages its logins. create registers the routines, runs the schema in one
 * transaction (plus server-side objects on PostgreSQL or session views on SQLite), and then runs
 * the per-connection setup. drop removes the schemas again. addUser and setRolePassword keep
 * zanto.usuario and zanto.papel in step with server roles, grants and pgcrypto hashes on
 * PostgreSQL, or with local hashes on SQLite. seedDemo checks its options and an empty database,
 * writes a demo plant through Seeder inside one transaction, optionally adds a previous day worked
 * through the server routines, and only then adds the demo logins.
 */
#include "erp/ReferenceDatabase.h"
#include "db/Query.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "erp/Auth.h"
#include "erp/ErpRoutines.h"
#include "erp/SchemaScript.h"

#include <QRegularExpression>
#include <QThread>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariantMap>

namespace zanto::erp {

using db::Database;
using db::DbError;
using db::FieldType;
using db::Param;
using db::Params;

namespace {

// The SQL schema, the session views and the whole user model branch on this one test, so every
// other dialect takes the SQLite paths.
bool isPg(Database& db) { return db.dialect().kind() == db::DialectKind::Postgres; }

// Runs the statement straight on the underlying QSqlDatabase, with no binds and no statement
// rewriting. It is meant for DDL and grants, which the parameterised exec path does not take.
void native(Database& db, const QString& sql)
{
    // The query object is local, so each call prepares and discards its own statement.
    QSqlQuery q(db.sql());
    if (!q.exec(sql)) {
        // The server's own wording is preferred, and the driver's generic text is used only when
        // the server gave none.
        const QString t = q.lastError().databaseText().isEmpty() ? q.lastError().text() : q.lastError().databaseText();
        // The first 120 characters of the statement are appended, so a failing DDL line in a long
        // schema script can be found; statements that carry secrets go through nativeWithSecret
        // instead.
        throw DbError(t + QStringLiteral(" (in: ") + sql.left(120) + QLatin1Char(')'));
    }
}

// A statement that carries a secret: its text is never part of the error, and the server's
// message is cut to its first line with the secret masked should it quote the statement.
void nativeWithSecret(Database& db, const QString& sql, const QStringList& secrets)
{
    QSqlQuery q(db.sql());
    if (q.exec(sql)) return;
    QString t = q.lastError().databaseText().isEmpty() ? q.lastError().text() : q.lastError().databaseText();
    // Only the first line of the trimmed message is kept, which drops any detail or context lines
    // where a server might echo the statement.
    t = t.trimmed().section(QLatin1Char('\n'), 0, 0);
    for (const QString& s : secrets)
        if (!s.isEmpty()) t.replace(s, QStringLiteral("***"));
    throw DbError(t);
}

// Tables a login may read but never change: who may do what. The password hashes are not
// even readable (usuario: column grants without senha_hash; papel: nothing).
const char* const kReadOnlyForLogins[] = {"zanto.usuario_empresa", "zanto_rh.funcionario", "zanto_pcp.usuario_linha_producao"};
// The only usuario columns a login may read. A column-level GRANT SELECT is issued with this list
// after the table-wide revoke, so senha_hash stays unreadable.
const char* const kUsuarioReadable = "username, ativo, no_insert, no_update, no_delete, data_criacao";
// Reached only through the session views, which show a session its own rows.
const char* const kHiddenFromLogins[] = {"zanto.usuario", "zanto.papel", "zanto.zanto_session_dados", "zanto.clausula_in_dados",
                                         "zanto_fis.inconsistencia_contabilizacao_dados"};

// The role password check runs as the owner: it compares a password with the stored bcrypt
// hash (pgcrypto) and answers only true or false, so logins never read the hash.
void createRoleVerifier(Database& db)
{
    // pgcrypto supplies crypt and gen_salt for the bcrypt hashes that the two functions below read
    // and write.
    native(db, QStringLiteral("CREATE EXTENSION IF NOT EXISTS pgcrypto"));
    // Finds the schema pgcrypto actually lives in, quoted as an identifier. Both functions pin
    // search_path to pg_catalog and pg_temp, so crypt and gen_salt must be qualified with this
    // name or they would not resolve.
    const QString ext = db.selectValue(QStringLiteral("SELECT quote_ident(n.nspname) FROM pg_extension e, pg_namespace n "
                                                      "WHERE e.extname = 'pgcrypto' AND n.oid = e.extnamespace")).toString();
    // An empty answer means the extension row was not found even after CREATE EXTENSION, so no
    // function is created on a half-working setup.
    if (ext.isEmpty()) throw DbError(QStringLiteral("The pgcrypto extension is not available"));
    // Role names are matched in upper case. crypt(password, stored hash) reuses the salt embedded
    // in the stored hash, so the result equals the stored hash only when the password is right.
    // EXISTS turns the answer into a boolean, true or false.
    native(db, QStringLiteral("CREATE OR REPLACE FUNCTION zanto.verifica_papel(p_nome text, p_senha text) RETURNS boolean "
                              "LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$ "
                              "SELECT EXISTS (SELECT 1 FROM zanto.papel p WHERE p.nome = upper(p_nome) "
                              "AND p.senha_hash = %1.crypt(p_senha, p.senha_hash)) $f$").arg(ext));
    // Delete followed by insert replaces any earlier password for the role, so calling it twice
    // leaves one row. gen_salt('bf', 8) asks for a fresh bcrypt salt with cost 8 on each call.
    native(db, QStringLiteral("CREATE OR REPLACE FUNCTION zanto.grava_papel(p_nome text, p_senha text) RETURNS void "
                              "LANGUAGE sql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$ "
                              "DELETE FROM zanto.papel WHERE nome = upper(p_nome); "
                              "INSERT INTO zanto.papel (nome, senha_hash) VALUES (upper(p_nome), %1.crypt(p_senha, %1.gen_salt('bf', 8))) $f$").arg(ext));
    // Revoking from PUBLIC means only roles granted explicitly may call these owner-privileged
    // functions. addUser grants verifica_papel to each login, and grava_papel is granted to no
    // login here.
    native(db, QStringLiteral("REVOKE ALL ON FUNCTION zanto.verifica_papel(text, text) FROM PUBLIC"));
    native(db, QStringLiteral("REVOKE ALL ON FUNCTION zanto.grava_papel(text, text) FROM PUBLIC"));
}

// Inserts one row; column names come from this file, values are bound.
class Seeder {
public:
    // Holds the Database by reference, so a Seeder must not outlive the connection it was built
    // on.
    explicit Seeder(Database& db) : m_db(db) {}

    // Draws the next value of a sequence through a SELECT from dual written in the ERP's Oracle
    // form, as the other statements here are. Ids are handled as doubles throughout the seeding.
    double next(const char* sequence)
    {
        return m_db.selectValue(QStringLiteral("SELECT %1.NEXTVAL id FROM dual").arg(QLatin1String(sequence))).toDouble();
    }

    // QVariantMap iterates in key order, so columns come out alphabetically and the binds are
    // numbered in that same order. For example {"ativo": 1, "descricao": "X"} gives INSERT INTO t
    // (ativo, descricao) VALUES (:p0, :p1), with p0 a Float and p1 a String.
    void insert(const char* table, const QVariantMap& row)
    {
        QStringList cols, binds;
        Params p;
        int i = 0;
        for (auto it = row.constBegin(); it != row.constEnd(); ++it, ++i) {
            cols << it.key();
            const QString b = QStringLiteral("p%1").arg(i);
            binds << QLatin1Char(':') + b;
            // Int and Double both bind as Float. Any other variant type, such as bool or a null
            // QVariant, keeps FieldType::Unknown.
            FieldType t = FieldType::Unknown;
            if (it.value().typeId() == QMetaType::QDateTime) t = FieldType::DateTime;
            else if (it.value().typeId() == QMetaType::Int || it.value().typeId() == QMetaType::Double) t = FieldType::Float;
            else if (it.value().typeId() == QMetaType::QString) t = FieldType::String;
            else if (it.value().typeId() == QMetaType::QByteArray) t = FieldType::Blob;
            p.add(Param(b, t, it.value()));
        }
        // Table and column names are spliced into the text, so they must come from this file's
        // literals; only values are bound.
        m_db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(QLatin1String(table), cols.join(QStringLiteral(", ")), binds.join(QStringLiteral(", "))),
                  p);
    }

    // The row is taken by value so the id column can be added to it. QMap::insert replaces any id
    // already present in the row with the sequence value.
    double insertWithId(const char* table, const char* idColumn, const char* sequence, QVariantMap row)
    {
        // The id is drawn before the insert and returned, so later rows can reference it as a
        // foreign key without reading it back.
        const double id = next(sequence);
        row.insert(QString::fromLatin1(idColumn), id);
        insert(table, row);
        return id;
    }

private:
    Database& m_db;
};

// Builds a local date-time with zero seconds. The seeding passes small minute values, such as n %
// 60, so the minute stays within 0 to 59.
QDateTime at(const QDate& d, int h, int m = 0) { return QDateTime(d, QTime(h, m)); }

// The hock label of a carcass: one row per quarter and half still standing, keyed by the tag,
// the slaughter date and the company; the bar code is the half's tag code ("R", the slaughter
// record in 13 digits, the band and the origin 1).
const char* kQuarterLabelSql =
    "SELECT e.razao_social NOME_EMPRESA, e.sif SIF, l.sequencia LOTE, r.sequencia_abate SEQUENCIA,\n"
    "       CASE WHEN q.banda = 1 THEN 'A' ELSE 'B' END BANDA, q.peca ORIGEM,\n"
    "       CASE q.peca WHEN 1 THEN 'TRASEIRO' WHEN 2 THEN 'PONTA DE AGULHA' ELSE 'DIANTEIRO' END DESCRICAO_PECA,\n"
    "       q.peso_liquido PESO_LIQUIDO, to_char(r.data_abate, 'DD/MM/YYYY') DATA_ABATE,\n"
    "       'R' || lpad(to_char(r.id_registro_abate), 13, '0') || to_char(q.banda) || '1' CODIGO_CARCACA\n"
    "  FROM zanto_pcp.quarteio q, zanto_pec.registro_abate r, zanto_pec.lote_abate l, zanto_fis.empresa e\n"
    " WHERE r.cracha = :CRACHA AND r.data_abate = :DATA_ABATE AND r.codigo_empresa = :EMPRESA\n"
    "   AND q.id_registro_abate = r.id_registro_abate AND q.data_estorno IS NULL\n"
    "   AND l.id_lote_abate = r.id_lote_abate AND e.codigo_empresa = r.codigo_empresa\n"
    " ORDER BY q.banda, q.peca";

} // namespace

// Positions, fonts and bar widths grow with the printer's resolution (203, 300 or 600 dpi).
QString ReferenceDatabase::hockLabelTemplate(int dpi)
{
    // Any resolution other than 203 or 300 takes the 600 dpi factor.
    const int k = dpi == 203 ? 2 : dpi == 300 ? 3 : 6; // halves of a 203 dpi dot
    // Scales a length given in 203 dpi dots. For example s(30) is 30 at 203 dpi, 30*3/2 = 45 at
    // 300 dpi and 90 at 600 dpi. Integer division truncates odd products, so s(29) at 300 dpi is
    // 43.
    auto s = [k](int v) { return QString::number(v * k / 2); };
    // The <<NAME>> placeholders match the column aliases of kQuarterLabelSql. %1 serves as both
    // the left margin and the first line's top. %8 is the unscaled factor used as the ^BY bar
    // module width, and %9 is the bar code height, which is 120 dots at 300 dpi.
    return QStringLiteral("^XA^CI28^LH0,0\n"
                          "^FO%1,%1^A0N,%2,%2^FD<<NOME_EMPRESA>> SIF <<SIF>>^FS\n"
                          "^FO%1,%3^A0N,%4,%4^FDLote <<LOTE>>  Seq. <<SEQUENCIA>>  Banda <<BANDA>>^FS\n"
                          "^FO%1,%5^A0N,%4,%4^FD<<DESCRICAO_PECA>>  <<PESO_LIQUIDO>> kg^FS\n"
                          "^FO%1,%6^A0N,%4,%4^FDAbate <<DATA_ABATE>>^FS\n"
                          "^FO%1,%7^BY%8^BCN,%9,Y,N,N^FD<<CODIGO_CARCACA>>^FS\n"
                          "^XZ\n")
        .arg(s(30), s(36), s(80), s(28), s(120), s(160), s(210), QString::number(k), s(80));
}

namespace {

} // namespace

// --- schema -------------------------------------------------------------------------------------

bool ReferenceDatabase::exists(Database& db)
{
    // Any DbError, whether from a missing table, missing rights or a lost connection, is read as
    // "no database", so callers cannot tell these cases apart here.
    try {
        // Only whether the query runs matters; the count itself is discarded.
        db.selectValue(QStringLiteral("SELECT count(*) FROM zanto.config_zanto"));
        return true;
    } catch (const DbError&) {
        return false;
    }
}

void ReferenceDatabase::create(Database& db)
{
    // Runs before the schema so the routines and checks are registered whatever the backend; the
    // header states that repeated calls are harmless.
    registerRoutines();
    const bool pg = isPg(db);
    // All schema statements share one transaction, so a failure part way rolls back what this call
    // created before the error is rethrown.
    db.startTransaction();
    try {
        // The schema script is chosen by backend, and each statement goes through native so a
        // failure names the statement that broke.
        for (const QString& s : schemaStatements(pg ? SchemaBackend::Postgres : SchemaBackend::Sqlite)) native(db, s);
        if (pg) {
            // On PostgreSQL the trigger and helper functions are created next, and then the role
            // verifier, which needs zanto.papel to exist.
            for (const QString& s : postgresObjects()) native(db, s);
            createRoleVerifier(db);
        } else
            for (const QString& s : sessionViews(db::DialectKind::Sqlite)) native(db, s);
        db.commit();
    } catch (...) {
        db.rollback();
        throw;
    }
    // Runs after the commit, on this connection's name, so the per-connection setup sees the
    // committed schema.
    Database::runConnectionSetup(db.connectionName());
}

void ReferenceDatabase::drop(Database& db)
{
    // On PostgreSQL each ERP schema is dropped with CASCADE, which takes its tables, views,
    // functions and sequences along, and then the dual view in public goes too.
    if (isPg(db)) {
        for (const QString& s : schemaNames()) native(db, QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(s));
        native(db, QStringLiteral("DROP VIEW IF EXISTS public.dual"));
        return;
    }
    // The temp trigger is dropped first; it lives in the connection's temp schema, which the loop
    // below does not visit.
    native(db, QStringLiteral("DROP TRIGGER IF EXISTS temp.tg_classifica_item"));
    // On SQLite each schema name is queried through its own sqlite_master, and "main" is added so
    // the primary file is cleared as well.
    QStringList files = schemaNames();
    files << QStringLiteral("main");
    for (const QString& schema : files) {
        QSqlQuery q(db.sql());
        // ORDER BY type DESC lists 'view' before 'table', so views go before the tables they read.
        // Indexes are not listed, because SQLite drops them with their table.
        q.exec(QStringLiteral("SELECT type, name FROM %1.sqlite_master WHERE type IN ('view', 'table') ORDER BY type DESC").arg(schema));
        QList<QPair<QString, QString>> objects;
        while (q.next()) objects << qMakePair(q.value(0).toString(), q.value(1).toString());
        // Names are collected first and the read is finished before any DROP, so no statement is
        // still reading sqlite_master while it changes.
        q.finish();
        for (const auto& [type, name] : objects)
            native(db, QStringLiteral("DROP %1 %2.\"%3\"").arg(type.toUpper(), schema, name));
    }
}

// --- users and roles ------------------------------------------------------------------------------

QString ReferenceDatabase::checkedUserName(const QString& name)
{
    // Allows a letter followed by up to 29 letters, digits or underscores, so 1 to 30 characters.
    // "op_1" passes, while "1op" and any 31-character name fail.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z][A-Za-z0-9_]{0,29}$"));
    if (!re.match(name).hasMatch())
        throw DbError(QStringLiteral("Nome de usuário inválido: use letras, dígitos e _ (até 30 caracteres)."), DbError::Kind::Parameter);
    // Upper case is the stored form. Because the pattern admits no quotes or spaces, the result
    // can be spliced into role DDL unquoted.
    return name.toUpper();
}

void ReferenceDatabase::addUser(Database& db, const QString& nameIn, const QString& password, const UserRights& rights)
{
    const QString name = checkedUserName(nameIn);
    // Empty passwords are refused before anything is written, on both backends.
    if (password.isEmpty()) throw DbError(QStringLiteral("A senha não pode ser vazia."), DbError::Kind::Parameter);
    const bool pg = isPg(db);
    if (pg) {
        // Role names are checked identifiers; the password is a literal with quotes doubled.
        QString lit = password;
        // The password goes into CREATE or ALTER ROLE as a string literal, so single quotes are
        // doubled: ab'c becomes 'ab''c'.
        lit.replace(QLatin1Char('\''), QLatin1String("''"));
        // A PostgreSQL string literal cannot carry a NUL character, so such a password is refused
        // rather than sent.
        if (lit.contains(QChar(0))) throw DbError(QStringLiteral("Senha inválida."), DbError::Kind::Parameter);
        // Unquoted identifiers fold to lower case on PostgreSQL, so the pg_roles lookup uses the
        // lower-case form that CREATE ROLE will produce.
        const QString role = name.toLower();
        // Roles belong to the whole server: another session may create or grant the same role
        // at the same moment, so the statements are retried on those races.
        for (int attempt = 0;; ++attempt) {
            try {
                // The role's existence decides between ALTER and CREATE, so re-adding a user
                // resets its password instead of failing.
                const bool exists = db.selectValue(QStringLiteral("SELECT count(*) FROM pg_roles WHERE rolname = :r"),
                                                   {Param(QStringLiteral("r"), FieldType::String, role)}).toInt() > 0;
                // Both the raw and the escaped password are passed as secrets, since a server
                // message could quote either form.
                nativeWithSecret(db, QStringLiteral("%1 ROLE %2 LOGIN PASSWORD '%3'").arg(exists ? QStringLiteral("ALTER") : QStringLiteral("CREATE"), role, lit),
                                 {password, lit});
                // The current database name comes from the Qt connection and is double-quoted,
                // because it is not checked like the role name.
                const QString database = db.sql().databaseName();
                native(db, QStringLiteral("GRANT CONNECT ON DATABASE \"%1\" TO %2").arg(database, role));
                for (const QString& s : schemaNames()) {
                    native(db, QStringLiteral("GRANT USAGE ON SCHEMA %1 TO %2").arg(s, role));
                    // Table and sequence grants cover every table and sequence of each ERP schema
                    // at this moment; the revokes below then narrow them.
                    native(db, QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA %1 TO %2").arg(s, role));
                    native(db, QStringLiteral("GRANT USAGE, SELECT, UPDATE ON ALL SEQUENCES IN SCHEMA %1 TO %2").arg(s, role));
                }
                // These revokes must follow the schema-wide grants, or the blanket GRANT above
                // would give the hidden tables back.
                for (const char* t : kHiddenFromLogins)
                    native(db, QStringLiteral("REVOKE ALL ON %1 FROM %2").arg(QLatin1String(t), role));
                // A revoke and then a select grant leave these tables readable but not writable.
                for (const char* t : kReadOnlyForLogins) {
                    native(db, QStringLiteral("REVOKE ALL ON %1 FROM %2").arg(QLatin1String(t), role));
                    native(db, QStringLiteral("GRANT SELECT ON %1 TO %2").arg(QLatin1String(t), role));
                }
                // Because zanto.usuario sits in the hidden list, this column grant is the only way
                // a login can read it.
                native(db, QStringLiteral("GRANT SELECT (%1) ON zanto.usuario TO %2").arg(QLatin1String(kUsuarioReadable), role));
                native(db, QStringLiteral("GRANT EXECUTE ON FUNCTION zanto.verifica_papel(text, text) TO %1").arg(role));
                // Leaves the retry loop only after every grant succeeded.
                break;
            } catch (const DbError& e) {
                // Races are recognised by the server's message text. The loop makes at most six
                // tries, sleeping 20, 40, 60, 80 and 100 ms between them (300 ms in all); any
                // other error is rethrown at once.
                const bool race = e.message().contains(QLatin1String("already exists")) || e.message().contains(QLatin1String("concurrently"));
                if (!race || attempt >= 5) throw;
                // The wait grows with each attempt, so two sessions that collided are less likely
                // to collide again.
                QThread::msleep(20 * (attempt + 1));
            }
        }
        // Granted once the role surely exists, outside the retry loop.
        native(db, QStringLiteral("GRANT SELECT ON public.dual TO %1").arg(role));
    }
    // On PostgreSQL senha_hash is bound empty because the server role holds the password; on
    // SQLite the local hash is stored. The three restriction flags are bound as 1 or 0.
    const Params p{Param(QStringLiteral("u"), FieldType::String, name),
                   Param(QStringLiteral("h"), FieldType::String, pg ? QString() : hashPassword(password)),
                   Param(QStringLiteral("i"), FieldType::Float, rights.noInsert ? 1 : 0),
                   Param(QStringLiteral("a"), FieldType::Float, rights.noUpdate ? 1 : 0),
                   Param(QStringLiteral("d"), FieldType::Float, rights.noDelete ? 1 : 0)};
    // The companies go first: on PostgreSQL they reference the user.
    db.exec(QStringLiteral("DELETE zanto.usuario_empresa WHERE username = :u"), p);
    // Delete followed by insert makes addUser a replace: a repeated call leaves one user row with
    // the new hash, flags and creation time.
    db.exec(QStringLiteral("DELETE zanto.usuario WHERE username = :u"), p);
    // ativo is always set to 1, so adding a user also re-enables it.
    db.exec(QStringLiteral("INSERT INTO zanto.usuario (username, senha_hash, ativo, no_insert, no_update, no_delete, data_criacao) "
                           "VALUES (:u, :h, 1, :i, :a, :d, SYSDATE)"),
            p);
    // One row per company code; an empty list leaves the user with no company.
    for (int c : rights.companies)
        db.exec(QStringLiteral("INSERT INTO zanto.usuario_empresa (username, codigo_empresa) VALUES (:u, :c)"),
                {p[0], Param(QStringLiteral("c"), FieldType::Float, c)});
    // Matches employees case-insensitively against the upper-case name. If no employee carries
    // this username, no row changes and no error is raised.
    db.exec(QStringLiteral("UPDATE zanto_rh.funcionario SET permite_baixa_carcaca_manual = :b, permite_impressao_2_via = :s WHERE upper(username) = :u"),
            {p[0], Param(QStringLiteral("b"), FieldType::Float, rights.writeOff ? 1 : 0),
             Param(QStringLiteral("s"), FieldType::Float, rights.secondCopy ? 1 : 0)});
}

void ReferenceDatabase::setRolePassword(Database& db, const QString& role, const QString& password)
{
    // Empty role passwords are refused on both backends.
    if (password.isEmpty()) throw DbError(QStringLiteral("A senha da role não pode ser vazia."), DbError::Kind::Parameter);
    if (isPg(db)) {
        // Hashed on the server, in the form the owner's verification function reads.
        QSqlQuery q(db.sql());
        // The hashing happens inside grava_papel on the server, so the password only ever travels
        // as a bound value.
        q.prepare(QStringLiteral("SELECT zanto.grava_papel(?, ?)"));
        q.addBindValue(role);
        q.addBindValue(password);
        // The message carries the server's text and the role name, but never the statement or the
        // password.
        if (!q.exec()) throw DbError(QStringLiteral("Não foi possível gravar a senha da role %1: %2").arg(role.toUpper(), q.lastError().databaseText()));
        return;
    }
    // The role name is stored in upper case, matching the upper(p_nome) that the PostgreSQL
    // functions use.
    const Params p{Param(QStringLiteral("n"), FieldType::String, role.toUpper()),
                   Param(QStringLiteral("h"), FieldType::String, hashPassword(password))};
    // Delete then insert leaves exactly one password row per role.
    db.exec(QStringLiteral("DELETE zanto.papel WHERE nome = :n"), p);
    db.exec(QStringLiteral("INSERT INTO zanto.papel (nome, senha_hash) VALUES (:n, :h)"), p);
}

// --- demo plant ---------------------------------------------------------------------------------

namespace {

// What the previous day of the first company needs from the rest of the plant.
struct PreviousDay {
    // Ids created for the first company that seedPreviousDay reuses. enderecos holds one (rail 1,
    // rail 2) pair per chamber, and seedPreviousDay reads entries 0 and 1, so at least two
    // chambers must be present.
    double linha = 0, ordemTendal = 0, fornecedor = 0, boi = 0, destMi = 0, destUe = 0;
    QVector<QPair<double, double>> enderecos;
};

// Builds a parameter list in which every value is bound as Float, which is how ids, flags and pH
// values are passed to the routines.
Params ids(std::initializer_list<std::pair<const char*, double>> l)
{
    Params p;
    for (const auto& [n, v] : l) p.add(Param(QString::fromLatin1(n), FieldType::Float, v));
    return p;
}

// Ten carcasses of the first company, slaughtered the day before and already worked through
// the server routines: six hang in a maturation chamber still closed where the last halves lack
// their pH; four hang in a chamber opened this morning, not marked for maturation, with a
// sanitary slaughter: two weighed and quartered, one with its quarters shipped and one with them
// deboned, and halves A at, just above and below the pH limits of halves that have not matured.
// Three anomalies were recorded by hand. Every line of the checking report has something to count.
void seedPreviousDay(Database& db, Seeder& s, const PreviousDay& d, const QDate& ontem)
{
    // Order number 999 and day number 100 stay apart from the current day's orders (emp*1000 +
    // lot) and days (100 + emp).
    const double oc = s.insertWithId("zanto_pec.ordem_compra_gado", "id_ordem_compra_gado", "zanto_pec.sq_ordem_compra_gado",
                                     {{"codigo_empresa", 1}, {"numero_ordem", 999}, {"id_linha_producao", d.linha},
                                      {"id_entidade_fornecedor", d.fornecedor}, {"data_abate", at(ontem, 0)}});
    const double la = s.insertWithId("zanto_pec.lote_abate", "id_lote_abate", "zanto_pec.sq_lote_abate",
                                     {{"id_ordem_compra_gado", oc}, {"sequencia", 1}, {"data_abate", at(ontem, 0)}});
    const double dia = s.insertWithId("zanto_pec.dia", "id_dia", "zanto_pec.sq_dia", {{"codigo_empresa", 1}, {"numero_dia", 100}, {"data", at(ontem, 0)}});
    QVector<double> carcacas;
    // Carcass indexes 0 to 5 hang in the first chamber and 6 to 9 in the second; both halves use
    // the chamber's first rail.
    for (int n = 0; n < 10; ++n) {
        const auto& end = d.enderecos[n < 6 ? 0 : 1];
        // Weights grow by one per carcass; for example n = 3 gives peso1 124.5 and peso2 123.75.
        const double cp = s.insertWithId("zanto_pec.carcaca_pesagem", "id_carcaca_pesagem", "zanto_pec.sq_carcaca_pesagem",
                                         {{"codigo_empresa", 1}, {"peso1", 121.5 + n}, {"peso2", 120.75 + n}, {"data_pesagem", at(ontem, 8, n)},
                                          {"usuario", QStringLiteral("ZANTO")}});
        // Badges run from 4000 to 4009, which keeps them apart from the current day's 5000 range.
        // Indexes 0, 3, 6 and 9 go to the UE destination and the rest to MI.
        carcacas << s.insertWithId("zanto_pec.registro_abate", "id_registro_abate", "zanto_pec.sq_registro_abate",
                                   {{"codigo_empresa", 1}, {"id_lote_abate", la}, {"id_dia", dia}, {"id_especie", d.boi}, {"sequencia_abate", n + 1},
                                    {"data_abate", at(ontem, 8, n)}, {"cracha", QStringLiteral("%1").arg(4000 + n)},
                                    {"numero_brinco", QStringLiteral("BR%1").arg(90000 + n)}, {"sexo", QStringLiteral("M")},
                                    {"id_carcaca_pesagem", cp}, {"id_endereco_almoxarifado", end.first}, {"id_endereco_almoxarifado_b", end.first},
                                    {"id_destino_origem_final", n % 3 == 0 ? d.destUe : d.destMi}, {"resultado_classificacao", QStringLiteral("EX")}});
    }
    struct A { int carcaca; const char* banda; const char* motivo; const char* ponto; };
    // Three manual anomalies, on carcass indexes 0 and 1 in the first chamber and 6 in the second.
    for (const A& a : {A{0, "A", "HEM", "CAM"}, A{1, "B", "PHA", "PH"}, A{6, "A", "CONT", "CAM"}})
        s.insertWithId("zanto_pec.historico_anomalia", "id_historico_anomalia", "zanto_pec.sq_historico_anomalia",
                       {{"id_registro_abate", carcacas[a.carcaca]}, {"motivo_desclassificacao", QString::fromLatin1(a.motivo)},
                        {"resultado_classificacao", QStringLiteral("NE")}, {"ponto_controle", QString::fromLatin1(a.ponto)},
                        {"banda", QString::fromLatin1(a.banda)}, {"manual", 1}, {"usuario_criacao", QStringLiteral("INSPETOR")},
                        {"data_criacao", at(ontem, 20)}});

    // The server package builds the chamber openings of this line and slaughter date. The items
    // are then generated per opening, so the openings must exist first.
    db.exec(QStringLiteral("begin zanto_pec.PKG_HISTORICO_ABERTURA_CAMARA.gera_historico_abertura_camara(:id_linha_producao, :data_abate); end;"),
            {Param(QStringLiteral("id_linha_producao"), FieldType::Float, d.linha), Param(QStringLiteral("data_abate"), FieldType::DateTime, at(ontem, 0))});
    // Ordering by sequencia_fechamento gives a stable order to the opening ids.
    db::Query h(db.databaseName());
    h.sql() << QStringLiteral("SELECT id_historico_abertura_camara FROM zanto_pec.historico_abertura_camara WHERE id_linha_producao = :l AND data_abate = :d")
            << QStringLiteral("ORDER BY sequencia_fechamento");
    h.paramByName(QStringLiteral("l")).setAsFloat(d.linha);
    h.paramByName(QStringLiteral("d")).setAsDateTime(at(ontem, 0));
    h.open();
    QVector<double> aberturas;
    for (h.first(); !h.eof(); h.next()) aberturas << h.field(0).asFloat();
    // Any count other than two stops the seeding. Because this runs inside seedDemo's transaction,
    // the throw rolls back every demo row written so far.
    if (aberturas.size() != 2) throw DbError(QStringLiteral("The previous demo day expected two chamber openings."));
    // Items are generated for each opening before any pH or weighing update, since those updates
    // address the item rows.
    for (double a : aberturas)
        db.exec(QStringLiteral("begin zanto_pec.PKG_HISTORICO_ABERTURA_CAMARA.gera_hist_abertura_camara_item(:id); end;"), ids({{"id", a}}));
    // The maturation chamber: closed last evening, not opened, collection under way.
    db.exec(QStringLiteral("UPDATE zanto_pec.historico_abertura_camara SET maturacao = 1, maturada = 0, data_fechamento_camara = :f, "
                           "sequencia_fechamento = 1, data_inicio_coleta = :i, data_fim_coleta = :i WHERE id_historico_abertura_camara = :id"),
            {Param(QStringLiteral("f"), FieldType::DateTime, at(ontem, 18)), Param(QStringLiteral("i"), FieldType::DateTime, at(ontem.addDays(1), 6)),
             Param(QStringLiteral("id"), FieldType::Float, aberturas[0])});
    // The other one was opened this morning.
    db.exec(QStringLiteral("UPDATE zanto_pec.historico_abertura_camara SET data_fechamento_camara = :f, data_abertura_camara = :a, sequencia_abertura = 1, "
                           "data_inicio_coleta = :a, data_fim_coleta = :a WHERE id_historico_abertura_camara = :id"),
            {Param(QStringLiteral("f"), FieldType::DateTime, at(ontem, 18)), Param(QStringLiteral("a"), FieldType::DateTime, at(ontem.addDays(1), 5)),
             Param(QStringLiteral("id"), FieldType::Float, aberturas[1])});
    // Held at the second chamber's first rail, the same chamber as carcass indexes 6 to 9.
    s.insertWithId("zanto_pec.abate_sanitario", "id_abate_sanitario", "zanto_pec.sq_abate_sanitario",
                   {{"id_lote_abate", la}, {"id_endereco_almoxarifado", d.enderecos[1].first}, {"numero_brinco", QStringLiteral("SAN90")},
                    {"data_abate", at(ontem, 9)}, {"motivo", QStringLiteral("Tuberculose")}});
    // pH of the first four carcasses of the maturation chamber (the last two still lack it) and of
    // the opened chamber's: the company allows 5.4 to 5.8 + 0.6 to halves that have not matured.
    struct Ph { int carcaca; double a, b; };
    // Each entry sets half A (band 1) to a and half B (band 2) to b. With the limit 5.8 + 0.6 =
    // 6.4: index 7 has half A at exactly 6.40, index 8 at 6.41, just above, and index 9 at 5.39,
    // just below 5.4. Indexes 4 and 5 get no pH.
    for (const Ph& ph : {Ph{0, 5.50, 5.55}, Ph{1, 5.60, 5.65}, Ph{2, 5.70, 5.75}, Ph{3, 5.80, 5.85}, Ph{6, 6.10, 6.15}, Ph{7, 6.40, 6.25},
                         Ph{8, 6.41, 5.90}, Ph{9, 5.39, 5.60}})
        for (int banda = 1; banda <= 2; ++banda)
            db.exec(QStringLiteral("UPDATE zanto_pec.historico_abertura_camara_item SET valor_ph = :ph WHERE id_registro_abate = :r AND banda = :b"),
                    ids({{"ph", banda == 1 ? ph.a : ph.b}, {"r", carcacas[ph.carcaca]}, {"b", banda}}));
    // Half A of carcasses 7 and 8 weighed and quartered; then one's quarters shipped, the other's deboned.
    for (int n : {6, 7}) {
        // Looks up the item of half A (band 1) of the carcass.
        const double item = db.selectValue(QStringLiteral("SELECT id_hist_abertura_camara_item FROM zanto_pec.historico_abertura_camara_item "
                                                          "WHERE id_registro_abate = :r AND banda = 1"),
                                           ids({{"r", carcacas[n]}})).toDouble();
        // The tendal order and the weighing details are recorded on the item before the quartering
        // routine reads it.
        db.exec(QStringLiteral("UPDATE zanto_pec.historico_abertura_camara_item SET id_tabela_pcp_tendal = :t, usuario_pesagem = 'OPERADOR', "
                               "tipo_pesagem = 'B', nome_terminal = 'TENDAL1' WHERE id_hist_abertura_camara_item = :i"),
                ids({{"t", d.ordemTendal}, {"i", item}}));
        // Gross minus net equals the 0.85 tare, which matches the first company's tare; for
        // example n = 6 gives 125.85 gross and 125.0 net.
        db.exec(QStringLiteral("begin zanto_pcp.pkg_quarteio.gera_quarteio_aut_abert_camara(:i, :bruto, :liquido, :tara, :r, 1); end;"),
                ids({{"i", item}, {"bruto", 119.85 + n}, {"liquido", 119.0 + n}, {"tara", 0.85}, {"r", carcacas[n]}}));
        // Only these two column names can be spliced in: expedido for index 6 and cancelado for
        // index 7.
        db.exec(QStringLiteral("UPDATE zanto_pcp.lote_entrada SET %1 = 1 WHERE id_lote_entrada IN "
                               "(SELECT q.id_lote_entrada FROM zanto_pcp.quarteio q WHERE q.id_registro_abate = :r)")
                    .arg(n == 6 ? QStringLiteral("expedido") : QStringLiteral("cancelado")),
                ids({{"r", carcacas[n]}}));
    }
    // The classification the server keeps, whatever triggers this connection has.
    for (double r : carcacas)
        db.exec(QStringLiteral("begin zanto_pec.pkg_registro_abate.classifica_ph(:r, 0); end;"), ids({{"r", r}}));
}

} // namespace


QStringList ReferenceDatabase::demoUsers()
{
    // The order and names match the passwords collected in seedDemo and its addUser calls.
    return {QStringLiteral("ZANTO"), QStringLiteral("SUPERVISOR"), QStringLiteral("OPERADOR"), QStringLiteral("INSPETOR")};
}

// Used only for an embedded database when neither a per-user nor a default password is given.
QString ReferenceDatabase::embeddedDemoPassword() { return QStringLiteral("zanto"); }

void ReferenceDatabase::seedDemo(Database& db, const DemoOptions& o)
{
    // The routines are registered before any of the calls below.
    registerRoutines();
    // Bounds the size of the current day: the first company receives three times this number of
    // carcasses and the second twice.
    if (o.carcassesPerChamber < 1 || o.carcassesPerChamber > 5000)
        throw DbError(QStringLiteral("--carcasses must be between 1 and 5000"), DbError::Kind::Parameter);
    // Checked before anything is written: logins of a server never get a known password.
    QMap<QString, QString> senhas;
    // A password is taken from the per-user map, then the common default, then (on SQLite only)
    // the embedded literal. All are resolved before anything is written.
    for (const QString& u : demoUsers()) {
        QString pw = o.userPasswords.value(u, o.userPassword);
        if (pw.isEmpty() && !isPg(db)) pw = embeddedDemoPassword();
        // A PostgreSQL database with a user lacking a password fails here, before the transaction
        // starts.
        if (pw.isEmpty())
            throw DbError(QStringLiteral("The demo users of a PostgreSQL database need a password (none for %1).").arg(u),
                          DbError::Kind::Parameter);
        senhas.insert(u, pw);
    }
    // Any company row means earlier data, so seeding refuses instead of duplicating keys.
    if (db.selectValue(QStringLiteral("SELECT count(*) FROM zanto_fis.empresa")).toInt() > 0)
        throw DbError(QStringLiteral("The database already has data; create it again with --force to reseed."), DbError::Kind::Generic);
    Seeder s(db);
    const QDate day = o.slaughterDate;
    // All demo rows share one transaction; any throw inside, including from seedPreviousDay, rolls
    // them all back.
    db.startTransaction();
    try {
        // The two options become the flags 'A' or 'N' and 1 or 0 in the single configuration row.
        s.insert("zanto.config_zanto", {{"id_config_zanto", 1}, {"gerar_estoque_abate", o.coldWeighing ? QVariant(QStringLiteral("A")) : QVariant(QStringLiteral("N"))},
                                        {"utiliza_peso_abate_quarteio", o.slaughterLineWeights ? 1 : 0}});
        // Companies.
        s.insert("zanto_fis.empresa", {{"codigo_empresa", 1}, {"razao_social", QStringLiteral("Frigorífico Modelo Ltda")},
                                       {"nome_fantasia", QStringLiteral("Modelo")}, {"cnpj", QStringLiteral("11.222.333/0001-44")},
                                       {"sif", QStringLiteral("1234")}});
        // The second company gets its own SIF and its own parameter set further down.
        s.insert("zanto_fis.empresa", {{"codigo_empresa", 2}, {"razao_social", QStringLiteral("Frigorífico Modelo Filial S.A.")},
                                       {"nome_fantasia", QStringLiteral("Filial")}, {"cnpj", QStringLiteral("11.222.333/0002-25")},
                                       {"sif", QStringLiteral("5678")}});
        // Label layouts: a ZPL quarter label and a field-list layout.
        const double layoutZpl = s.insertWithId("zanto_ven.layout_exp", "id_layout_exp", "zanto_ven.sq_layout_exp",
            {{"descricao", QStringLiteral("Etiqueta de quarto (ZPL)")}, {"sql", QString::fromLatin1(kQuarterLabelSql)},
             {"layout_etiqueta", ReferenceDatabase::hockLabelTemplate(203)}, {"layout_etiqueta_300dpi", ReferenceDatabase::hockLabelTemplate(300)}, {"layout_etiqueta_600dpi", ReferenceDatabase::hockLabelTemplate(600)},
             {"novo_layout", 1}, {"ativo", 1}, {"tipo", QStringLiteral("ZPL")}});
        // The same query feeds a field-list layout, whose records and fields are defined below.
        const double layoutLista = s.insertWithId("zanto_ven.layout_exp", "id_layout_exp", "zanto_ven.sq_layout_exp",
            {{"descricao", QStringLiteral("Etiqueta de quarto (lista de campos)")}, {"sql", QString::fromLatin1(kQuarterLabelSql)},
             {"novo_layout", 0}, {"ativo", 1}, {"tipo", QStringLiteral("TXT")}});
        {
            // The first record is fixed and the second is not.
            const double reg1 = s.insertWithId("zanto_ven.layout_exp_registro", "id_layout_exp_registro", "zanto_ven.sq_layout_exp_registro",
                                               {{"id_layout_exp", layoutLista}, {"ordem", 1}, {"fixo", 1}, {"descricao", QStringLiteral("Cabeçalho")}});
            const double reg2 = s.insertWithId("zanto_ven.layout_exp_registro", "id_layout_exp_registro", "zanto_ven.sq_layout_exp_registro",
                                               {{"id_layout_exp", layoutLista}, {"ordem", 2}, {"fixo", 0}, {"descricao", QStringLiteral("Peça")}});
            struct F { double reg; int ordem; const char* tipo; const char* conteudo; const char* formato; int tamanho; int elimina; };
            // Each field names a query column, or a constant in the first field, with a format, a
            // width and a blank-trimming flag. The field name repeats its content.
            const F campos[] = {
                {reg1, 1, "C", "Q", "", 1, 0}, {reg1, 2, "V", "LOTE", "00", 3, 0}, {reg1, 3, "V", "SEQUENCIA", "0000", 5, 0},
                {reg1, 4, "V", "BANDA", "", 1, 0}, {reg2, 1, "V", "DESCRICAO_PECA", "", 20, 1}, {reg2, 2, "V", "PESO_LIQUIDO", "990D000", 8, 0},
                {reg2, 3, "V", "DATA_ABATE", "", 10, 0},
            };
            // Field rows reference the record ids drawn just above.
            for (const F& f : campos)
                s.insertWithId("zanto_ven.layout_exp_campo", "id_layout_exp_campo", "zanto_ven.sq_layout_exp_campo",
                               {{"id_layout_exp_registro", f.reg}, {"ordem", f.ordem}, {"tipo", QString::fromLatin1(f.tipo)},
                                {"conteudo", QString::fromLatin1(f.conteudo)}, {"formato", QString::fromLatin1(f.formato)},
                                {"tamanho", f.tamanho}, {"elimina_espaco_vazio", f.elimina}, {"nome", QString::fromLatin1(f.conteudo)}});
        }
        // Company parameters: the first company disqualifies per band, the second per carcass.
        for (int emp = 1; emp <= 2; ++emp) {
            // Both companies share the same layout, the label count and a 24 hour minimum
            // maturation. Tara differs, 0.85 against 0.9, and matches each company's hook tare.
            s.insert("zanto_pec.parametros", {{"codigo_empresa", emp}, {"utiliza_liberacao_camara", emp == 1 ? 1 : 0},
                                              {"observacao_checagem_ph", QStringLiteral("pH medido no músculo Longissimus dorsi, 24 h após o abate.")},
                                              {"tara_pesagem_carcaca", emp == 1 ? 0.85 : 0.9}, {"utiliza_desclassificacao_banda", emp == 1 ? 1 : 0},
                                              {"digita_ph_coletor", 0}, {"layout_etiqueta_classificacao", layoutZpl}, {"quantidade_etiquetas", 1},
                                              {"local_imp_etq_rastreabilidade", 0}, {"tempo_minimo_maturacao", 24}});
            // The first company's quartering does not block on the weighing check, while the
            // second's does.
            s.insert("zanto_pcp.parametros", {{"codigo_empresa", emp}, {"bloqueia_quarteio_pesagem_conf", emp == 1 ? 0 : 1},
                                              {"ph_minimo", 5.4}, {"ph_maximo", emp == 1 ? 5.8 : 6.0},
                                              // Added to ph_maximo for halves that have not matured: up to 6.4 in both.
                                              {"ph_maximo_nao_maturado", emp == 1 ? 0.6 : 0.4}});
            // Parameter id equals the company code, so ids 1 and 2.
            s.insert("zanto_pcp.parametro_numero_etiqueta", {{"id_parametro_numero_etiqueta", emp}, {"codigo_empresa", emp},
                                                             {"formato_numero_caixa", QStringLiteral("000000000")}, {"imprime_empresa", 1}});
        }
        // Products, species and hook tares.
        const double prodBoi = s.insertWithId("zanto_ven.produto", "sequencial_produto", "zanto_ven.sq_produto",
                                              {{"codigo_produto", 1001}, {"descricao", QStringLiteral("Quarto bovino com osso - macho")}, {"unidade_medida", QStringLiteral("KG")}, {"dias_validade", 30}});
        const double prodVaca = s.insertWithId("zanto_ven.produto", "sequencial_produto", "zanto_ven.sq_produto",
                                               {{"codigo_produto", 1002}, {"descricao", QStringLiteral("Quarto bovino com osso - fêmea")}, {"unidade_medida", QStringLiteral("KG")}, {"dias_validade", 30}});
        const double grupo = s.insertWithId("zanto_pec.grupo_especie", "id_grupo_especie", "zanto_pec.sq_grupo_especie", {{"descricao", QStringLiteral("Bovinos")}});
        const double boi = s.insertWithId("zanto_pec.especie_gado", "id_especie_gado", "zanto_pec.sq_especie_gado",
                                          {{"descricao", QStringLiteral("Boi")}, {"sigla", QStringLiteral("BOI")}, {"id_grupo_especie", grupo}, {"sequencial_produto", prodBoi}});
        const double vaca = s.insertWithId("zanto_pec.especie_gado", "id_especie_gado", "zanto_pec.sq_especie_gado",
                                           {{"descricao", QStringLiteral("Vaca")}, {"sigla", QStringLiteral("VACA")}, {"id_grupo_especie", grupo}, {"sequencial_produto", prodVaca}});
        // One tare per company for the single species group.
        for (int emp = 1; emp <= 2; ++emp)
            s.insertWithId("zanto_pec.tara_grupo_especie", "id_tara_grupo_especie", "zanto_pec.sq_tara_grupo_especie",
                           {{"codigo_empresa", emp}, {"id_grupo_especie", grupo}, {"tara", emp == 1 ? 0.85 : 0.9}});
        // Destinations and disqualification motives.
        const double destMi = s.insertWithId("zanto_pec.destino_abate", "id_destino_abate", "zanto_pec.sq_destino_abate",
                                             {{"sigla", QStringLiteral("MI")}, {"descricao", QStringLiteral("Mercado interno")}, {"desclassifica_ph", 0}});
        const double destUe = s.insertWithId("zanto_pec.destino_abate", "id_destino_abate", "zanto_pec.sq_destino_abate",
                                             {{"sigla", QStringLiteral("UE")}, {"descricao", QStringLiteral("União Europeia")}, {"desclassifica_ph", 1}, {"limite_ph", 5.8}});
        const double destCh = s.insertWithId("zanto_pec.destino_abate", "id_destino_abate", "zanto_pec.sq_destino_abate",
                                             {{"sigla", QStringLiteral("CH")}, {"descricao", QStringLiteral("China")}, {"desclassifica_ph", 1}, {"limite_ph", 6.0}});
        // PHA is the only motive with result PH, and the only one hidden from the chamber view.
        struct M { const char* sigla; const char* desc; const char* res; int camara; int ph; };
        const M motivos[] = {{"HEM", "Hematoma", "NE", 1, 0}, {"CONT", "Contaminação", "NE", 1, 0}, {"PHA", "pH alto", "PH", 0, 1},
                             {"ABS", "Abscesso", "NE", 1, 1}, {"FRAT", "Fratura", "NE", 1, 0}};
        for (const M& m : motivos)
            s.insertWithId("zanto_pec.motivo_desclassificacao", "id_motivo_desclassificacao", "zanto_pec.sq_motivo_desclassificacao",
                           {{"sigla", QString::fromLatin1(m.sigla)}, {"descricao", QString::fromUtf8(m.desc)},
                            {"resultado_classificacao", QString::fromLatin1(m.res)}, {"ativo", 1}, {"visib_camara", m.camara}, {"visib_ph", m.ph}});
        // People: employees with and without the reprint and write-off rights, a supplier.
        struct P { const char* nome; const char* user; int emp; };
        // Every person is an employee of the first company; the usernames tie them to the logins
        // added at the end.
        const P pessoas[] = {{"Ana Supervisora", "SUPERVISOR", 1}, {"Bruno Operador", "OPERADOR", 1}, {"Carla Inspetora", "INSPETOR", 1},
                             {"Administrador do Sistema", "ZANTO", 1}};
        // Entity codes and employee numbers run 101 to 104, because the counter is incremented
        // before use.
        int codigo = 100;
        for (const P& p : pessoas) {
            const double ent = s.insertWithId("zanto_ven.entidade", "id_entidade", "zanto_ven.sq_entidade",
                                              {{"codigo_entidade", ++codigo}, {"nome", QString::fromUtf8(p.nome)}, {"ativo", 1}});
            s.insertWithId("zanto_rh.funcionario", "id_funcionario", "zanto_rh.sq_funcionario",
                           {{"id_entidade", ent}, {"codigo_empresa", p.emp}, {"matricula", QString::number(codigo)},
                            {"username", QString::fromLatin1(p.user)}, {"funcao", QStringLiteral("Produção")}, {"ativo", 1}});
        }
        // Code 900 stays outside the employee range.
        const double fornecedor = s.insertWithId("zanto_ven.entidade", "id_entidade", "zanto_ven.sq_entidade",
                                                 {{"codigo_entidade", 900}, {"nome", QStringLiteral("Fazenda Boa Vista")}, {"ativo", 1}});

        // Lines, chambers, orders and carcasses of each company.
        PreviousDay ontem;
        // Counts carcasses across both companies, so badges 5000+g and ear tags 100000+g are
        // unique over the whole database.
        int seqAbateGlobal = 0;
        for (int emp = 1; emp <= 2; ++emp) {
            // Each company has a slaughter line (type M) and a tendal line (type T).
            const double linhaM = s.insertWithId("zanto_pcp.linha_producao", "id_linha_producao", "zanto_pcp.sq_linha_producao",
                                                 {{"codigo_empresa", emp}, {"descricao", emp == 1 ? QStringLiteral("Abate Bovinos") : QStringLiteral("Abate Filial")},
                                                  {"tipo_processo", QStringLiteral("M")}, {"ativa", 1}});
            const double linhaT = s.insertWithId("zanto_pcp.linha_producao", "id_linha_producao", "zanto_pcp.sq_linha_producao",
                                                 {{"codigo_empresa", emp}, {"descricao", emp == 1 ? QStringLiteral("Tendal Câmaras") : QStringLiteral("Tendal Filial")},
                                                  {"tipo_processo", QStringLiteral("T")}, {"ativa", 1}});
            // INSPETOR is not placed on the tendal line.
            for (const char* u : {"ZANTO", "SUPERVISOR", "OPERADOR"})
                s.insert("zanto_pcp.usuario_linha_producao", {{"id_linha_producao", linhaT}, {"username", QString::fromLatin1(u)}});
            // The active tendal production order of the day.
            const double ordem = s.insertWithId("zanto_pcp.tabela_pcp", "id_tabela_pcp", "zanto_pcp.sq_tabela_pcp",
                                                {{"codigo_empresa", emp}, {"id_linha_producao", linhaT}, {"origem", QStringLiteral("T")},
                                                 {"descricao", QStringLiteral("Tendal %1").arg(day.toString(QStringLiteral("dd/MM/yyyy")))},
                                                 {"data_producao", at(day, 0)}});
            // An open period, situacao 'A', from 06:00 on the slaughter day.
            s.insertWithId("zanto_pcp.historico_horas_tabela_pcp", "id_historico_horas_tabela_pcp", "zanto_pcp.sq_historico_horas_tabela_pcp",
                           {{"id_tabela_pcp", ordem}, {"situacao", QStringLiteral("A")}, {"data_inicio", at(day, 6)}, {"usuario", QStringLiteral("ZANTO")}});
            // Day numbers 101 and 102, one per company.
            const double dia = s.insertWithId("zanto_pec.dia", "id_dia", "zanto_pec.sq_dia",
                                              {{"codigo_empresa", emp}, {"numero_dia", 100 + emp}, {"data", at(day, 0)}});
            // The first company's ids are kept for the previous day, which is seeded after this
            // loop.
            if (emp == 1) {
                ontem.linha = linhaM;
                ontem.ordemTendal = ordem;
                ontem.fornecedor = fornecedor;
                ontem.boi = boi;
                ontem.destMi = destMi;
                ontem.destUe = destUe;
            }
            // Chambers with two rail addresses each.
            const int camaras = emp == 1 ? 3 : 2;
            // One pair of rail addresses per chamber, in chamber order.
            QVector<QPair<double, double>> enderecos;
            for (int c = 1; c <= camaras; ++c) {
                // Chamber codes are emp*10 + c: 11, 12 and 13 for the first company, 21 and 22 for
                // the second.
                const double cam = s.insertWithId("zanto_mat.camara", "id_camara", "zanto_mat.sq_camara",
                                                  {{"codigo_camara", emp * 10 + c}, {"descricao", QStringLiteral("Câmara %1").arg(emp * 10 + c)},
                                                   {"codigo_empresa", emp}, {"capacidade_carcacas", 400}, {"ativa", 1}});
                const double e1 = s.insertWithId("zanto_mat.endereco_almoxarifado", "id_endereco_almoxarifado", "zanto_mat.sq_endereco_almoxarifado",
                                                 {{"id_camara", cam}, {"codigo", QStringLiteral("C%1-T1").arg(emp * 10 + c)}, {"ativo", 1}});
                const double e2 = s.insertWithId("zanto_mat.endereco_almoxarifado", "id_endereco_almoxarifado", "zanto_mat.sq_endereco_almoxarifado",
                                                 {{"id_camara", cam}, {"codigo", QStringLiteral("C%1-T2").arg(emp * 10 + c)}, {"ativo", 1}});
                enderecos.push_back({e1, e2});
            }
            // Copied after every chamber of the first company exists.
            if (emp == 1) ontem.enderecos = enderecos;
            // Two purchase orders, one slaughter lot each; carcasses fill the chambers in turn.
            int seqAbate = 0;
            // The two lots split one sequence of carcasses, so numbering continues from the first
            // lot into the second.
            for (int lote = 1; lote <= 2; ++lote) {
                const double oc = s.insertWithId("zanto_pec.ordem_compra_gado", "id_ordem_compra_gado", "zanto_pec.sq_ordem_compra_gado",
                                                 {{"codigo_empresa", emp}, {"numero_ordem", emp * 1000 + lote}, {"id_linha_producao", linhaM},
                                                  {"id_entidade_fornecedor", fornecedor}, {"data_abate", at(day, 0)}});
                const double la = s.insertWithId("zanto_pec.lote_abate", "id_lote_abate", "zanto_pec.sq_lote_abate",
                                                 {{"id_ordem_compra_gado", oc}, {"sequencia", lote}, {"data_abate", at(day, 0)}});
                // porLote rounds up. With 5 carcasses per chamber the first company has total 15
                // and porLote 8, so lot 1 takes n 0 to 7 and lot 2 stops at n 14 after seven
                // carcasses.
                const int total = o.carcassesPerChamber * camaras;
                const int porLote = (total + 1) / 2;
                for (int k = 0; k < porLote && seqAbate < total; ++k) {
                    const int n = seqAbate++;
                    ++seqAbateGlobal;
                    // Carcasses take the chambers in turn: n 0, 1, 2, 3 go to chambers 0, 1, 2, 0
                    // when there are three.
                    const int c = n % camaras;
                    // Every seventh carcass trades its half B with the next carcass, which hangs in
                    // the next chamber: a chamber keeps twice as many halves as carcasses.
                    int cB = c;
                    // n%7 == 6 sends half B to the next carcass's chamber and n%7 == 0 sends it to
                    // the previous one's. With three chambers, n 6 has A in 0 and B in 1, and n 7
                    // has A in 1 and B in 0. A last carcass at n%7 == 6 keeps both halves
                    // together.
                    if (n % 7 == 6 && n + 1 < total) cB = (n + 1) % camaras;
                    else if (n % 7 == 0 && n > 0) cB = (n - 1) % camaras;
                    const auto& endA = enderecos[c];
                    const auto& endB = enderecos[cB];
                    // 37*g mod 29 spreads weights over 0 to 28, plus 0 to 0.875 in eighths, so
                    // peso1 lies between 118 and 146.875. For g = 1 and n = 0 this gives 118 + 8 =
                    // 126.
                    const double p1 = 118.0 + (seqAbateGlobal * 37 % 29) + 0.125 * (n % 8);
                    // peso2 lies between 1.5 and 0.5 kg below peso1; n = 0 gives 124.5.
                    const double p2 = p1 - 1.5 + 0.25 * (n % 5);
                    // The weighing minute is n % 60, so times repeat after sixty carcasses.
                    const double cp = s.insertWithId("zanto_pec.carcaca_pesagem", "id_carcaca_pesagem", "zanto_pec.sq_carcaca_pesagem",
                                                     {{"codigo_empresa", emp}, {"peso1", p1}, {"peso2", p2}, {"data_pesagem", at(day, 7, n % 60)},
                                                      {"usuario", QStringLiteral("ZANTO")}});
                    // By n % 5: 0 gives UE, 1 gives CH and 2 to 4 give MI, which is 20, 20 and 60
                    // percent.
                    const double destino = n % 5 == 0 ? destUe : n % 5 == 1 ? destCh : destMi;
                    // Every third carcass (n%3 == 0) is a cow, sexo F; odd n hang on the second
                    // rail of each chamber and even n on the first.
                    s.insertWithId("zanto_pec.registro_abate", "id_registro_abate", "zanto_pec.sq_registro_abate",
                                   {{"codigo_empresa", emp}, {"id_lote_abate", la}, {"id_dia", dia}, {"id_especie", n % 3 == 0 ? vaca : boi},
                                    {"sequencia_abate", n + 1}, {"data_abate", at(day, 7, n % 60)},
                                    {"cracha", QStringLiteral("%1").arg(5000 + seqAbateGlobal)},
                                    {"numero_brinco", QStringLiteral("BR%1").arg(100000 + seqAbateGlobal)}, {"sexo", n % 3 == 0 ? QStringLiteral("F") : QStringLiteral("M")},
                                    {"id_carcaca_pesagem", cp}, {"id_endereco_almoxarifado", (n % 2 ? endA.second : endA.first)},
                                    {"id_endereco_almoxarifado_b", (n % 2 ? endB.second : endB.first)},
                                    {"id_destino_origem_final", destino}, {"resultado_classificacao", QStringLiteral("EX")}});
                }
                // A sanitary slaughter of the lot, held in the first chamber.
                s.insertWithId("zanto_pec.abate_sanitario", "id_abate_sanitario", "zanto_pec.sq_abate_sanitario",
                               {{"id_lote_abate", la}, {"id_endereco_almoxarifado", enderecos[0].first},
                                {"numero_brinco", QStringLiteral("SAN%1%2").arg(emp).arg(lote)}, {"data_abate", at(day, 9)},
                                {"motivo", QStringLiteral("Tuberculose")}});
            }
        }

        // Runs after both companies' loops because it needs the first company's ids, and it is
        // dated the day before the slaughter date.
        if (o.previousDay) seedPreviousDay(db, s, ontem, day.addDays(-1));

        // Devices of the local station: a network scale on the loopback and a keyboard tag reader.
        for (int emp = 1; emp <= 2; ++emp) {
            // One simulated scale model and one station per company.
            const double modelo = s.insertWithId("zanto_pcp.balanca", "id_balanca", "zanto_pcp.sq_balanca",
                                                 {{"nome_modelo_balanca", QStringLiteral("Simulada %1").arg(emp)}, {"rotina", QStringLiteral("G")}});
            // The station name is stored in upper case; the printer port points at the loopback.
            const double est = s.insertWithId("zanto_pcp.parametro_balanca", "id_parametro_balanca", "zanto_pcp.sq_parametro_balanca",
                {{"codigo_empresa", emp}, {"estacao", o.stationName.toUpper()}, {"descricao", QStringLiteral("Estação de pH")},
                 {"balanca", QStringLiteral("SIMULADA")}, {"sleep", 0}, {"caracter_estab", QStringLiteral("S")}, {"utiliza_estabilizacao_balanca", 1},
                 {"tamanho_string", 6}, {"numero_decimais", 3}, {"inicio_string", 2}, {"fim_string", 13}, {"posicoes_peso", 3},
                 {"posicoes_estab", 2}, {"quantidade_verificacao_peso", 3}, {"bits_segundos", 9600}, {"bits_dados", 8}, {"bits_parada", 1},
                 {"paridade", QStringLiteral("NENHUM")}, {"controle_fluxo", QStringLiteral("NENHUM")}, {"tipo_leitor", QStringLiteral("T")},
                 {"utiliza_leitor_ph", 0}, {"tipo_leitor_ph", QStringLiteral("T")}, {"tamanho_medicao_ph", 4}, {"posicao_inicio_medicao_ph", 1},
                 {"numero_decimais_medicao_ph", 2}, {"terminal_sem_porta_serial", 0}, {"porta_impressora_1", QStringLiteral("127.0.0.1:9100")},
                 {"resolucao_impressora_zebra", QStringLiteral("1")}});
            // The network scale is the default item (padrao 1) and uses the configured port on the
            // loopback.
            s.insertWithId("zanto_pcp.parametro_balanca_item", "id_parametro_balanca_item", "zanto_pcp.sq_parametro_balanca_item",
                           {{"id_parametro_balanca", est}, {"id_balanca", modelo}, {"descricao", QStringLiteral("Balança de rede")}, {"padrao", 1},
                            {"comunicacao", QStringLiteral("I")}, {"ip", QStringLiteral("127.0.0.1")}, {"ip_porta", o.scalePort}});
            // A serial alternative, not the default, with port detection enabled.
            s.insertWithId("zanto_pcp.parametro_balanca_item", "id_parametro_balanca_item", "zanto_pcp.sq_parametro_balanca_item",
                           {{"id_parametro_balanca", est}, {"id_balanca", modelo}, {"descricao", QStringLiteral("Balança serial")}, {"padrao", 0},
                            {"comunicacao", QStringLiteral("S")}, {"porta", QStringLiteral("COM1")}, {"detectar_porta_serial", 1}});
        }
        // Data is committed before the logins are created.
        db.commit();
    } catch (...) {
        // Rolls back every demo row and rethrows, so callers see the original error.
        db.rollback();
        throw;
    }
    // Logins and rights (role DDL on PostgreSQL runs outside the data transaction).
    addUser(db, QStringLiteral("ZANTO"), senhas.value(QStringLiteral("ZANTO")), UserRights{false, false, false, true, true, {1, 2}});
    addUser(db, QStringLiteral("SUPERVISOR"), senhas.value(QStringLiteral("SUPERVISOR")), UserRights{false, false, false, true, true, {1}});
    addUser(db, QStringLiteral("OPERADOR"), senhas.value(QStringLiteral("OPERADOR")), UserRights{false, false, true, false, false, {1}});
    addUser(db, QStringLiteral("INSPETOR"), senhas.value(QStringLiteral("INSPETOR")), UserRights{true, true, true, false, false, {1}});
    // The role password is set only when one is given, under the upper-case role name ZANTO_USER.
    if (!o.rolePassword.isEmpty()) setRolePassword(db, QStringLiteral("ZANTO_USER"), o.rolePassword);
}

} // namespace zanto::erp
