#pragma once
#include <QDateTime>
#include <QImage>
#include <QString>
#include <QVariant>

namespace zanto::db { class Query; }

// Small routines the screens and the label generator share. Each runs one statement on the
// shared connection "Data_Base" through a query of its own.
namespace zanto::module {

QDateTime dataServidor();
QString usuarioAtual();
QVariant empresaAtual();
QString nomeEmpresa(double codigoEmpresa);
// A null image when there is no logo or anything fails.
QImage logotipoEmpresa();
QVariant buscaValor(const QString& tabela, const QString& campo, const QString& campoChave, const QString& condicao,
                    const QVariant& valorChave);
QVariant valorConfiguracao(const QString& coluna);
double proximoValorSequencia(const QString& nome);
void limparClausulaIn(int chave);
void inserirClausulaIn(int chave, const QVariant& valor);
void registrarUsoLayout(const QString& databaseName, double idLayout);
QString obterNomeTerminal();
QString substituirTexto(const QString& texto, const QString& antigo, const QString& novo);
void substituirNoSQL(db::Query& query, const QString& antigo, const QString& novo);
bool registroAlterado(const db::Query* query);
QString hexParaTexto(const QByteArray& hex);
QString copiarParametrosSessao();

} // namespace zanto::module
