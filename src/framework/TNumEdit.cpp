/*
 * Edits a number in a line edit. Typing is filtered key by key down to digits, one decimal
 * separator and a sign toggle, with at most Decimals digits after the separator. The text holds
 * the fixed form without group separators, and Value parses it back. Out of focus, paintEvent
 * draws textoExibido instead. Leaving with a value outside a nonzero Min..Max range calls
 * OnOutOfRange or beeps, then takes the focus back.
 */
#include "framework/TNumEdit.h"
#include "framework/SomErro.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

namespace zanto::framework {

TNumEdit::TNumEdit(const QString& name, QWidget* parent) : QLineEdit(parent)
{
    setObjectName(name);
    QLineEdit::setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setText(fixo(0));
}

QChar TNumEdit::separadorDecimal()
{
    const QString s = QLocale().decimalPoint();
    return s.isEmpty() ? QLatin1Char('.') : s.at(0);
}

// Keeps the digits and the first separator (as '.') and drops the rest; a leading '-' negates the
// result. With ',' as separator, "-1,2,5" gives -1.25, and "-" alone gives 0.
double TNumEdit::lerTexto(const QString& texto, QChar separador)
{
    QString s = QStringLiteral("0");
    bool temSeparador = false;
    for (const QChar c : texto) {
        if (c.isDigit()) {
            s += c;
        } else if (c == separador && !temSeparador) {
            s += QLatin1Char('.');
            temSeparador = true;
        }
    }
    const double v = s.toDouble();
    return s != QLatin1String("0") && texto.startsWith(QLatin1Char('-')) ? -v : v;
}

QString TNumEdit::fixo(double v) const
{
    QLocale loc;
    loc.setNumberOptions(QLocale::OmitGroupSeparator);
    return loc.toString(v, 'f', m_decimals);
}

double TNumEdit::Value() const
{
    if (text() == objectName()) return 0;
    return lerTexto(text(), separadorDecimal());
}

void TNumEdit::setValue(double v)
{
    setText(fixo(v));
    if (hasFocus()) selectAll();
    update();
}

void TNumEdit::setDecimals(int d)
{
    const double v = Value();
    // The value is read under the old decimals and rewritten with the new ones, clamped to 0..255.
    // For example, 1.5 at 3 decimals becomes "1.500".
    m_decimals = qBound(0, d, 255);
    setValue(v);
}

void TNumEdit::setAlignment(Qt::Alignment a)
{
    QLineEdit::setAlignment(a | Qt::AlignVCenter);
    if (hasFocus()) selectAll();
}

void TNumEdit::setShowSeparator(bool s)
{
    if (s == m_showSeparator) return;
    m_showSeparator = s;
    update();
}

QString TNumEdit::textoExibido() const
{
    // Without the separator option this is the same fixed form used while editing; with it, the
    // locale's grouped form.
    if (!m_showSeparator) return fixo(Value());
    return QLocale().toString(Value(), 'f', m_decimals);
}

void TNumEdit::focusInEvent(QFocusEvent* e)
{
    setText(fixo(Value()));
    QLineEdit::focusInEvent(e);
    selectAll();
    // Records that a mouse click brought the focus, so the press and release of that click keep
    // the text selected.
    m_cliqueSemFoco = e->reason() == Qt::MouseFocusReason;
}

void TNumEdit::mousePressEvent(QMouseEvent* e)
{
    QLineEdit::mousePressEvent(e);
    if (m_cliqueSemFoco) selectAll();
}

void TNumEdit::mouseReleaseEvent(QMouseEvent* e)
{
    QLineEdit::mouseReleaseEvent(e);
    // The click that brought the focus selects all, whatever the press did to the caret.
    if (m_cliqueSemFoco) selectAll();
    m_cliqueSemFoco = false;
}

void TNumEdit::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    update();
    // Switching windows or opening a pop-up is no leaving.
    if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason) return;
    const double v = Value();
    // Min and Max both 0 means no range; otherwise the value must lie within Min..Max inclusive.
    if ((m_min == 0 && m_max == 0) || (m_min <= v && v <= m_max)) return;
    if (OnOutOfRange) OnOutOfRange(this);
    else SomErro::bipe();
    selectAll();
    setFocus(Qt::OtherFocusReason);
}

