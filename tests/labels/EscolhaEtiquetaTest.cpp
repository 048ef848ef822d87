/*
 * Checks filtrarQuartosBandas, which narrows a label query to the quarters and bands of an
 * EscolhaEtiqueta, by running both the given and the returned SQL on each backend. The fixture's
 * filtrar reads the first row's BANDA and ORIGEM before calling the filter, and linhas turns any
 * statement's rows into sorted "BANDA|ORIGEM" strings. Each case then checks the shape of the
 * statement and the rows it selects.
 */
#include "labels/EscolhaEtiqueta.h"

#include "db/Query.h"
#include "LabelTestSupport.h"

#include <gtest/gtest.h>

using namespace zanto;
using namespace zanto::labels;

namespace {

class QuarterFilterTest : public test::EstacaoEtiquetas {
protected:
    // The label SQL narrowed as the reprint narrows it: decided on its first row.
    QString filtrar(const QString& sql, const EscolhaEtiqueta& e)
    {
        // The filter decides from the first row alone, so the input must have one; the "BANDA
        // empty, ORIGEM not" case shows a later row with a band does not change that decision.
        db::Query q(db::kDataBase);
        q.sql() << sql;
        q.open();
        EXPECT_FALSE(q.isEmpty());
        q.first();
        const db::Field* banda = q.findField(QStringLiteral("BANDA"));
        const db::Field* origem = q.findField(QStringLiteral("ORIGEM"));
        // A missing BANDA column is passed as false with an empty value, and the "no BANDA column"
        // case expects that to leave the SQL unchanged.
        return filtrarQuartosBandas(sql, banda != nullptr, banda ? banda->asString() : QString(), origem ? origem->asString() : QString(), e);
    }
    // Its rows as "BANDA|ORIGEM", sorted.
    QStringList linhas(const QString& sql)
    {
        db::Query q(db::kDataBase);
        q.sql() << sql;
        q.open();
        QStringList out;
        const db::Field* banda = q.findField(QStringLiteral("BANDA"));
        // Without a BANDA column each row shows "-" for it, so "-|1" tells an absent column from
        // an empty one such as "|1".
        for (q.first(); !q.eof(); q.next())
            out << (banda ? banda->asString() : QStringLiteral("-")) + QLatin1Char('|') + q.fieldByName(QStringLiteral("ORIGEM")).asString();
        // Sorted so that the cases compare sets of rows, not their order.
        out.sort();
        return out;
    }
};

// One row per band and quarter, in the order given.
QString quartos(const QStringList& bandas, const QStringList& origens)
{
    QStringList partes;
    int k = 0;
    for (const QString& b : bandas)
        for (const QString& o : origens)
            partes << QStringLiteral("SELECT %1 K, %2 BANDA, %3 ORIGEM FROM dual").arg(++k).arg(b, o);
    return partes.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY K");
}

EscolhaEtiqueta escolha(bool t, bool p, bool d, bool a, bool b)
{
    EscolhaEtiqueta e;
    e.traseiro = t;
    e.pontaAgulha = p;
    e.dianteiro = d;
    e.bandaA = a;
    e.bandaB = b;
    return e;
}

// Every branch of the quarter and band filter, run on the database.
TEST_P(QuarterFilterTest, EveryBranchOfTheFilter)
{
    const QStringList pecas = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
    // Unchanged is the input as given; WrapperOnly wraps it in SELECT T.* ... WHERE 1 = 1 with no
    // condition; Filtered adds a BANDA IN clause after that wrapper.
    enum class Forma { Unchanged, WrapperOnly, Filtered };
    struct Caso {
        const char* nome;
        QString sql;
        EscolhaEtiqueta escolha;
        Forma forma;
        QStringList linhas;
    };
    // The expectations tie dianteiro to ORIGEM 3 and traseiro with pontaAgulha to ORIGEM 1 and 2,
    // and band A to 1 when bands are numbers; with no band chosen the filtered statement selects
    // no row.
    const Caso casos[] = {
        {"bands as letters", quartos({QStringLiteral("'A'"), QStringLiteral("'B'")}, pecas), escolha(false, false, true, false, true),
         Forma::Filtered, {QStringLiteral("B|3")}},
        {"bands as numbers", quartos({QStringLiteral("1"), QStringLiteral("2")}, pecas), escolha(true, true, false, true, false),
         Forma::Filtered, {QStringLiteral("1|1"), QStringLiteral("1|2")}},
        {"no BANDA column",
         QStringLiteral("SELECT 1 K, 1 ORIGEM FROM dual UNION ALL SELECT 2, 3 FROM dual ORDER BY K"), escolha(false, false, true, false, true),
         Forma::Unchanged, {QStringLiteral("-|1"), QStringLiteral("-|3")}},
        {"BANDA empty, ORIGEM not",
         QStringLiteral("SELECT 1 K, NULL BANDA, 1 ORIGEM FROM dual UNION ALL SELECT 2, 'B', 3 FROM dual ORDER BY K"),
         escolha(false, false, true, true, false), Forma::WrapperOnly, {QStringLiteral("B|3"), QStringLiteral("|1")}},
        {"BANDA and ORIGEM empty",
         QStringLiteral("SELECT 1 K, NULL BANDA, NULL ORIGEM FROM dual UNION ALL SELECT 2, 'B', 3 FROM dual ORDER BY K"),
         escolha(true, false, false, true, false), Forma::Unchanged, {QStringLiteral("B|3"), QStringLiteral("|")}},
        {"BANDA without ORIGEM: the bands only",
         QStringLiteral("SELECT 1 K, 'A' BANDA, NULL ORIGEM FROM dual UNION ALL SELECT 2, 'B', 3 FROM dual UNION ALL SELECT 3, 'A', 2 FROM dual "
                        "ORDER BY K"),
         escolha(false, false, true, true, false), Forma::Filtered, {QStringLiteral("A|"), QStringLiteral("A|2")}},
        {"no band chosen", quartos({QStringLiteral("'A'"), QStringLiteral("'B'")}, pecas), escolha(true, true, true, false, false),
         Forma::Filtered, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString sql = filtrar(c.sql, c.escolha);
        switch (c.forma) {
        case Forma::Unchanged:
            EXPECT_EQ(sql, c.sql);
            break;
        case Forma::WrapperOnly:
            // With no band on the first row nothing follows WHERE 1 = 1, so every row comes back,
            // B|3 included.
            EXPECT_EQ(sql, QStringLiteral("SELECT T.*                 \r  FROM (") + c.sql + QStringLiteral(" ) T          \r WHERE 1 = 1 \r"));
            break;
        case Forma::Filtered:
            // Only the prefix is fixed; the IN lists are checked through the rows compared below.
            EXPECT_TRUE(sql.startsWith(QStringLiteral("SELECT T.*                 \r  FROM (") + c.sql + QStringLiteral(" ) T          \r WHERE 1 = 1 \r AND BANDA  IN (")))
                << qPrintable(sql);
            break;
        }
        EXPECT_EQ(linhas(sql), c.linhas);
    }
}

// The choice is in the statement itself: whatever the key table says afterwards (another
// reprint's choice), the statement selects what it was made with.
TEST_P(QuarterFilterTest, TheStatementKeepsItsChoiceWhateverTheKeyTableSays)
{
    const QString dados = quartos({QStringLiteral("'A'"), QStringLiteral("'B'")}, {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    const EscolhaEtiqueta primeira = escolha(true, true, true, true, true);
    // The full choice is written to the key table before the statement is built, and a narrower
    // one after it.
    primeira.gravarClausulaIn();
    const QString sql = filtrar(dados, primeira);
    escolha(false, false, true, false, true).gravarClausulaIn();
    // All six rows still come back, so the later write did not reach the statement.
    EXPECT_EQ(linhas(sql).size(), 6);
    EXPECT_FALSE(sql.contains(QLatin1String("CLAUSULA_IN"), Qt::CaseInsensitive)) << qPrintable(sql);
}

INSTANTIATE_TEST_SUITE_P(Backends, QuarterFilterTest, ZANTO_BACKENDS);

} // namespace
