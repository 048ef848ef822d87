/*
 * Checks each field of the current record in turn and stops at the first changed one.
 */
#include "framework/RegistroAlterado.h"
#include "db/Query.h"

namespace zanto::framework {

bool RegistroAlterado::verificar(const db::Query* q)
{
    if (!q || !q->active() || (q->isEmpty() && q->state() != db::Query::State::Insert)) return false;
    for (int i = 0; i < q->fieldCount(); ++i) {
        const db::Field& f = q->field(i);
        if (f.dataType() == db::FieldType::Blob) {
            if (f.modified()) return true;
            continue;
        }
        // Values are compared as text, so a value 5 and an old value "5" count as unchanged.
        if (q->state() == db::Query::State::Edit && f.value().toString() != f.oldValue().toString()) return true;
        if (q->state() == db::Query::State::Insert && !f.isNull()) return true;
    }
    return false;
}

} // namespace zanto::framework
