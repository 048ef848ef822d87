/*
 * Copies a station's peripheral settings into a scale interpreter and into the packet splitters
 * for scales and readers. The numeric settings are narrowed to qint16 as they are copied.
 */
#include "devices/ConfiguracaoBalanca.h"

#include "devices/DataPacket.h"
#include "devices/TBalanca.h"

namespace zanto::devices {

namespace {
QString caractere(int codigo)
{
    // Codes outside 1 to 255 give an empty string, so 0 means no start or stop character.
    return codigo > 0 && codigo <= 0xFF ? QString(QChar(char16_t(codigo))) : QString();
}
}

void ConfiguracaoBalanca::configurarObjBalanca(TBalanca& b, const TParametrizacaoPeriferico& p)
{
    b.setPosicaoCaracterEstabilizacao(qint16(p.PosicoesInicioEstab));
    b.setCaracterPesoEstavel(p.CaracterEstab);
    b.setPosicaoInicioPeso(qint16(p.PosicoesInicioPeso));
    b.setTamanhoPeso(qint16(p.TamanhoString));
    b.setCasasDecimaisPeso(qint16(p.NumeroDecimais));
    b.setUtilizaEstabilizacaoBalanca(qint16(p.UtilizaEstabilizacaoBalanca));
    b.setQuantidadeVerificacoesPeso(qint16(p.QuantidadeVerificacaoPeso));
}

void ConfiguracaoBalanca::configurarPacoteBalanca(DataPacket& pacote, const TParametrizacaoPeriferico& p)
{
    pacote.setStartString(caractere(p.CaracterInicio));
    pacote.setStopString(caractere(p.CaracterFim));
    // Start and stop characters stay in the packet text, so the configured positions count the
    // start character as position 1.
    pacote.setIncludeStrings(true);
}

void ConfiguracaoBalanca::configurarPacoteLeitor(DataPacket& pacote)
{
    // Reader packets end at CR LF, which is dropped; the start string is left as configured.
    pacote.setStopString(QStringLiteral("\r\n"));
    pacote.setIncludeStrings(false);
}

} // namespace zanto::devices
