#pragma once
#include <QChar>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>

namespace zanto::devices {

// Turns the text frames of a scale indicator into a weight and a stability flag.
// A damaged frame is no reading: it keeps the last good weight on display, is never stable,
// does not count as a repeat and leaves StringProcessada() false; QuadroDanificado() tells it
// apart from a frame that is still waiting (the bracketed triple check). Nothing here throws.
// Not thread-safe: one owner feeds it from one thread.
class TBalanca
{
public:
    TBalanca();

    // One frame in, Peso()/PesoEstavel()/StringProcessada() out.
    void processarString(const QVariant& stringBalanca);
    // Cuts fixed-length frames out of a stream of chunks; empty until a frame is complete.
    QString geraStringLeitura(const QString& chunk);

    qint16 PosicaoCaracterEstabilizacao() const { return FPosicaoCaracterEstabilizacao; }
    void setPosicaoCaracterEstabilizacao(qint16 v) { FPosicaoCaracterEstabilizacao = v; }
    QString CaracterPesoEstavel() const { return FCaracterPesoEstavel; }
    void setCaracterPesoEstavel(const QString& v) { FCaracterPesoEstavel = v; }
    qint16 PosicaoInicioPeso() const { return FPosicaoInicioPeso; }
    void setPosicaoInicioPeso(qint16 v) { FPosicaoInicioPeso = v; }
    qint16 TamanhoPeso() const { return FTamanhoPeso; }
    void setTamanhoPeso(qint16 v) { FTamanhoPeso = v; }
    qint16 CasasDecimaisPeso() const { return FCasasDecimaisPeso; }
    void setCasasDecimaisPeso(qint16 v) { FCasasDecimaisPeso = v; }
    qint16 UtilizaEstabilizacaoBalanca() const { return FUtilizaEstabilizacaoBalanca; }
    void setUtilizaEstabilizacaoBalanca(qint16 v) { FUtilizaEstabilizacaoBalanca = v; }
    qint16 QuantidadeVerificacoesPeso() const { return FQuantidadeVerificacoesPeso; }
    void setQuantidadeVerificacoesPeso(qint16 v) { FQuantidadeVerificacoesPeso = v; }
    double Peso() const { return FPeso; }
    bool PesoEstavel() const { return FPesoEstavel; }
    bool StringProcessada() const { return FStringProcessada; }
    // The last frame was refused: too short, failed its check, or its weight could not be read.
    bool QuadroDanificado() const { return FQuadroDanificado; }
    void setStringProcessada(bool v) { FStringProcessada = v; }
    bool UtilizaProtocoloPrt1() const { return FUtilizaProtocoloPrt1; }
    void setUtilizaProtocoloPrt1(bool v) { FUtilizaProtocoloPrt1 = v; }
    qint16 ProtocoloCapturaPeso() const { return FProtocoloCapturaPeso; }
    void setProtocoloCapturaPeso(qint16 v) { FProtocoloCapturaPeso = v; }
    int CaracterInicioString() const { return FCaracterInicioString; }
    void setCaracterInicioString(int v) { FCaracterInicioString = v; }
    QDateTime UltimaLeituraBalanca() const { return FUltimaLeituraBalanca; }
    void setUltimaLeituraBalanca(const QDateTime& v) { FUltimaLeituraBalanca = v; }
    qint16 TamanhoBuffer() const { return FTamanhoBuffer; }
    void setTamanhoBuffer(qint16 v) { FTamanhoBuffer = v; }
    qint16 FormaEnvioPeso() const { return FFormaEnvioPeso; }
    void setFormaEnvioPeso(qint16 v) { FFormaEnvioPeso = v; }
    qint16 PosicaoInicioIndicadorPesagem() const { return FPosicaoInicioIndicadorPesagem; }
    void setPosicaoInicioIndicadorPesagem(qint16 v) { FPosicaoInicioIndicadorPesagem = v; }
    qint16 TamanhoIndicadorPesagem() const { return FTamanhoIndicadorPesagem; }
    void setTamanhoIndicadorPesagem(qint16 v) { FTamanhoIndicadorPesagem = v; }

    // The station locale's decimal separator unless set; tests pin it.
    QChar separadorDecimal() const { return m_separador; }
    void setSeparadorDecimal(QChar c) { m_separador = c; }

    // Characters waiting in the geraStringLeitura accumulator.
    qsizetype tamanhoAcumulado() const { return FStringSerial.size(); }
    // Longest accumulator geraStringLeitura keeps when no frame can be cut.
    static constexpr int LimiteAcumulador = 200;

private:
    std::optional<double> extrairPeso(const QString& frame) const;
    QChar lerCaracterEstabilidade(const QString& frame) const;
    double fatorDecimais() const;
    double extrairIndicadorPesagem(const QString& frame);
    std::optional<double> extrairPesoColchetes(const QString& frame);
    // A frame that cannot be read: the last good weight stays on display, never stable.
    void recusarQuadro();
    // Digit check and conversion shared by the weight and the indicator fields; none when the
    // field is not a number.
    std::optional<double> converterCampo(QString campo, double divisor) const;

    qint16 FPosicaoCaracterEstabilizacao = 0;
    QString FCaracterPesoEstavel;
    qint16 FPosicaoInicioPeso = 0;
    qint16 FTamanhoPeso = 0;
    qint16 FCasasDecimaisPeso = 0;
    qint16 FUtilizaEstabilizacaoBalanca = 0;
    qint16 FQuantidadeVerificacoesPeso = 0;
    double FPesoAnterior = 0;
    double FPesoAnteriorChecagem = 0;
    double FPeso = 0;
    bool FPesoEstavel = false;
    bool FStringProcessada = false;
    bool FQuadroDanificado = false;
    bool FPesoEstavelAnterior = false;
    bool FUtilizaProtocoloPrt1 = false;
    qint16 FProtocoloCapturaPeso = 0;
    QString FStringSerial;
    int FCaracterInicioString = 0;
    QDateTime FUltimaLeituraBalanca;
    qint16 FTamanhoBuffer = 0;
    qint16 FFormaEnvioPeso = 0;
    qint16 FPosicaoInicioIndicadorPesagem = 0;
    qint16 FTamanhoIndicadorPesagem = 0;
    int QuantidadeVezesPesoVerificado = 0;
    int QuantidadeChecagemPeso = 0;
    double vSeqPesagemAnterior = 0;

    QChar m_separador;
};

} // namespace zanto::devices
