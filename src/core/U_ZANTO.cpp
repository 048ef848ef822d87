#include "core/U_ZANTO.h"
#include "db/ModuleDatabaseName.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "platform/NomeComputador.h"

namespace zanto::module {

using db::FieldType;
using db::Param;
using db::Query;

namespace {

QVariant firstValue(Query& q)
{
    q.open();
    return q.isEmpty() ? QVariant() : q.field(0).value();
}
} // namespace

QDateTime dataServidor()
{
    Query q(db::kDataBase);
    q.sql() << QStringLiteral("SELECT SYSDATE \"Data\" FROM DUAL");
    q.open();
    return q.fieldByName(QStringLiteral("Data")).asDateTime();
}

QString usuarioAtual()
{
    Query q(db::kDataBase);
    q.sql() << QStringLiteral("select user \"USER\" from dual");
    q.open();
    return q.fieldByName(QStringLiteral("USER")).asString();
}

QVariant empresaAtual()
{
    Query q(db::kDataBase);
    q.sql() << QStringLiteral("select ZANTO.PKG_ZANTO.Get_Empresa EMPRESA from dual");
    q.open();
    const QVariant v = q.fieldByName(QStringLiteral("EMPRESA")).value();
    return v.isNull() ? QVariant() : QVariant(int(v.toLongLong()));
}

QString nomeEmpresa(double codigoEmpresa)
{
    if (codigoEmpresa <= 0) return QStringLiteral("<Todas>");
    Query q(db::kDataBase);
    q.sql() << QStringLiteral("select RAZAO_SOCIAL NOME from ZANTO_FIS.EMPRESA WHERE Codigo_Empresa=:empresa");
    q.paramByName(QStringLiteral("empresa")).setAsFloat(codigoEmpresa);
    q.open();
    return q.isEmpty() ? QString() : q.fieldByName(QStringLiteral("NOME")).asString().toUpper();
}

QImage logotipoEmpresa()
{
    try {
        Query q(db::kDataBase);
        q.sql() << QStringLiteral("SELECT LOGOTIPO FROM ZANTO_FIS.EMPRESA") << QStringLiteral(" WHERE CODIGO_EMPRESA = ZANTO.PKG_ZANTO.GET_EMPRESA");
        const QVariant v = firstValue(q);
        if (v.isNull()) return {};
        return QImage::fromData(v.toByteArray());
    } catch (...) {
        // A missing logo never stops a report.
        return {};
    }
}

QVariant buscaValor(const QString& tabela, const QString& campo, const QString& campoChave, const QString& condicao,
                    const QVariant& valorChave)
{
    Query q(db::kDataBase);
    q.sql() << QStringLiteral("SELECT ") + campo + QStringLiteral(" FROM ") + tabela + QStringLiteral(" WHERE ") + campoChave
                   + QStringLiteral(" = :1");
    if (!condicao.isEmpty()) q.sql() << QStringLiteral("AND (") + condicao + QLatin1Char(')');
    q.paramByName(QStringLiteral("1")).setAsString(valorChave.toString());
    return firstValue(q);
}

QVariant valorConfiguracao(const QString& coluna)
{
    Query q(db::kDataBase);
    q.sql() << QStringLiteral("SELECT ") + coluna + QStringLiteral(" FROM ZANTO.CONFIG_ZANTO");
    return firstValue(q);
}

double proximoValorSequencia(const QString& nome)
{
    const QString n = nome.trimmed();
    try {
        Query q(db::kDataBase);
        q.sql() << QStringLiteral("SELECT ") + n + QStringLiteral(".NEXTVAL SEQUENCIAL FROM DUAL");
        q.open();
        return q.fieldByName(QStringLiteral("SEQUENCIAL")).asFloat();
    } catch (const std::exception&) {
        throw db::DbError(QStringLiteral("Sequence ") + n + QStringLiteral(" não existe!"));
    }
}

void limparClausulaIn(int chave)
{
    Query q(db::kDataBase);
    q.sql() << QStringLiteral("DELETE ZANTO.CLAUSULA_IN WHERE CHAVE = :Chave");
    q.paramByName(QStringLiteral("Chave")).setAsInteger(chave);
    q.execSQL();
}

void inserirClausulaIn(int chave, const QVariant& valor)
{
    QString coluna;
    FieldType tipo = FieldType::String;
    if (!valor.isNull() && valor.isValid()) {
        switch (valor.typeId()) {
        case QMetaType::Short: case QMetaType::Int: case QMetaType::Float: case QMetaType::Double: case QMetaType::UChar:
            coluna = QStringLiteral("NUMERO ) ");
            tipo = FieldType::Float;
            break;
        case QMetaType::QDateTime: case QMetaType::QDate:
            coluna = QStringLiteral("DATA )");
            tipo = FieldType::DateTime;
            break;
        case QMetaType::QString: case QMetaType::QByteArray:
            coluna = QStringLiteral("CARACTER ) ");
            break;
        default:
            break;
        }
    }
    if (coluna.isEmpty()) throw db::DbError(QStringLiteral("Tipo de dado inválido!"), db::DbError::Kind::Parameter);
    Query q(db::kDataBase);
    q.sql() << QStringLiteral("INSERT INTO ZANTO.CLAUSULA_IN ( CHAVE , ") << coluna << QStringLiteral("VALUES ( :CHAVE , :DADOS )");
    q.paramByName(QStringLiteral("CHAVE")).setAsInteger(chave);
    // Bound with its own type: the database layer needs no text-to-date conversion.
    Param& dados = q.paramByName(QStringLiteral("DADOS"));
    dados.setDataType(tipo);
    dados.setValue(valor.typeId() == QMetaType::QByteArray ? QVariant(QString::fromLatin1(valor.toByteArray())) : valor);
    q.execSQL();
}

void registrarUsoLayout(const QString& databaseName, double idLayout)
{
    Query q(databaseName);
    q.sql() << QStringLiteral(" begin ") << QStringLiteral("   zanto_ven.pkg_layout_exp.setar_data_utilizacao(:id_layout_exp); ")
            << QStringLiteral(" end; ");
    q.paramByName(QStringLiteral("ID_LAYOUT_EXP")).setAsFloat(idLayout);
    q.execSQL();
}

QString obterNomeTerminal()
{
    return platform::NomeComputador::nomeTerminal();
}

QString substituirTexto(const QString& texto, const QString& antigo, const QString& novo)
{
    if (antigo.isEmpty()) return texto;
    QString r;
    int from = 0;
    for (;;) {
        const int at = texto.indexOf(antigo, from, Qt::CaseSensitive);
        if (at < 0) break;
        r += QStringView(texto).mid(from, at - from);
        r += novo;
        from = at + antigo.size();
    }
    r += QStringView(texto).mid(from);
    return r;
}

void substituirNoSQL(db::Query& query, const QString& antigo, const QString& novo)
{
    for (QString& line : query.sql()) line = substituirTexto(line, antigo, novo);
}

bool registroAlterado(const db::Query* query)
{
    if (!query || !query->active() || query->isEmpty() && query->state() != Query::State::Insert) return false;
    for (int i = 0; i < query->fieldCount(); ++i) {
        const db::Field& f = query->field(i);
        if (f.dataType() == FieldType::Blob) {
            if (f.modified()) return true;
            continue;
        }
        if (query->state() == Query::State::Edit) {
            // Equal as stored is equal as text: only values that differ are converted.
            if (f.sameAsOld()) continue;
            if (f.value().toString() != f.oldValue().toString()) return true;
        } else if (query->state() == Query::State::Insert) {
            if (!f.isNull()) return true;
        }
    }
    return false;
}

QString hexParaTexto(const QByteArray& hex)
{
    const QByteArray bytes = QByteArray::fromHex(hex.left(hex.size() / 2 * 2));
    QString r;
    r.reserve(bytes.size() / 2);
    for (int i = 0; i + 1 < bytes.size(); i += 2)
        r += QChar(ushort(uchar(bytes[i]) | (uchar(bytes[i + 1]) << 8)));
    return r;
}

QString copiarParametrosSessao()
{
    QStringList linhas;
    Query q(db::kDataBase);
    q.sql() << QStringLiteral("select * from zanto.zanto_session where name like '*BDE*%' order by n_value");
    q.open();
    for (q.first(); !q.eof(); q.next())
        linhas << q.fieldByName(QStringLiteral("name")).asString().remove(QStringLiteral("*BDE*")) + QLatin1Char('=')
                      + q.fieldByName(QStringLiteral("c_value")).asString();
    q.close();
    Query d(db::kDataBase);
    d.sql() << QStringLiteral("delete zanto.zanto_session where name like '*BDE*%'");
    d.execSQL();
    return linhas.join(QLatin1Char('\n'));
}

} // namespace zanto::module
