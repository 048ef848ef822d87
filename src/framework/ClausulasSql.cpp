/*
 * ClausulasSql locates the marker lines in a statement held one line per entry, quotes column
 * names for SQL, and rewrites the ORDER BY part that follows its marker.
 */
#include "framework/ClausulasSql.h"

namespace zanto::framework {

const QString ClausulasSql::MarcadorWhere = QStringLiteral("/* Clausula WHERE */");
const QString ClausulasSql::MarcadorOrderBy = QStringLiteral("/* Clausula ORDER BY */");

int ClausulasSql::ultimaLinha(const QStringList& sql, const QString& marcador)
{
    // Scans from the end, so the last occurrence wins when a marker appears more than once.
    for (int i = sql.size() - 1; i >= 0; --i)
        if (sql[i].contains(marcador)) return i;
    return -1;
}

QString ClausulasSql::identificador(const QString& campo)
{
    QString s = campo;
    // Doubles embedded quotes, so a"b becomes "a""b".
    s.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

void ClausulasSql::ordenarPor(QStringList& sql, const QString& campo, const QString& prefixo)
{
    const int i = ultimaLinha(sql, MarcadorOrderBy);
    if (i > 0) {
        while (sql.size() > i) sql.removeLast();
    } else {
        sql << MarcadorWhere;
    }
    // For example, prefixo "t." and campo "nome" give ORDER BY t."nome".
    sql << MarcadorOrderBy << QStringLiteral("ORDER BY ") + prefixo + identificador(campo);
}

} // namespace zanto::framework
