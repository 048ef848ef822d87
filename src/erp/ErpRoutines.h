#pragma once
#include <QString>
#include <QStringList>

#include "db/Dialect.h"

namespace zanto::db { class Database; }

namespace zanto::erp {

// Registers the ERP's stored routines under their ERP names, installs the login and role
// checks, and the per-connection objects the embedded database needs. Idempotent.
void registerRoutines();

// Objects that live in the database on PostgreSQL (the pH classification trigger and the
// dialect's helper functions); run once after the schema is created.
QStringList postgresObjects();
// The views that make zanto.zanto_session and zanto.clausula_in private to each session.
QStringList sessionViews(db::DialectKind kind);

// The classification rule, as one statement in the ERP's Oracle form: recomputes
// RESULTADO_CLASSIFICACAO and DESCLASSIFICADO_PH of the carcass halves that `filter`
// (a condition on zanto_pec.historico_abertura_camara_item) selects.
QString classificationStatement(const QString& filter);

// The operator's wording of a raw database or routine error.
QString mensagemErro(db::Database& db, const QString& raw);

} // namespace zanto::erp
