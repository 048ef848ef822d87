#pragma once
#include <QLineEdit>
#include <functional>

namespace zanto::framework {

// Edit box for a number with a fixed count of decimals. Focused, it shows the plain number and
// lets only a valid number be typed; unfocused, it shows the number formatted (with thousands
// separators when ShowSeparator). The number lives in the text.
class TNumEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(double Value READ Value WRITE setValue)
    Q_PROPERTY(int Decimals READ Decimals WRITE setDecimals)
public:
    explicit TNumEdit(const QString& name, QWidget* parent = nullptr);

    Qt::Alignment Alignment() const { return alignment(); }
    void setAlignment(Qt::Alignment a);
    int Decimals() const { return m_decimals; }
    void setDecimals(int d);
    double MaxValue() const { return m_max; }
    void setMaxValue(double v) { m_max = v; }
    double MinValue() const { return m_min; }
    void setMinValue(double v) { m_min = v; }
    bool ShowSeparator() const { return m_showSeparator; }
    void setShowSeparator(bool s);
    double Value() const;
    void setValue(double v);

    // Called when the value is outside MinValue..MaxValue as the focus leaves; the focus stays.
    std::function<void(TNumEdit* sender)> OnOutOfRange;

    // What the control shows without the focus.
    QString textoExibido() const;
    // The reading rule: digits and the first decimal separator count, everything else is ignored;
    // a leading "-" makes the value negative.
    static double lerTexto(const QString& texto, QChar separador);
    static QChar separadorDecimal();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    QString fixo(double v) const;
    int m_decimals = 2;
    double m_max = 0;
    double m_min = 0;
    bool m_showSeparator = true;
    bool m_cliqueSemFoco = false;
};

} // namespace zanto::framework
