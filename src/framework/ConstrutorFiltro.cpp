/*
 * ConstrutorFiltro turns the filter dialog's rows into the WHERE lines of a list statement.
 * construir first cuts the statement at its markers, keeping the ORDER BY part separate. It then
 * appends one line per criterion, turning each value into SQL through valor by field kind. Date
 * values go into Resultado::datas as named parameters, which the caller must bind. A Falha thrown
 * by any criterion ends the whole build.
 */
#include "framework/ConstrutorFiltro.h"
#include "framework/ClausulasSql.h"

#include <QDate>
#include <QRegularExpression>

namespace zanto::framework {

QStringList ConstrutorFiltro::operadores()
{
    return {QStringLiteral("CONTENDO"), QStringLiteral("DENTRO"), QStringLiteral("DIFERENTE"), QStringLiteral("ENTRE"),
            QStringLiteral("FINALIZADO"), QStringLiteral("IGUAL"), QStringLiteral("INICIADO"), QStringLiteral("MAIOR"),
            QStringLiteral("MAIOR IGUAL"), QStringLiteral("MENOR"), QStringLiteral("MENOR IGUAL"), QStringLiteral("NULO")};
}

QString ConstrutorFiltro::valor(const QString& texto, db::FieldType tipo, Resultado& r)
{
    switch (tipo) {
    case db::FieldType::String:
    case db::FieldType::Memo:
    case db::FieldType::Unknown: {
        // Text kinds become literals with their quotes doubled, so O'Neil becomes 'O''Neil'.
        QString s = texto;
        s.replace(QLatin1Char('\''), QStringLiteral("''"));
        return QLatin1Char('\'') + s + QLatin1Char('\'');
    }
    case db::FieldType::DateTime: {
        // The padded form is tried first, then the unpadded one, so both 05/03/2024 and 5/3/2024
        // parse.
        QDate d = QDate::fromString(texto, QStringLiteral("dd/MM/yyyy"));
        if (!d.isValid()) d = QDate::fromString(texto, QStringLiteral("d/M/yyyy"));
        if (!d.isValid()) throw Falha(Erro::DataInvalida);
        // Numbering by the count already held gives each date in one filter its own name:
        // FILTRO_DATA_1, FILTRO_DATA_2, and so on.
        const QString nome = QStringLiteral("FILTRO_DATA_%1").arg(r.datas.count() + 1);
        r.datas.add(db::Param(nome, db::FieldType::DateTime, QDateTime(d, QTime(0, 0))));
        return QLatin1Char(':') + nome;
    }
    default: {
        // Accepts only an optional minus sign, digits and an optional decimal part, with no
        // exponent or thousands separator.
        static const QRegularExpression numero(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$"));
        if (!numero.match(texto).hasMatch()) throw Falha(Erro::ValorInvalido);
        return texto;
    }
    }
}

ConstrutorFiltro::Resultado ConstrutorFiltro::construir(const QStringList& sql, const QVector<CriterioFiltro>& criterios,
                                                        const TipoCampo& tipo)
{
    Resultado r;
    r.linhas = sql;
    // A marker on the very first line counts as absent.
    const int w = ClausulasSql::ultimaLinha(sql, ClausulasSql::MarcadorWhere);
    const int o = ClausulasSql::ultimaLinha(sql, ClausulasSql::MarcadorOrderBy);
    // The ordering is cut off first. The WHERE cut is then applied only if its marker still lies
    // inside what remains.
    if (o > 0) {
        r.orderBy = r.linhas.mid(o);
        r.linhas = r.linhas.mid(0, o);
    }
    if (w > 0 && w < r.linhas.size()) r.linhas = r.linhas.mid(0, w);

    for (int i = 0; i < criterios.size(); ++i) {
        const CriterioFiltro& c = criterios[i];
        const db::FieldType t = tipo(c.campo);
        QString conector;
        // The first criterion has no connector. Later ones take OR for "OU" and AND for anything
        // else.
        if (i > 0) conector = c.conector == QLatin1String("OU") ? QStringLiteral("OR") : QStringLiteral("AND");
        const QString op = c.operador;
        QString v = c.valor1.trimmed();
        // The wildcards are added before the kind is known. With a date or number field, a pattern
        // operator reaches valor with '%' attached, which fails the date or number check and
        // throws.
        if (op == QLatin1String("INICIADO")) v = v + QLatin1Char('%');
        else if (op == QLatin1String("FINALIZADO")) v = QLatin1Char('%') + v;
        else if (op == QLatin1String("CONTENDO")) v = QLatin1Char('%') + v + QLatin1Char('%');

        QString sqlOp, sqlValor;
        if (op == QLatin1String("NULO")) {
            sqlOp = QStringLiteral("IS NULL");
        } else if (op == QLatin1String("DENTRO")) {
            sqlOp = QStringLiteral("IN");
            QStringList itens;
            // DENTRO splits the raw first value on commas and converts each item separately. For
            // example, "1, 2,3" gives (1, 2, 3).
            for (const QString& item : c.valor1.split(QLatin1Char(','))) itens << valor(item.trimmed(), t, r);
            sqlValor = QLatin1Char('(') + itens.join(QStringLiteral(", ")) + QLatin1Char(')');
        } else if (op == QLatin1String("ENTRE")) {
            sqlOp = QStringLiteral("BETWEEN");
            const QString de = valor(v, t, r);
            sqlValor = de + QStringLiteral(" AND ") + valor(c.valor2.trimmed(), t, r);
        } else {
            static const QHash<QString, QString> simples = {
                {QStringLiteral("IGUAL"), QStringLiteral("=")},      {QStringLiteral("MAIOR"), QStringLiteral(">")},
                {QStringLiteral("MAIOR IGUAL"), QStringLiteral(">=")}, {QStringLiteral("MENOR"), QStringLiteral("<")},
                {QStringLiteral("MENOR IGUAL"), QStringLiteral("<=")}, {QStringLiteral("DIFERENTE"), QStringLiteral("<>")},
                {QStringLiteral("INICIADO"), QStringLiteral("LIKE")},  {QStringLiteral("FINALIZADO"), QStringLiteral("LIKE")},
                {QStringLiteral("CONTENDO"), QStringLiteral("LIKE")}};
            const auto it = simples.find(op);
            // An operator outside the table and outside the three special cases throws
            // ValorInvalido.
            if (it == simples.end()) throw Falha(Erro::ValorInvalido);
            sqlOp = *it;
            sqlValor = valor(v, t, r);
        }
        // The marker and a bare "WHERE " line are added once, before the first criterion. Later
        // lines continue the condition with their connector.
        if (i == 0) r.linhas << ClausulasSql::MarcadorWhere << QStringLiteral("WHERE ");
        r.linhas << conector + QStringLiteral("  ") + ClausulasSql::identificador(c.campo) + QLatin1Char(' ') + sqlOp
                        + QLatin1Char(' ') + sqlValor;
    }
    return r;
}

} // namespace zanto::framework
