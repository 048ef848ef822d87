#include "ph/TagCode.h"

#include <QCoreApplication>

namespace zanto::ph {

namespace {

// The context lupdate files these texts under.
QString tr(const char* t) { return QCoreApplication::translate("zanto::ph::TagCode", t); }

bool soDigitos(QStringView s)
{
    if (s.isEmpty()) return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9') return false;
    return true;
}

} // namespace

TagCode TagCode::parse(const QString& bruto)
{
    TagCode t;
    const QString c = bruto.trimmed();
    const auto recusar = [&t](Fault f, const QString& m) {
        t.falha = f;
        t.mensagem = m;
        return t;
    };
    // The band digit is read first: a short or empty tag fails here.
    const QString bandaTexto = c.mid(14, 1).toUpper();
    if (!soDigitos(bandaTexto)) return recusar(Fault::Invalid, tr("Código de Barras inválido! "));
    t.banda = bandaTexto.toInt();
    if (c.size() != 16 || c.at(0) != u'R') return recusar(Fault::Length, tr("O Código de Barras deve ter 16 posições! "));
    // A letter in the origin position is refused like a wrong digit, not left to the error handler.
    const QString origem = c.mid(15, 1);
    if (!soDigitos(origem) || origem.toInt() < 1 || origem.toInt() > 3)
        return recusar(Fault::Origin, tr("Código de Barras com Origem (") + origem + tr(") Inválida!"));
    if (t.banda != 1 && t.banda != 2) return recusar(Fault::Band, tr("Código de Barras com Banda (") + bandaTexto + tr(") Inválida!"));
    const QString id = c.mid(1, 13);
    if (!soDigitos(id)) {
        t.banda = 0;
        return recusar(Fault::Invalid, tr("Código de Barras inválido! "));
    }
    t.idRegistroAbate = id.toLongLong();
    return t;
}

QString TagCode::format(double idRegistroAbate, int banda, int origem)
{
    return QStringLiteral("R%1%2%3").arg(static_cast<qlonglong>(idRegistroAbate), 13, 10, QLatin1Char('0')).arg(banda).arg(origem);
}

} // namespace zanto::ph
