#pragma once
#include "db/Params.h"

#include <QStringList>
#include <QVector>
#include <exception>
#include <functional>

namespace zanto::framework {

// One row of the filter dialog.
struct CriterioFiltro {
    QString conector;   // "E" or "OU"
    QString campo;
    QString operador;   // see ConstrutorFiltro::operadores()
    QString valor1;
    QString valor2;
};

// Turns filter criteria into the WHERE part of a list statement. Text values become literals with
// their quotes doubled, numbers are taken only in plain form, dates (dd/mm/yyyy) are bound as
// parameters: no value can change the statement.
class ConstrutorFiltro {
public:
    struct Resultado {
        QStringList linhas;    // the statement with the new WHERE part, without the ordering
        QStringList orderBy;   // the ORDER BY part, from its marker on
        db::Params datas;      // date values, bound by name
    };
    enum class Erro { DataInvalida, ValorInvalido };
    class Falha : public std::exception {
    public:
        explicit Falha(Erro e) : m_erro(e) {}
        Erro erro() const { return m_erro; }
        const char* what() const noexcept override { return "invalid filter value"; }

    private:
        Erro m_erro;
    };
    // The kind of a field of the main query; throws when the query has no such field.
    using TipoCampo = std::function<db::FieldType(const QString& campo)>;

    static QStringList operadores();
    static Resultado construir(const QStringList& sql, const QVector<CriterioFiltro>& criterios, const TipoCampo& tipo);

private:
    static QString valor(const QString& texto, db::FieldType tipo, Resultado& r);
};

} // namespace zanto::framework
