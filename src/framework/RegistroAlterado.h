#pragma once

namespace zanto::db { class Query; }

namespace zanto::framework {

// Whether the current record of a query holds changes not yet posted or saved: binary fields by
// their modified flag; in edit state a field whose text differs from its old text; in insert
// state a field that is not null.
class RegistroAlterado {
public:
    static bool verificar(const db::Query* q);
};

} // namespace zanto::framework
