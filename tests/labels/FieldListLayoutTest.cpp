/*
 * Builds a field-list export layout in the database and checks the lines FieldListStatement makes
 * from it. Each case's registers and fields become rows of layout_exp_registro and
 * layout_exp_campo under layout 9000, beside data rows 8000 and 8001 in layout_exp. The fields
 * read through fieldListSql() are added to a statement of the case's variant, which wraps kData.
 * The lines, and the direct text when a case gives one, of that statement's result are compared
 * with the case on SQLite and PostgreSQL.
 */
#include "labels/FieldListLayout.h"

#include "db/Database.h"
#include "db/ModuleDatabaseName.h"
#include "db/Query.h"
#include "support/TestDb.h"

#include <gtest/gtest.h>

using namespace zanto;
using namespace zanto::labels;
using db::FieldType;
using db::Param;
using test::TestDb;

namespace {

// One layout_exp_campo row: in the cases C fields print CONTEUDO as text and V fields the column
// it names; TAMANHO is the width and ELIMINA goes to elimina_espaco_vazio.
struct Field {
    const char* tipo;
    const char* conteudo;
    const char* formato;
    int tamanho;
    int elimina;
};
// One layout_exp_registro row: each data row gives one line per register, in ORDEM; FIXO is what
// the FixedWidth and FreeWidth cases set apart.
struct Register {
    int ordem;
    int fixo;
    std::vector<Field> fields;
};
struct Case {
    const char* name;
    FieldListStatement::Variant variant;
    std::vector<Register> registers;
    QStringList lines;     // for the two data rows
    QString direct = {};   // the generator's direct text, when checked
};

// Two rows of data: texts, a number, a date, a memo, a binary column and hexadecimal UTF-16LE.
const QString kData = QStringLiteral(
    "SELECT l.descricao DESCRICAO, p.ph_maximo PH, l.data_utilizacao USO, l.sql TEXTO, e.logotipo LOGO, l.tipo HEX\n"
    "  FROM zanto_ven.layout_exp l, zanto_pcp.parametros p, zanto_fis.empresa e\n"
    " WHERE l.id_layout_exp >= :desde AND l.id_layout_exp < 8100 AND p.codigo_empresa = 1 AND e.codigo_empresa = 1\n"
    " ORDER BY l.id_layout_exp");

using V = FieldListStatement::Variant;

class FieldListLayoutTest : public ::testing::TestWithParam<std::tuple<TestDb::Backend, Case>> {};

} // namespace

TEST_P(FieldListLayoutTest, StatementAndLines)
{
    const auto& [backend, c] = GetParam();
    auto tdb = TestDb::createSeeded(backend);
    ZANTO_REQUIRE_DB(tdb);
    db::Database db(QString(db::kDataBase));
    db.attach(tdb->connection());
    // Each value is bound by its QVariant type: QString as String, QDateTime as DateTime and
    // anything else as Float, which is why ids and counts are passed as doubles.
    auto exec = [&db](const char* sql, std::initializer_list<std::pair<const char*, QVariant>> values) {
        db::Params p;
        for (const auto& [k, v] : values) p.add(Param(QString::fromLatin1(k), v.typeId() == QMetaType::QString ? FieldType::String : v.typeId() == QMetaType::QDateTime ? FieldType::DateTime : FieldType::Float, v));
        db.exec(QString::fromLatin1(sql), p);
    };
    const char* ins = "INSERT INTO zanto_ven.layout_exp (id_layout_exp, descricao, sql, data_utilizacao, tipo, novo_layout) VALUES (:i, :d, :s, :u, :t, 0)";
    exec(ins, {{"i", 8000.0}, {"d", QStringLiteral("Caixa")}, {"s", QStringLiteral("livre")}, {"u", QDateTime(QDate(2026, 12, 15), QTime(8, 30))}, {"t", QStringLiteral("4F006B00")}});
    exec(ins, {{"i", 8001.0}, {"d", QStringLiteral("Palete")}, {"s", QStringLiteral("x")}, {"u", QDateTime(QDate(2027, 1, 2), QTime(17, 5))}, {"t", QStringLiteral("2100")}});
    // Layout 9000 holds the field list itself; kData's bounds (from :desde up to 8100) keep it out
    // of the data, leaving two rows, Caixa then Palete.
    exec("INSERT INTO zanto_ven.layout_exp (id_layout_exp, descricao, novo_layout) VALUES (9000, 'lista', 0)", {});
    // Field ids rise past 9000 across all registers, while each register's field ORDEM restarts at
    // 1; register ids are 9000 plus ORDEM, in their own table.
    double idCampo = 9000;
    for (const Register& r : c.registers) {
        const double idReg = 9000 + r.ordem;
        exec("INSERT INTO zanto_ven.layout_exp_registro (id_layout_exp_registro, id_layout_exp, ordem, fixo) VALUES (:i, 9000, :o, :f)",
             {{"i", idReg}, {"o", double(r.ordem)}, {"f", double(r.fixo)}});
        int ordem = 0;
        for (const Field& f : r.fields)
            exec("INSERT INTO zanto_ven.layout_exp_campo (id_layout_exp_campo, id_layout_exp_registro, ordem, tipo, conteudo, formato, tamanho, "
                 "elimina_espaco_vazio) VALUES (:i, :r, :o, :t, :c, :f, :n, :e)",
                 {{"i", ++idCampo}, {"r", idReg}, {"o", double(++ordem)}, {"t", QString::fromLatin1(f.tipo)}, {"c", QString::fromLatin1(f.conteudo)},
                  {"f", QString::fromLatin1(f.formato)}, {"n", double(f.tamanho)}, {"e", double(f.elimina)}});
    }

    db::Query dados(db::kDataBase);
    dados.sql() << kData;
    dados.paramByName(QStringLiteral("desde")).setAsFloat(8000);
    dados.open();
    db::Query campos(db::kDataBase);
    campos.setSql(fieldListSql());
    campos.paramByName(QStringLiteral("ID_LAYOUT_EXP")).setAsFloat(9000);
    campos.open();
    FieldListStatement st(c.variant);
    // st.add gets the open data query with each field row; the BinaryColumnIsSkipped and
    // NoExpressionAtAll cases show that a LOGO column yields no text.
    for (campos.first(); !campos.eof(); campos.next()) st.add(campos, dados);

    db::Query out(db::kDataBase);
    out.sql() << st.sql(kData);
    // The generated statement embeds kData, so its :desde parameter must be bound again.
    out.paramByName(QStringLiteral("desde")).setAsFloat(8000);
    out.open();
    // In FixedWidth the lines come per data row, register by register: "AB   Cai", "Z" for Caixa,
    // then the same for Palete, with "AB" padded to 5 and DESCRICAO cut to 3.
    EXPECT_EQ(fieldListLines(out), c.lines) << st.sql(kData).toStdString();
    if (!c.direct.isEmpty()) EXPECT_EQ(fieldListDirectText(out), c.direct);
}

