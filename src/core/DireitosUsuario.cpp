/*
 * Reads the session user's three refusal flags in one row, from the ERP package's functions on the
 * module's connection, and turns each into a bool.
 */
#include "core/DireitosUsuario.h"
#include "db/ModuleDatabaseName.h"
#include "db/Query.h"

namespace zanto::module {

DireitosUsuario DireitosUsuario::ler()
{
    db::Query q(db::kDataBase);
    q.sql() << QStringLiteral("SELECT NVL(zanto.pkg_zanto.get_NO_INSERT,0) NO_INSERT, NVL(zanto.pkg_zanto.get_NO_UPDATE,0) NO_UPDATE, "
                              "NVL(zanto.pkg_zanto.get_NO_DELETE,0) NO_DELETE from DUAL");
    // NVL turns a null function result into 0, so each column normally arrives as a number.
    q.open();
    // Only exactly 1 forbids; any other value, null included, allows.
    auto flag = [&q](const char* nome) {
        const QVariant v = q.fieldByName(QLatin1String(nome)).value();
        bool ok = false;
        const double d = v.toDouble(&ok);
        return ok && d == 1.0;
    };
    DireitosUsuario d;
    d.NO_Insert = flag("NO_INSERT");
    d.NO_Update = flag("NO_UPDATE");
    d.NO_Delete = flag("NO_DELETE");
    return d;
}

} // namespace zanto::module
