/*
 * Asks the database about an unhandled error. A text test spots online-accounting errors, a
 * package function gives the user's wording, and two anonymous blocks record and then clear the
 * accounting inconsistencies.
 */
#include "core/ServerErrors.h"
#include "db/ModuleDatabaseName.h"
#include "db/Query.h"


namespace zanto::module {

bool ServerErrors::contabil(const QString& message)
{
    return message.contains(QLatin1String("CTB_ONLINE"));
}

QString ServerErrors::textoUsuario(const QString& message)
{
    db::Query q(db::kDataBase);
    q.sql() << QStringLiteral("select zanto.pkg_erro.mensagem_erro(:1) mensagem from dual");
    q.paramByName(QStringLiteral("1")).setAsString(message);
    q.open();
    // A query that returns no row yields an empty string rather than an error.
    return q.isEmpty() ? QString() : q.fieldByName(QStringLiteral("mensagem")).asString();
}

void ServerErrors::gravarInconsistencias()
{
    db::Query q(db::kDataBase);
    // The pieces join with no separator, so the leading spaces of the middle piece are what keep
    // BEGIN apart from the call.
    q.sql() << QStringLiteral("BEGIN") + QStringLiteral("  ZANTO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;") + QStringLiteral("END;");
    q.execSQL();
}

void ServerErrors::zerarInconsistencias()
{
    db::Query q(db::kDataBase);
    q.sql() << QStringLiteral("BEGIN") + QStringLiteral("  ZANTO_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;")
                   + QStringLiteral("  DELETE ZANTO_FIS.INCONSISTENCIA_CONTABILIZACAO;") + QStringLiteral("END;");
    q.execSQL();
}

} // namespace zanto::module
