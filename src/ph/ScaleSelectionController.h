#pragma once
#include <QObject>
#include <QString>
#include <QVariant>

namespace zanto::db { class Query; }

namespace zanto::ph {

// The choice of the station's scale among its parameter items. Works on the entry form's item
// list (ID_PARAMETRO_BALANCA_ITEM, DESCRICAO_ITEM, NOME_MODELO_BALANCA), whose current row it
// moves, and on the key of the scale in use, as text.
class ScaleSelectionController : public QObject {
    Q_OBJECT
public:
    ScaleSelectionController(db::Query* lista, const QString& balanca, QObject* parent = nullptr);

    db::Query* lista() const { return m_lista; }
    // The key of the chosen scale item, as text.
    QString balanca() const { return m_balanca; }

    // Showing: the list stands on the scale in use when it is still there; returns the row the
    // combo shows (-1 for an empty list).
    int posicionar();
    // The operator chose a row of the list.
    void escolher(int row);
    // What the list shows of a row: the item's description, which tells two scales of one model
    // apart; the model's name when the item has none.
    QString nome(int row) const;

    // The key of an item as the entry form keeps it.
    static QString chave(const QVariant& id);

private:
    db::Query* m_lista;
    QString m_balanca;
};

} // namespace zanto::ph
