/*
 * Converts the parity and flow-control texts stored in the settings into their enums. Both compare
 * after toUpper, so "par" matches "PAR"; text that matches nothing falls back to space parity or
 * to no flow control.
 */
#include "devices/TParametrizacaoPeriferico.h"

namespace zanto::devices {

TParidadePeriferico TParametrizacaoPeriferico::paridadeDeTexto(const QString& texto)
{
    const QString t = texto.toUpper();
    if (t == u"NENHUM")
        return TParidadePeriferico::ppNenhum;
    if (t == u"PAR")
        return TParidadePeriferico::ppPar;
    // toUpper turns "ímpar" into "ÍMPAR", but "IMPAR" without the accent does not match and falls
    // to space.
    if (t == u"ÍMPAR")
        return TParidadePeriferico::ppImpar;
    if (t == u"MARCA")
        return TParidadePeriferico::ppMarca;
    return TParidadePeriferico::ppEspaco;
}

TControleFluxo TParametrizacaoPeriferico::controleFluxoDeTexto(const QString& texto)
{
    const QString t = texto.toUpper();
    if (t == u"HARDWARE")
        return TControleFluxo::cfHardware;
    if (t == u"SOFTWARE")
        return TControleFluxo::cfSoftware;
    return TControleFluxo::cfNenhum;
}

} // namespace zanto::devices
