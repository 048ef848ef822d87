/*
 * Builds the filters for a quarter-label reprint from the operator's choices, and builds the list
 * of port names that labels may be sent to. gravarClausulaIn puts the quarter and band codes into
 * the module key table. filtrarQuartosBandas writes the same codes straight into a wrapper around
 * the label SQL. portasEtiqueta places the fixed port names first and the station's other
 * configured ports after them; isLabelPort checks a name against that list.
 */
#include "labels/EscolhaEtiqueta.h"

#include "labels/PrinterPort.h"

#include "core/U_ZANTO.h"

#include <QStringList>

namespace zanto::labels {

void EscolhaEtiqueta::gravarClausulaIn() const
{
    // Clears all three keys first, so a box unchecked since the last call leaves no stale code;
    // with every flag false the keys end up empty.
    for (int chave : {1, 2, 3}) module::limparClausulaIn(chave);
    // Quarter codes on key 1 are traseiro 1, pontaAgulha 2, dianteiro 3; with only traseiro and
    // dianteiro checked the key holds 1.0 and 3.0.
    if (traseiro) module::inserirClausulaIn(1, 1.0);
    if (pontaAgulha) module::inserirClausulaIn(1, 2.0);
    if (dianteiro) module::inserirClausulaIn(1, 3.0);
    // Each band is written twice, as a letter on key 2 and as a number on key 3, because the BANDA
    // column may hold either form.
    if (bandaA) {
        module::inserirClausulaIn(2, QStringLiteral("A"));
        module::inserirClausulaIn(3, 1.0);
    }
    if (bandaB) {
        module::inserirClausulaIn(2, QStringLiteral("B"));
        module::inserirClausulaIn(3, 2.0);
    }
}

QStringList portasEtiqueta()
{
    QStringList portas = {QStringLiteral("PRN"), QStringLiteral("TSPRN"), QStringLiteral("LPT1"), QStringLiteral("LPT2"),
                          QStringLiteral("LPT3"), QStringLiteral("COM1"), QStringLiteral("COM2"), QStringLiteral("COM3")};
    QStringList configuradas;
    // Each configured name is trimmed and upper-cased, then dropped if it is empty, already a
    // fixed name or already added; " lpt1 ", "zebra" and "Zebra" add only "ZEBRA".
    for (const QString& nome : configuredPorts()) {
        const QString p = nome.trimmed().toUpper();
        if (!p.isEmpty() && !portas.contains(p) && !configuradas.contains(p)) configuradas << p;
    }
    // Only the configured names are sorted; the fixed names keep their order at the front.
    configuradas.sort();
    return portas + configuradas;
}

// The match is exact and case-sensitive, so "lpt1" is refused while "LPT1" is accepted; the list
// is rebuilt on every call.
bool isLabelPort(const QString& porta) { return portasEtiqueta().contains(porta); }

namespace {

// An IN list of fixed codes; none matches nothing.
QString inList(const QStringList& codigos) { return codigos.isEmpty() ? QStringLiteral("NULL") : codigos.join(QStringLiteral(", ")); }

} // namespace

QString filtrarQuartosBandas(const QString& sqlEtiqueta, bool temBanda, const QString& banda, const QString& origem,
                             const EscolhaEtiqueta& escolha)
{
    // The SQL comes back unchanged when there is no BANDA column, or when the first row has
    // neither a band nor an origin.
    if (!temBanda || (banda.isEmpty() && origem.isEmpty())) return sqlEtiqueta;
    // Wraps the label SQL as derived table T; "WHERE 1 = 1" lets every later filter begin with
    // AND.
    QString sql = QStringLiteral("SELECT T.*                 \r  FROM (") + sqlEtiqueta + QStringLiteral(" ) T          \r WHERE 1 = 1 \r");
    if (!banda.isEmpty()) {
        QStringList letras, numeros, pecas;
        if (escolha.bandaA) {
            letras << QStringLiteral("'A'");
            numeros << QStringLiteral("1");
        }
        if (escolha.bandaB) {
            letras << QStringLiteral("'B'");
            numeros << QStringLiteral("2");
        }
        if (escolha.traseiro) pecas << QStringLiteral("1");
        if (escolha.pontaAgulha) pecas << QStringLiteral("2");
        if (escolha.dianteiro) pecas << QStringLiteral("3");
        // The first row's band decides the code form: a leading 'A' or 'B' selects letter codes,
        // anything else selects numbers. For example, banda "2" with only bandaB checked gives
        // BANDA IN (2).
        const QChar c = banda.at(0);
        if (c == QLatin1Char('A') || c == QLatin1Char('B'))
            sql += QStringLiteral(" AND BANDA  IN (") + inList(letras) + QStringLiteral(") \r");
        else
            sql += QStringLiteral(" AND BANDA  IN (") + inList(numeros) + QStringLiteral(") \r");
        // Origin is filtered only inside the band branch. A checked quarter list that is empty
        // becomes IN (NULL), which matches no row.
        if (!origem.isEmpty()) sql += QStringLiteral(" AND ORIGEM IN (") + inList(pecas) + QStringLiteral(")   ");
    }
    return sql;
}

} // namespace zanto::labels
