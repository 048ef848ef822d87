/*
 * Binds a line edit to one Query field in both directions: query signals refill the text, and
 * leaving the box writes typed text back, then runs OnExit. m_alterado joins them: typing sets it
 * and every read or write clears it, so text the operator did not type is never written.
 */
#include "framework/TDBEdit.h"
#include "framework/TratadorErros.h"
#include "db/Query.h"

namespace zanto::framework {

TDBEdit::TDBEdit(const QString& name, QWidget* parent) : QLineEdit(parent)
{
    setObjectName(name);
    connect(this, &QLineEdit::textEdited, this, [this] {
        m_alterado = true;
        if (m_query && m_query->state() == db::Query::State::Browse) m_query->edit();
    });
}

void TDBEdit::setDataField(db::Query* q, const QString& field)
{
    m_query = q;
    m_field = field;
    connect(q, &db::Query::currentChanged, this, [this] { lerCampo(); });
    connect(q, &db::Query::reset, this, [this] { lerCampo(); });
    // Row and state changes skip a focused box so they do not overwrite what is being typed.
    connect(q, &db::Query::rowChanged, this, [this] { if (!hasFocus()) lerCampo(); });
    connect(q, &db::Query::stateChanged, this, [this] { if (!hasFocus()) lerCampo(); });
    lerCampo();
}

void TDBEdit::lerCampo()
{
    m_alterado = false;
    if (!m_query || !m_query->active()) {
        clear();
        return;
    }
    db::Field* f = m_query->findField(m_field);
    setText(f ? f->asString() : QString());
}

void TDBEdit::gravarCampo()
{
    if (!m_alterado || !m_query || !m_query->active()) return;
    if (m_query->state() == db::Query::State::Browse) m_query->edit();
    // Empty text is stored as null, not as an empty string.
    m_query->fieldByName(m_field).setValue(text().isEmpty() ? QVariant() : QVariant(text()));
    m_alterado = false;
}

void TDBEdit::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    TratadorErros::executar(this, [this] {
        gravarCampo();
        if (OnExit) OnExit(this);
    });
}

} // namespace zanto::framework
