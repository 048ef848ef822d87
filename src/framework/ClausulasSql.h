#pragma once
#include <QString>
#include <QStringList>

namespace zanto::framework {

// The marker lines of list and search statements: the WHERE part starts at the line holding
// "/* Clausula WHERE */" and the ORDER BY part at the line holding "/* Clausula ORDER BY */".
class ClausulasSql {
public:
    static const QString MarcadorWhere;
    static const QString MarcadorOrderBy;

    // Index of the last line containing the marker; -1 when none.
    static int ultimaLinha(const QStringList& sql, const QString& marcador);
    // A column name as a quoted identifier.
    static QString identificador(const QString& campo);
    // Replaces the ordering: drops the ORDER BY marker line and everything after it (or, with no
    // marker past the first line, appends the WHERE marker), then appends the marker and
    // "ORDER BY <prefixo>"<campo>"".
    static void ordenarPor(QStringList& sql, const QString& campo, const QString& prefixo = {});
};

} // namespace zanto::framework
