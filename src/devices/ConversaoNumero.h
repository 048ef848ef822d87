#pragma once
#include <QChar>
#include <QStringView>
#include <optional>

namespace zanto::devices {

// Text to number the way the station's number format reads it: optional sign,
// digits with one decimal separator, optional exponent, blanks around; no
// thousands grouping. Anything else (or a value out of range) is no number.
class ConversaoNumero
{
public:
    static std::optional<double> converter(QStringView texto, QChar separadorDecimal);
    // Decimal separator of the station's locale.
    static QChar separadorLocal();
};

} // namespace zanto::devices