void TNumEdit::keyPressEvent(QKeyEvent* e)
{
    if (e->matches(QKeySequence::Copy) || e->matches(QKeySequence::Paste) || e->matches(QKeySequence::Cut)) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    const bool backspace = e->key() == Qt::Key_Backspace;
    const QString t = e->text();
    // Keys that type nothing (arrows, Delete, Home, Tab, Enter) are not filtered.
    if (!backspace && (t.isEmpty() || !t.at(0).isPrint())) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    const QChar sep = separadorDecimal();
    QChar c = backspace ? QChar(u'\b') : t.at(0);
    // Either ',' or '.' typed becomes the locale's separator.
    if (c == QLatin1Char(',') || c == QLatin1Char('.')) c = sep;
    if (!backspace && !c.isDigit() && c != QLatin1Char('-') && c != sep) {
        SomErro::bipe();
        return;
    }
    const QString txt = text();
    const int cursor = cursorPosition();
    const bool selecao = hasSelectedText();
    // When the whole text is selected, the sign and the separator replace it like any other
    // character.
    const bool tudo = selecao && selectedText().size() == txt.size();
    // Nothing goes in front of the sign.
    if (Value() < 0 && cursor == 0 && !selecao && c != QLatin1Char('-')) return;
    if (c == sep && m_decimals == 0) {
        SomErro::bipe();
        return;
    }
    // Minus toggles the sign in place: "12" becomes "-12", "-12" becomes "12", and 0 stays
    // unsigned. The caret keeps its place among the digits.
    if (c == QLatin1Char('-') && !tudo) {
        const double v = Value();
        if (v > 0) {
            setText(QLatin1Char('-') + txt);
            setCursorPosition(cursor + 1);
        } else if (v < 0) {
            setText(txt.mid(1));
            setCursorPosition(qMax(0, cursor - 1));
        }
        return;
    }
    const int posSep = txt.indexOf(sep);
    if (c == sep && !tudo) {
        if (posSep >= 0) {
            setCursorPosition(posSep + 1);
            return;
        }
        if (!selecao) {
            // At most Decimals digits may follow the new separator.
            setText(txt.left(cursor + m_decimals));
            setCursorPosition(cursor);
        }
    }
    // With the decimal part full, a digit typed inside it drops the last digit first. At 2
    // decimals, "1.25" with the caret after "1." and 7 typed gives "1.72". At the end of the text
    // the key only beeps.
    if (!selecao && !backspace && posSep >= 0 && cursor > posSep && txt.size() - posSep - 1 >= m_decimals) {
        if (cursor < txt.size()) {
            // The typed digit takes the place of the last one.
            setText(txt.left(txt.size() - 1));
            setCursorPosition(cursor);
        } else {
            SomErro::bipe();
            return;
        }
    }
    if (backspace) QLineEdit::keyPressEvent(e);
    else insert(QString(c));
}

void TNumEdit::paintEvent(QPaintEvent* e)
{
    // While focused the line edit draws itself; otherwise the style draws the frame and the
    // display text is painted inside, grey when disabled.
    if (hasFocus()) {
        QLineEdit::paintEvent(e);
        return;
    }
    QPainter p(this);
    QStyleOptionFrame opt;
    initStyleOption(&opt);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &opt, &p, this);
    const QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &opt, this).adjusted(2, 0, -2, 0);
    p.setPen(isEnabled() ? palette().color(QPalette::Text) : QColor(Qt::gray));
    p.setFont(font());
    p.drawText(r, int(alignment()), textoExibido());
}

} // namespace zanto::framework
