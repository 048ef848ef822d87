#pragma once
#include "db/Database.h"

#include <QList>
#include <QPair>
#include <QStringList>
#include <QVariant>

namespace zanto::test {

using Colunas = QList<QPair<QString, QVariant>>;

// Inserts one row with bound values (types taken from the values); columns left out stay NULL.
inline void inserir(db::Database& banco, const QString& tabela, const Colunas& colunas)
{
    QStringList nomes, binds;
    db::Params params;
    for (const auto& [nome, valor] : colunas) {
        nomes << nome;
        binds << u':' + nome;
        params.add(db::Param(nome, db::FieldType::Unknown, valor));
    }
    banco.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tabela, nomes.join(u','), binds.join(u',')), params);
}

} // namespace zanto::test
