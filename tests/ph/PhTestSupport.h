#pragma once
#include "support/BaseFramework.h"
#include "db/Database.h"
#include "db/Query.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QString>

namespace zanto::test {

// The demo plant with the session user allowed on both companies.
inline std::unique_ptr<BaseFramework> plantaPh(TestDb::Backend b, int carcacasPorCamara = 2, bool diaAnterior = false)
{
    auto base = BaseFramework::criar(b, carcacasPorCamara, diaAnterior);
    if (!base) return base;
    // This machine is the demo plant's station, whose device parameters the seed writes.
    qputenv("ClientName", "TESTE");
    const QString u = base->db().session().user.toUpper();
    base->testDb().native(QStringLiteral("DELETE FROM zanto.usuario_empresa WHERE username = '%1'").arg(u));
    for (int emp : {1, 2})
        base->testDb().native(QStringLiteral("INSERT INTO zanto.usuario_empresa (username, codigo_empresa) VALUES ('%1', %2)").arg(u).arg(emp));
    // And on the tendal lines, as a weighing operator.
    base->testDb().native(QStringLiteral("DELETE FROM zanto_pcp.usuario_linha_producao WHERE username = '%1'").arg(u));
    base->testDb().native(QStringLiteral("INSERT INTO zanto_pcp.usuario_linha_producao (id_linha_producao, username) "
                                         "SELECT id_linha_producao, '%1' FROM zanto_pcp.linha_producao WHERE tipo_processo = 'T'").arg(u));
    return base;
}

inline double idLinha(BaseFramework& base, const QString& descricao)
{
    return base.db()
        .selectValue(QStringLiteral("SELECT id_linha_producao FROM zanto_pcp.linha_producao WHERE descricao = :d"),
                     {db::Param(QStringLiteral("d"), db::FieldType::String, descricao)})
        .toDouble();
}

} // namespace zanto::test
