#pragma once
#include <QString>

namespace zanto::ph {

// The printed tag of a carcass half: "R", the slaughter record id in 13 digits, the band digit
// (1 = A, 2 = B) and the origin digit (1, 2 or 3). Checked in the order the station always has,
// so the operator sees the same message for the same bad tag.
struct TagCode {
    enum class Fault { None, Invalid, Length, Origin, Band };

    Fault falha = Fault::None;
    double idRegistroAbate = 0;  // 0 until the id is read
    int banda = 0;               // 0 until the band digit converts
    QString mensagem;            // the operator's message when refused

    bool valido() const { return falha == Fault::None; }

    // code: as read; surrounding blanks are removed first.
    static TagCode parse(const QString& code);
    // The tag printed for a half (origin 1).
    static QString format(double idRegistroAbate, int banda, int origem = 1);
};

} // namespace zanto::ph
