#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <random>

// A script of weights for the simulated scale, one command a line:
//   ramp FROM TO SECONDS      moving, unstable
//   hold WEIGHT SECONDS       stable plateau
//   noise WEIGHT AMPL SECONDS unstable, jittering around WEIGHT
//   damaged COUNT             COUNT damaged frames
//   loop                      start over
//   WEIGHT                    same as "hold WEIGHT 1"
// Blank lines and lines starting with # are ignored.
class RoteiroPesos
{
public:
    struct Amostra
    {
        double peso = 0;
        bool estavel = true;
        bool danificado = false;
    };

    // Appends commands; false and a message naming the line on a bad one (nothing is added then).
    bool adicionar(const QString& texto, QString* erro);
    // The sample for the next frame, `passo` seconds after the previous one.
    Amostra proxima(double passo);
    bool terminado() const { return m_atual >= m_comandos.size() && !m_repetir; }

private:
    enum class Tipo { Rampa, Patamar, Ruido, Danificado };
    struct Comando
    {
        Tipo tipo;
        double a = 0, b = 0, duracao = 0;
        int quantidade = 0;
    };
    QList<Comando> m_comandos;
    qsizetype m_atual = 0;
    double m_tempo = 0;
    int m_feitos = 0;
    bool m_repetir = false;
    double m_ultimo = 0;
    std::mt19937 m_aleatorio{12345};
};
