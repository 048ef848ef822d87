/*
 * Static text helpers with 1-based, forgiving positions: bad positions or counts give empty or
 * clipped results, and line-break stripping copies the string only when a break is present.
 */
#include "devices/Texto.h"

namespace zanto::devices {

QString Texto::copiar(const QString& s, int posicao, int quantidade)
{
    if (posicao < 1)
        posicao = 1;
    if (quantidade <= 0 || posicao > s.size())
        return {};
    // mid clips at the end, so copiar("ABC", 2, 5) gives "BC".
    return s.mid(posicao - 1, quantidade);
}

void Texto::removerPrimeiro(QString& s, QChar c)
{
    const qsizetype i = s.indexOf(c);
    if (i >= 0)
        s.remove(i, 1);
}

QString Texto::somenteDigitos(const QString& s)
{
    QString r;
    r.reserve(s.size());
    for (QChar c : s)
        if (c >= u'0' && c <= u'9')
            r.append(c);
    return r;
}

QString Texto::semQuebras(const QString& s)
{
    if (!s.contains(u'\r') && !s.contains(u'\n'))
        return s;
    QString r = s;
    r.remove(u'\r');
    r.remove(u'\n');
    return r;
}

} // namespace zanto::devices