// Worked widths: FORMATO 0D00 at width 6 gives "5,80  " and 0D0 with ELIMINA gives "5,8"; ELIMINA
// 1 turns "  X  " into "X" even with FIXO 1, while a width-9 DESCRICAO without it stays "Caixa
// ".
INSTANTIATE_TEST_SUITE_P(
    Cases, FieldListLayoutTest,
    ::testing::Combine(
        ::testing::Values(TestDb::Backend::Sqlite, TestDb::Backend::Postgres),
        ::testing::Values(
            // Register 1: a constant of width 5 and a text column of width 3; register 2: a constant.
            Case{"FixedWidth", V::Full, {{1, 1, {{"C", "AB", "", 5, 0}, {"V", "DESCRICAO", "", 3, 0}}}, {2, 1, {{"C", "Z", "", 1, 0}}}},
                 {"AB   Cai", "Z", "AB   Pal", "Z"}},
            Case{"FreeWidth", V::Full, {{1, 0, {{"C", " AB ", "", 5, 0}, {"V", "DESCRICAO", "", 3, 0}, {"C", " ", "", 9, 0}}}, {2, 0, {{"C", "Z", "", 1, 0}}}},
                 {"AB Caixa", "Z", "AB Palete", "Z"}},
            Case{"TrimWinsOverFixedWidth", V::Full, {{1, 1, {{"V", "DESCRICAO", "", 9, 0}, {"C", "  X  ", "", 9, 1}, {"V", "DESCRICAO", "", 9, 1}}}},
                 {"Caixa    XCaixa", "Palete   XPalete"}},
            Case{"NumberWithCommaDecimals", V::Full, {{1, 1, {{"V", "PH", "0D00", 6, 0}, {"C", "|", "", 1, 0}}}, {2, 0, {{"V", "PH", "0D0", 0, 1}}}},
                 {"5,80  |", "5,8", "5,80  |", "5,8"}},
            Case{"Date", V::Full, {{1, 0, {{"V", "USO", "DD/MM/YYYY HH24:MI", 0, 0}}}}, {"15/12/2026 08:30", "02/01/2027 17:05"}},
            Case{"Memo", V::Full, {{1, 0, {{"V", "TEXTO", "", 0, 0}, {"C", ".", "", 0, 0}}}}, {"livre.", "x."}},
            Case{"QuoteInAConstant", V::Full, {{1, 0, {{"C", "d'a", "", 0, 0}}}}, {"d'a", "d'a"}},
            Case{"BinaryColumnIsSkipped", V::Full, {{1, 0, {{"V", "LOGO", "", 5, 0}, {"C", "ok", "", 0, 0}}}}, {"ok", "ok"}},
            Case{"NoExpressionAtAll", V::Full, {{1, 0, {{"V", "LOGO", "", 5, 0}}}}, {"", ""}},
            Case{"UnicodeColumn", V::Full, {{1, 0, {{"U", "HEX", "", 0, 0}, {"C", "!", "", 0, 0}}}}, {"4F006B00", "!", "2100", "!"},
                 QStringLiteral("Ok!!!")},
            // The lean builder pads every field and takes TIPO U as text.
            Case{"LeanAlwaysFixedWidth", V::Lean, {{1, 0, {{"C", "AB", "", 5, 1}, {"V", "DESCRICAO", "", 3, 1}, {"U", "HEX", "", 4, 0}}}},
                 {"AB   CaiHEX", "AB   PalHEX"}}
        )),
    [](const auto& i) {
        // Names join the case and the backend, such as FixedWidth_Sqlite.
        return std::string(std::get<1>(i.param).name) + (std::get<0>(i.param) == TestDb::Backend::Sqlite ? "_Sqlite" : "_Postgres");
    });

TEST(FieldListStatement, Shape)
{
    FieldListStatement st;
    // With no field added, the default statement selects a NULL LINHA for each row of the wrapped
    // query, aliased DADOS.
    EXPECT_EQ(st.sql(QStringLiteral("SELECT 1 A FROM dual")), QStringLiteral("SELECT NULL LINHA FROM (SELECT 1 A FROM dual) DADOS"));
}
