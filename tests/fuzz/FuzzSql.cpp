// libFuzzer target: the SQL lexer and the dialect translators on any text. Never a crash; the
// lexer either refuses with DbError or gives tokens that join back to the very text; each
// translator either refuses with DbError or gives one bind name per placeholder.
#include "db/DbError.h"
#include "db/Dialect.h"
#include "db/SqlLexer.h"

#include <QString>

#include <cstdint>
#include <cstdlib>

using namespace zanto::db;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString sql = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        if (joinTokens(lexSql(sql)) != sql)
            std::abort();
    } catch (const DbError&) {
    }
    for (const DialectKind k : {DialectKind::Postgres, DialectKind::Sqlite}) {
        try {
            const auto t = Dialect::get(k).translate(sql);
            // The placeholder character written in the text itself is not a bind.
            if (!sql.contains(Dialect::Placeholder) && t->sql.count(Dialect::Placeholder) != t->binds.size())
                std::abort();
        } catch (const DbError&) {
        }
    }
    return 0;
}
