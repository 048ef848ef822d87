#pragma once
#include <QString>
#include <QVariant>

namespace zanto::labels {

// What the operator chose for a reprint of quarter labels: the printer port, the quarters and
// the carcass halves.
struct EscolhaEtiqueta {
    QString porta;
    bool traseiro = true;
    bool pontaAgulha = true;
    bool dianteiro = true;
    bool bandaA = true;
    bool bandaB = true;

    // Leaves the quarters (key 1) and the bands (keys 2 letters, 3 numbers) in the key table.
    void gravarClausulaIn() const;
};

// The port names the quarter dialog offers: PRN, TSPRN, LPT1 to LPT3 and COM1 to COM3, then the
// other names of the station's [ports] section (upper case, sorted).
QStringList portasEtiqueta();
// Whether labels may be sent to that port name: one of portasEtiqueta(), exactly.
bool isLabelPort(const QString& porta);

// A label SQL narrowed to the quarters and bands of `escolha`, decided on the first row of its
// result: `temBanda` whether it has a BANDA column, `banda` and `origem` that row's values. The
// codes are written into the statement, so that a request keeps its own choice until its last
// copy, whatever the key table holds by then.
QString filtrarQuartosBandas(const QString& sqlEtiqueta, bool temBanda, const QString& banda, const QString& origem,
                             const EscolhaEtiqueta& escolha);

} // namespace zanto::labels
