/*
 * Turns a weight script into a queue of commands and plays it back one sample per frame. adicionar
 * checks every line of a text before appending any of it. proxima walks the queue with m_atual:
 * timed commands advance by the elapsed time summed in m_tempo, and damaged runs advance by the
 * frames counted in m_feitos. m_ultimo carries the last weight made to damaged frames and to the
 * end of the script. With loop set, the queue starts again from its first command.
 */
#include "RoteiroPesos.h"

bool RoteiroPesos::adicionar(const QString& texto, QString* erro)
{
    // Commands and the loop flag are gathered locally and stored only after the whole text has
    // been read, so a bad line leaves the script exactly as it was.
    QList<Comando> novos;
    bool repetir = m_repetir;
    const QStringList linhas = texto.split(u'\n');
    for (qsizetype n = 0; n < linhas.size(); ++n) {
        const QString linha = linhas[n].trimmed();
        if (linha.isEmpty() || linha.startsWith(u'#'))
            continue;
        // The trimmed line is not empty here, so p has at least one word and p[0] is valid.
        const QStringList p = linha.split(u' ', Qt::SkipEmptyParts);
        QList<double> v;
        bool ok = true;
        // Parses the words after the command as numbers and stops at the first one that is not a
        // number, which leaves ok false.
        for (qsizetype i = 1; i < p.size() && ok; ++i)
            v.append(p[i].toDouble(&ok));
        bool valido = ok;
        const QString cmd = p[0].toLower();
        // A line that is a single number is a bare weight, held for one second; for example
        // "120.5" becomes a plateau of 120.5 lasting 1.0 s.
        double unico = p[0].toDouble(&ok);
        if (p.size() == 1 && ok)
            novos.append({Tipo::Patamar, unico, 0, 1.0});
        else if (cmd == u"ramp" && v.size() == 3 && v[2] > 0)
            novos.append({Tipo::Rampa, v[0], v[1], v[2]});
        else if (cmd == u"hold" && v.size() == 2 && v[1] > 0)
            novos.append({Tipo::Patamar, v[0], 0, v[1]});
        else if (cmd == u"noise" && v.size() == 3 && v[2] > 0)
            novos.append({Tipo::Ruido, v[0], v[1], v[2]});
        else if (cmd == u"damaged" && v.size() == 1 && v[0] >= 1 && v[0] <= 1e6)
            novos.append({Tipo::Danificado, 0, 0, 0, int(v[0])});
        else if (cmd == u"loop" && v.isEmpty())
            repetir = true;
        else
            valido = false;
        if (!valido) {
            if (erro)
                *erro = QStringLiteral("line %1: cannot read \"%2\"").arg(n + 1).arg(linha);
            return false;
        }
    }
    m_comandos.append(novos);
    m_repetir = repetir;
    return true;
}

RoteiroPesos::Amostra RoteiroPesos::proxima(double passo)
{
    // Past the end, a script without loop keeps giving the last weight, stable and undamaged; a
    // looping script restarts at its first command, with m_tempo already back at 0.
    if (m_atual >= m_comandos.size()) {
        if (!m_repetir || m_comandos.isEmpty())
            return {m_ultimo, true, false}; // nothing queued: keep the last weight, stable
        m_atual = 0;
    }
    const Comando& c = m_comandos[m_atual];
    Amostra a;
    // Damaged frames take no script time, because m_tempo is untouched. Each one repeats the last
    // weight, and m_feitos counts them until the command's quantity is reached; "damaged 3" gives
    // three such samples before the next command.
    if (c.tipo == Tipo::Danificado) {
        a = {m_ultimo, false, true};
        if (++m_feitos >= c.quantidade) {
            m_feitos = 0;
            ++m_atual;
        }
        return a;
    }
    // The share of the command already played, capped at 1, is used only by a ramp. For example,
    // 0.5 s into "ramp 0 250 1" f is 0.5 and the weight is 125.
    const double f = std::min(1.0, m_tempo / c.duracao);
    switch (c.tipo) {
    case Tipo::Rampa: a = {c.a + (c.b - c.a) * f, false, false}; break;
    case Tipo::Patamar: a = {c.a, true, false}; break;
    case Tipo::Ruido: {
        // Noise is uniform within ±AMPL around the weight. The generator has a fixed seed, so
        // every run produces the same jitter.
        std::uniform_real_distribution<double> d(-c.b, c.b);
        a = {c.a + d(m_aleatorio), false, false};
        break;
    }
    case Tipo::Danificado: break;
    }
    m_ultimo = a.peso;
    m_tempo += passo;
    // Time is checked after the sample is made, so each timed command yields at least one sample;
    // time left over when a command ends is dropped rather than carried into the next one.
    if (m_tempo >= c.duracao) {
        m_tempo = 0;
        ++m_atual;
    }
    return a;
}
