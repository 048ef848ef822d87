#pragma once
#include <QString>
#include <QStringList>

namespace zanto::framework {

// The search bar's condition: a column, a comparison, a letter-case rule and a text. The text
// always reaches the database as the bound parameter :PESQUISA_VALOR.
class CondicaoPesquisa {
public:
    // Order of the comparison list.
    enum Operador { Iniciado, Finalizado, Contendo, Igual, Menor, MenorIgual, Maior, MaiorIgual, Diferente };
    enum Caixa { Maiusculas, Minusculas, Identico };
    static const QString Parametro;

    // The comparison part for an operator; turns the value into the pattern it needs.
    static QString Predicado(int operador, QString& valor);
    // "WHERE <column expression> <comparison>"; `valor` receives the text to bind. Columns that
    // are not text are compared as text.
    static QString linhaWhere(const QString& campo, bool campoTexto, Caixa caixa, int operador, const QString& texto,
                              QString* valor);
    // Drops the condition of the previous search and puts the new one at the WHERE marker.
    static void aplicar(QStringList& sql, const QString& linhaWhere);
};

} // namespace zanto::framework
