#include "devices/ScaleItems.h"

#include "devices/Rotinas.h"

#include "db/ModuleDatabaseName.h"
#include "db/Query.h"

#include <QDir>
#include <QSettings>

namespace zanto::devices::ScaleItems {

namespace {
// Column read by itemAtual and localizarItem; the SELECT turns a station with no items into one
// row with key 0 through NVL.
const QString ColunaItem = QStringLiteral("ID_PARAMETRO_BALANCA_ITEM");
}

QStringList sqlParametroBalanca()
{
    // NULLS FIRST spells out the order the ERP's database gives a descending sort, which SQLite
    // would otherwise reverse for NULL.
    return {
        QStringLiteral("SELECT P.*, B.NOME_MODELO_BALANCA, NVL(B.ROTINA, 'F') ROTINA, PBI.DESCRICAO DESCRICAO_ITEM,"),
        QStringLiteral("       NVL(PBI.ID_PARAMETRO_BALANCA_ITEM ,0) ID_PARAMETRO_BALANCA_ITEM"),
        QStringLiteral("  FROM ZANTO_PCP.PARAMETRO_BALANCA P,"),
        QStringLiteral("       ZANTO_PCP.BALANCA B,"),
        QStringLiteral("       ZANTO_PCP.PARAMETRO_BALANCA_ITEM PBI"),
        QStringLiteral(" WHERE PBI.ID_PARAMETRO_BALANCA(+) = P.ID_PARAMETRO_BALANCA"),
        QStringLiteral("   AND B.ID_BALANCA(+) = PBI.ID_BALANCA"),
        QStringLiteral("   AND P.CODIGO_EMPRESA = :CODIGO_EMPRESA"),
        QStringLiteral("   AND P.ESTACAO = :ESTACAO"),
        QStringLiteral(" ORDER BY PBI.PADRAO DESC NULLS FIRST"),
    };
}

void abrirParametroBalanca(db::Query& q, double codigoEmpresa, const QString& estacao)
{
    // Closing first lets the new SQL and parameters replace the rows of an earlier station or
    // company.
    q.close();
    // A database name already on the query is kept; only an unnamed query gets "Data_Base".
    if (q.databaseName().isEmpty())
        q.setDatabaseName(QString(db::kDataBase));
    q.setSql(sqlParametroBalanca());
    q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsFloat(codigoEmpresa);
    q.paramByName(QStringLiteral("ESTACAO")).setAsString(estacao);
    q.open();
    // With the ORDER BY on PADRAO, the first row is a default item when the station has one.
    q.first();
}

double itemAtual(const db::Query& q)
{
    // A closed or empty list gives 0, the same key the station row gets when it has no items, so
    // callers cannot tell these cases apart from the value alone.
    if (!q.active() || q.isEmpty())
        return 0;
    return q.fieldByName(ColunaItem).asFloat();
}

bool localizarItem(db::Query& q, double item)
{
    if (!q.active() || q.isEmpty())
        return false;
    const int coluna = q.fieldByName(ColunaItem).index();
    // The scan reads values by row index without moving the cursor, so the current row changes
    // only on a match; with duplicate keys the first row wins.
    for (int linha = 0; linha < q.recordCount(); ++linha) {
        // Exact comparison works because both sides are whole numbers, one from the database and
        // one parsed from the file.
        if (q.fieldValue(linha, coluna).toDouble() == item) {
            q.moveTo(linha);
            return true;
        }
    }
    return false;
}

QString textoItem(double item)
{
    // Fifteen significant digits in 'g' form write 7.0 as "7" and keep integral keys exact.
    return QString::number(item, 'g', 15);
}

QString arquivoMemoria()
{
    return QDir(Rotinas::pastaTrabalho()).filePath(QString(ArquivoMemoria));
}

QString lerBalancaLembrada(QLatin1StringView secao)
{
    QSettings ini(arquivoMemoria(), QSettings::IniFormat);
    // The value sits under "<section>/BALANCA", so each screen keeps its own choice.
    return ini.value(QString(secao) + u'/' + QString(ChaveBalanca)).toString();
}

void gravarBalancaLembrada(const QString& chave, QLatin1StringView secao)
{
    QSettings ini(arquivoMemoria(), QSettings::IniFormat);
    ini.setValue(QString(secao) + u'/' + QString(ChaveBalanca), chave);
    // sync writes the file at once, so a later read, even from another QSettings object, sees the
    // new key.
    ini.sync();
}

QString escolherBalanca(db::Query& q, QLatin1StringView secao)
{
    const QString lembrada = lerBalancaLembrada(secao);
    if (!lembrada.isEmpty()) {
        bool numero = false;
        const double item = lembrada.toDouble(&numero);
        // A key that is not a number, or whose item is gone, leaves the list on its first row, but
        // the stale key is still returned and the file is left as it is.
        if (!numero || !localizarItem(q, item)) {
            if (q.active() && !q.isEmpty())
                q.first();
        }
        return lembrada;
    }
    // With no remembered key and no rows, nothing is written and the caller gets an empty key.
    if (!q.active() || q.isEmpty())
        return {};
    q.first();
    // For example, a first row with item 7 gives "7", which is stored under the screen's section
    // and returned.
    const QString primeira = textoItem(itemAtual(q));
    gravarBalancaLembrada(primeira, secao);
    return primeira;
}

} // namespace zanto::devices::ScaleItems
