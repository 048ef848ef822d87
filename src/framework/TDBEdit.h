#pragma once
#include "db/Query.h"

#include <QLineEdit>
#include <QPointer>
#include <functional>

namespace zanto::db { class Query; }

namespace zanto::framework {

// An edit box bound to a field of a Query. Typing puts the dataset into edit state; leaving the
// box writes the text to the field and then runs OnExit.
class TDBEdit : public QLineEdit {
    Q_OBJECT
public:
    using Handler = std::function<void(QWidget* sender)>;

    explicit TDBEdit(const QString& name, QWidget* parent = nullptr);

    void setDataField(db::Query* q, const QString& field);
    db::Query* dataSet() const { return m_query; }
    const QString& dataField() const { return m_field; }

    Handler OnExit;
    // Writes the text to the field (no handler).
    void gravarCampo();
    // Shows the field's value.
    void lerCampo();

protected:
    void focusOutEvent(QFocusEvent* e) override;

private:
    QPointer<db::Query> m_query;
    QString m_field;
    bool m_alterado = false;
};

} // namespace zanto::framework
