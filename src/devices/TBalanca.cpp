/*
 * Turns scale frames into a weight and a stability flag in one of three modes chosen by
 * configuration. The default mode reads a fixed-position weight field. FormaEnvioPeso 1 adds a
 * weighing-sequence indicator before the weight, and ProtocoloCapturaPeso 2 reads a bracketed
 * value. geraStringLeitura cuts fixed-length frames out of the raw stream, and processarString
 * handles one frame at a time. The previous-weight fields and the repeat counters carry over
 * between calls, so frames must reach one instance in the order they arrived.
 */
#include "devices/TBalanca.h"

#include "devices/ConversaoNumero.h"
#include "devices/Texto.h"

#include <algorithm>
#include <cmath>

namespace zanto::devices {

namespace {
// Only ASCII digits count; other Unicode digits do not.
bool digito(QChar c) { return c >= u'0' && c <= u'9'; }
}

TBalanca::TBalanca()
    : m_separador(ConversaoNumero::separadorLocal())
{
}

void TBalanca::recusarQuadro()
{
    // The scale's word on this frame is unknown: showing the last weight is fine, taking it as
    // stable would confirm a weight the scale never held now.
    FQuadroDanificado = true;
    FStringProcessada = false;
    FPeso = FPesoAnterior;
    FPesoEstavel = false;
}

double TBalanca::fatorDecimais() const
{
    // For example, 2 decimals give a divisor of 100, so the digits "01234" read as 12.34.
    return std::pow(10.0, FCasasDecimaisPeso);
}

std::optional<double> TBalanca::converterCampo(QString campo, double divisor) const
{
    // The scale's own decimal mark is dropped: the decimals come from configuration.
    Texto::removerPrimeiro(campo, u',');
    // Only the first comma and the first dot are dropped; a second dot is caught by the check
    // below.
    Texto::removerPrimeiro(campo, u'.');
    QString verificacao = campo;
    Texto::removerPrimeiro(verificacao, u'.');
    verificacao.remove(u' ');
    // The field passes only when Texto::somenteDigitos of it equals the copy with one more dot and
    // all spaces removed.
    if (Texto::somenteDigitos(campo) != verificacao)
        return std::nullopt;
    const auto valor = ConversaoNumero::converter(campo, m_separador);
    if (!valor)
        return std::nullopt;
    const double r = *valor / divisor;
    // Non-finite results are refused, so they never reach FPeso.
    if (!std::isfinite(r))
        return std::nullopt;
    return r;
}

std::optional<double> TBalanca::extrairPeso(const QString& frame) const
{
    // Weight positions are applied to the frame after its line breaks are removed.
    const QString campo = Texto::copiar(Texto::semQuebras(frame), FPosicaoInicioPeso, FTamanhoPeso);
    return converterCampo(campo, fatorDecimais());
}

QChar TBalanca::lerCaracterEstabilidade(const QString& frame) const
{
    // Counts CR and LF, unlike the weight positions.
    const int pos = FPosicaoCaracterEstabilizacao;
    // The position is 1-based; a position of 0 or one past the frame gives a null QChar.
    if (pos < 1 || pos > frame.size())
        return {};
    return frame[pos - 1];
}

double TBalanca::extrairIndicadorPesagem(const QString& frame)
{
    const QString f = Texto::semQuebras(frame);
    const QString resto = Texto::copiar(f, FPosicaoInicioIndicadorPesagem, int(f.size()));
    // The indicator runs from its start up to and including the first space after it, and the
    // weight start is moved to follow it on every frame. For example, with start 1 and "12 00345",
    // the width is 3 and the weight starts at 4.
    FTamanhoIndicadorPesagem = qint16(resto.indexOf(u' ') + 1);
    FPosicaoInicioPeso = qint16(FPosicaoInicioIndicadorPesagem + FTamanhoIndicadorPesagem);
    const QString indicador = Texto::copiar(f, FPosicaoInicioIndicadorPesagem, FTamanhoIndicadorPesagem);
    // An unreadable indicator returns the previous sequence, so it never starts a new weighing.
    return converterCampo(indicador, 1.0).value_or(vSeqPesagemAnterior);
}

std::optional<double> TBalanca::extrairPesoColchetes(const QString& frame)
{
    QString f = Texto::semQuebras(frame);
    Texto::removerPrimeiro(f, u'[');
    Texto::removerPrimeiro(f, u']');
    f.replace(u'.', m_separador);
    // A frame is taken as stable only when, after the brackets are removed, it starts with '-' or
    // a digit; a leading 'U' makes it unstable and is stripped before conversion.
    FPesoEstavel = !f.isEmpty() && (f[0] == u'-' || digito(f[0]));
    if (!f.isEmpty() && f[0] == u'U')
        f.remove(0, 1);
    const auto valor = ConversaoNumero::converter(f, m_separador);
    if (!valor)
        return std::nullopt;
    if (*valor == FPesoAnterior)
        ++QuantidadeVezesPesoVerificado;
    else
        QuantidadeVezesPesoVerificado = 0;
    // Without a stability character, the repeat count against FPesoAnterior must reach
    // FQuantidadeVerificacoesPeso.
    if (FUtilizaEstabilizacaoBalanca == 0 && QuantidadeVezesPesoVerificado < FQuantidadeVerificacoesPeso)
        FPesoEstavel = false;
    if (FQuantidadeVerificacoesPeso == 0 && FUtilizaEstabilizacaoBalanca == 0)
        FPesoEstavel = false;
    FPesoAnterior = FPeso;
    return *valor;
}

void TBalanca::processarString(const QVariant& stringBalanca)
{
    // Both flags are reset first, so they describe only this frame.
    FStringProcessada = false;
    FQuadroDanificado = false;
    QString s = stringBalanca.toString();

    // With a buffer size set, shorter frames are refused and longer ones are cut; with 20, a
    // 22-character frame keeps its first 20.
    if (FTamanhoBuffer > 0) {
        if (s.size() < FTamanhoBuffer) {
            recusarQuadro();
            return;
        }
        s.truncate(FTamanhoBuffer);
    }

    if (FFormaEnvioPeso == 1) {
        const double indicador = extrairIndicadorPesagem(s);
        // A changed sequence sets the weight to 0 and marks it stable and processed without
        // reading this frame's weight.
        if (indicador != vSeqPesagemAnterior) {
            // A new weighing has begun on the indicator.
            FPesoAnterior = FPeso;
            FPesoEstavel = true;
            FPeso = 0;
            QuantidadeVezesPesoVerificado = 0;
            FStringProcessada = true;
            vSeqPesagemAnterior = indicador;
            return;
        }
    }

    // The frame is refused unless it has at most one '[', one ']' and one '.', and at most one
    // 'U', which must be the first character: "[U12.5]" passes, "[1U2]" does not.
    if (FProtocoloCapturaPeso == 2) {
        QString t = s;
        Texto::removerPrimeiro(t, u'[');
        Texto::removerPrimeiro(t, u']');
        bool recusado = t.contains(u'[') || t.contains(u']');
        Texto::removerPrimeiro(t, u'.');
        recusado = recusado || t.contains(u'.') || t.indexOf(u'U', 1) >= 1;
        Texto::removerPrimeiro(t, u'U');
        recusado = recusado || t.contains(u'U');
        if (recusado) {
            recusarQuadro();
            return;
        }
        const std::optional<double> peso = extrairPesoColchetes(s);
        if (!peso) {
            recusarQuadro();
            return;
        }
        FStringProcessada = true;

        FPeso = *peso;
        // A bracketed value counts only on its third identical frame in a row.
        if (FPeso == FPesoAnteriorChecagem)
            ++QuantidadeChecagemPeso;
        else
            QuantidadeChecagemPeso = 0;
        FPesoAnteriorChecagem = FPeso;
        // Starting from FPesoAnteriorChecagem 0, the frames 10, 10, 10 give counts 0, 1, 2, so the
        // third frame is taken. The earlier ones show the previous weight with StringProcessada
        // false, but they are not damaged frames.
        if (QuantidadeChecagemPeso >= 2) {
            FStringProcessada = true;
        } else {
            FPeso = FPesoAnterior;
            FPesoEstavelAnterior = FPesoEstavel;
            FStringProcessada = false;
        }
        return;
    }

    const std::optional<double> peso = extrairPeso(s);
    if (!peso) {
        recusarQuadro();
        return;
    }
    FPeso = *peso;
    if (FPeso == FPesoAnterior)
        ++QuantidadeVezesPesoVerificado;
    else
        QuantidadeVezesPesoVerificado = 0;

    bool estavel;
    // The first matching rule sets stability: indicator mode, then the configured character at its
    // position, then enough repeats. For example, with 3 verifications, four frames of 5.0 count
    // 0, 1, 2, 3 and become stable on the fourth.
    if (FFormaEnvioPeso == 1)
        estavel = true;
    else if (FUtilizaEstabilizacaoBalanca == 1 && FCaracterPesoEstavel.size() == 1
             && lerCaracterEstabilidade(s) == FCaracterPesoEstavel[0])
        estavel = true;
    else if (FUtilizaEstabilizacaoBalanca == 0 && QuantidadeVezesPesoVerificado >= FQuantidadeVerificacoesPeso)
        estavel = true;
    else
        estavel = false;
    // With no stability character and zero verifications, the weight is never stable, whatever the
    // repeat count.
    if (FQuantidadeVerificacoesPeso == 0 && FUtilizaEstabilizacaoBalanca == 0)
        estavel = false;
    // Prt1 overrides every rule above and marks the weight stable.
    if (FUtilizaProtocoloPrt1)
        estavel = true;
    FPesoEstavel = estavel;

    FPesoAnterior = FPeso;
    FPesoEstavelAnterior = FPesoEstavel;
    FStringProcessada = true;
}

QString TBalanca::geraStringLeitura(const QString& chunk)
{
    // The frame length is FTamanhoBuffer, or 25 when that is not set.
    const int n = FTamanhoBuffer > 0 ? FTamanhoBuffer : 25;
    FStringSerial.append(chunk);
    QString frame;
    // Nothing is cut until n characters are waiting, and the start character must fit in one
    // UTF-16 unit.
    if (FStringSerial.size() >= n && FCaracterInicioString >= 0 && FCaracterInicioString <= 0xFFFF) {
        const qsizetype inicio = FStringSerial.indexOf(QChar(char16_t(FCaracterInicioString)));
        if (inicio >= 0) {
            // For example, with n 25, a start character at index 3 and 30 characters waiting, 26
            // follow it, so the 25 after it become the frame and 29 characters are dropped.
            if (FStringSerial.size() - (inicio + 1) >= n) {
                frame = FStringSerial.mid(inicio + 1, n);
                FStringSerial.remove(0, inicio + 1 + n);
            } else {
                // When the frame after the start character is incomplete, only the characters
                // before the start are dropped, so a later chunk can complete the frame.
                FStringSerial.remove(0, inicio);
            }
        }
    }
    // Bounded on every path, so a stream without start characters cannot grow it;
    // never below one whole frame plus its start character.
    const qsizetype limite = std::max<qsizetype>(LimiteAcumulador, n + 1);
    // The oldest characters are trimmed first.
    if (FStringSerial.size() > limite)
        FStringSerial.remove(0, FStringSerial.size() - limite);
    return frame;
}

} // namespace zanto::devices
