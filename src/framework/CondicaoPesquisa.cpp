/*
 * CondicaoPesquisa builds the search bar's single WHERE line and places it in a statement held one
 * line per entry. linhaWhere returns the line, with the column wrapped for type and case, and
 * writes the value to bind through its out parameter. aplicar then swaps that line in between the
 * WHERE and ORDER BY markers.
 */
#include "framework/CondicaoPesquisa.h"
#include "framework/ClausulasSql.h"

namespace zanto::framework {

const QString CondicaoPesquisa::Parametro = QStringLiteral("PESQUISA_VALOR");

QString CondicaoPesquisa::Predicado(int operador, QString& valor)
{
    const QString bind = QLatin1Char(':') + Parametro;
    switch (operador) {
    // The LIKE operators add their wildcards to the bound value itself, never to the SQL text.
    case Iniciado: valor = valor + QLatin1Char('%'); return QStringLiteral(" LIKE ") + bind;
    case Finalizado: valor = QLatin1Char('%') + valor; return QStringLiteral(" LIKE ") + bind;
    case Contendo: valor = QLatin1Char('%') + valor + QLatin1Char('%'); return QStringLiteral(" LIKE ") + bind;
    case Menor: return QStringLiteral(" < ") + bind;
    case MenorIgual: return QStringLiteral(" <= ") + bind;
    case Maior: return QStringLiteral(" > ") + bind;
    case MaiorIgual: return QStringLiteral(" >= ") + bind;
    case Diferente: return QStringLiteral(" <> ") + bind;
    case Igual:
    default: return QStringLiteral(" = ") + bind;
    }
}

// For example, campo "nome", Maiusculas, Contendo and " ab " give WHERE UPPER("nome") LIKE
// :PESQUISA_VALOR, with the value "%AB%".
QString CondicaoPesquisa::linhaWhere(const QString& campo, bool campoTexto, Caixa caixa, int operador, const QString& texto,
                                     QString* valor)
{
    QString coluna = ClausulasSql::identificador(campo);
    if (!campoTexto) coluna = QStringLiteral("CAST(%1 AS VARCHAR(4000))").arg(coluna);
    QString v = texto.trimmed();
    // The same case rule is applied to both the column and the value, so the comparison ignores
    // case unless Identico is chosen.
    switch (caixa) {
    case Maiusculas:
        coluna = QStringLiteral("UPPER(%1)").arg(coluna);
        v = v.toUpper();
        break;
    case Minusculas:
        coluna = QStringLiteral("LOWER(%1)").arg(coluna);
        v = v.toLower();
        break;
    case Identico:
        break;
    }
    const QString comparacao = Predicado(operador, v);
    *valor = v;
    return QStringLiteral("WHERE ") + coluna + comparacao;
}

void CondicaoPesquisa::aplicar(QStringList& sql, const QString& linhaWhere)
{
    int w = ClausulasSql::ultimaLinha(sql, ClausulasSql::MarcadorWhere);
    int o = ClausulasSql::ultimaLinha(sql, ClausulasSql::MarcadorOrderBy);
    // For example, [SELECT, FROM t, ORDER marker, ORDER BY x] gets a WHERE marker inserted at
    // index 2. The ORDER marker moves to index 3, and the removal loop below then takes out the
    // marker just inserted before it is inserted again.
    if (w < 0) {
        // No WHERE marker: the condition goes before the ordering, or at the end.
        w = o >= 0 ? o : int(sql.size());
        sql.insert(w, ClausulasSql::MarcadorWhere);
        if (o >= 0) ++o;
    }
    // Everything from the WHERE marker up to the ORDER BY marker is removed. If there is no
    // ordering, or its marker comes before the WHERE marker, everything to the end is removed.
    const int fim = o > w ? o : int(sql.size());
    for (int i = w; i < fim; ++i) sql.removeAt(w);
    sql.insert(w, ClausulasSql::MarcadorWhere);
    sql.insert(w + 1, linhaWhere);
}

} // namespace zanto::framework
