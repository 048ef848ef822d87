/*
 * Keeps the scale-item list and the remembered key in step. posicionar moves the list onto the
 * remembered key when the list is shown, escolher stores the key of the row the operator picks,
 * and nome gives the text shown for each row. Both sides of every comparison go through chave, so
 * numeric ids compare by value and not by how they were written.
 */
#include "ph/ScaleSelectionController.h"
#include "db/Query.h"

namespace zanto::ph {

namespace {
const QString kId = QStringLiteral("ID_PARAMETRO_BALANCA_ITEM");
}

ScaleSelectionController::ScaleSelectionController(db::Query* lista, const QString& balanca, QObject* parent)
    : QObject(parent), m_lista(lista), m_balanca(balanca)
{
}

QString ScaleSelectionController::chave(const QVariant& id)
{
    // A null id gives an empty key, which never equals the non-empty key that posicionar searches
    // for.
    if (id.isNull()) return {};
    bool ok = false;
    const double v = id.toDouble(&ok);
    // Numeric ids are normalised to 15 significant digits, so "7", "7.0" and 7.0 all give "7";
    // text that is not a number is kept as it is.
    return ok ? QString::number(v, 'g', 15) : id.toString();
}

int ScaleSelectionController::posicionar()
{
    db::Query& q = *m_lista;
    if (!q.active() || q.isEmpty()) return -1;
    const int col = q.fieldByName(kId).index();
    const QString procurada = m_balanca.trimmed();
    // A blank remembered key skips the search entirely.
    for (int r = 0; r < q.recordCount() && !procurada.isEmpty(); ++r) {
        if (chave(q.fieldValue(r, col)) == chave(procurada)) {
            q.moveTo(r);
            break;
        }
    }
    // No match: the list stays where it stands.
    if (q.currentRow() < 0) q.first();
    // After first() above, -1 can only come from the closed or empty list that returned early.
    return q.currentRow();
}

QString ScaleSelectionController::nome(int row) const
{
    const db::Query& q = *m_lista;
    if (const db::Field* d = q.findField(QStringLiteral("DESCRICAO_ITEM"))) {
        const QString descricao = q.fieldValue(row, d->index()).toString().trimmed();
        if (!descricao.isEmpty()) return descricao;
    }
    return q.fieldValue(row, q.fieldByName(QStringLiteral("NOME_MODELO_BALANCA")).index()).toString();
}

void ScaleSelectionController::escolher(int row)
{
    db::Query& q = *m_lista;
    // A row outside the list leaves both the list position and the remembered key unchanged.
    if (!q.active() || row < 0 || row >= q.recordCount()) return;
    q.moveTo(row);
    m_balanca = chave(q.fieldByName(kId).value());
}

} // namespace zanto::ph
