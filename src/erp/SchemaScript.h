#pragma once

#include <QString>
#include <QStringList>

namespace zanto::erp {

enum class SchemaBackend { Sqlite, Postgres };

// The seven ERP schemas, in creation order.
QStringList schemaNames();

// Statements of the reference schema (sql/schema.sql, embedded as
// :/sql/schema.sql) adapted to a backend, in execution order, without the
// closing ';'.
//
// PostgreSQL: CREATE SCHEMA IF NOT EXISTS for every schema first; BLOB becomes
// BYTEA; dual is also reachable unqualified through the view public.dual.
//
// SQLite: the schemas are attached database files already attached under
// their names. No CREATE SCHEMA; foreign keys are skipped; index names move to
// the schema ("CREATE INDEX s.name ON table"); dual lives in main; sequences
// become rows of main.zanto_sequence keyed by lower-case "schema.name", whose
// value is the last value handed out (start - increment before the first
// call), so nextval is value = value + increment.
//
// Throws std::runtime_error when a statement is not in the form the loader
// understands.
QStringList schemaStatements(SchemaBackend backend);

// The same adaptation applied to any script in the schema's restricted form.
QStringList adaptSchemaScript(const QString& script, SchemaBackend backend);

// Table that holds the SQLite stand-ins of sequences, in the main database.
inline constexpr const char* kSqliteSequenceTable = "zanto_sequence";

}  // namespace zanto::erp
