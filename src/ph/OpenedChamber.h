#pragma once
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>

#include <optional>

namespace zanto::labels { class EtiquetaUi; }

namespace zanto::ph {

class AnomalyController;
class CarcassEntryController;
class ChamberOpeningController;
class SecondCopyController;
class SecondCopyScreen;
class WeighingController;

// One opened chamber at a station: owns and wires the controllers of its halves (rows, weighing,
// anomalies, second copies), holds the header edits and the station's settings, and tells what
// the entry form shows. No widgets: the form builds them, shows this state and forwards keys, and
// the shift run drives it headless.
class OpenedChamber : public QObject {
    Q_OBJECT
public:
    // What the station turned out to be when the chamber was opened.
    struct Station {
        QString terminal;
        QVariant empresa;               // the line's company
        bool semPortaSerial = false;    // a terminal without serial ports: no reader lamps
        bool leitorSerial = false;      // a serial tag reader (its lamp shows)
        bool leitorTeclado = false;     // a keyboard reader: the bar-code panel shows
        bool medidorPH = false;         // a pH meter (its lamp shows)
        bool phEditavel = true;         // the pH is typed (no serial meter took it)
        bool pesagem = false;           // the company weighs at the chamber opening
        bool grupoPesagem = false;      // ... with its own scale (not the slaughter weight)
        bool mostraConferir = false;    // the "Conferir" column
    };

    // The header as the form shows it.
    struct Header {
        QString linha, dataAbate, camara, fiscal;
        QHash<QString, QDateTime> datas;   // by field, upper case; null when empty
        bool maturacao = false;
        bool liberada = false;
    };

    explicit OpenedChamber(ChamberOpeningController* lista, QObject* parent = nullptr);
    ~OpenedChamber() override;

    ChamberOpeningController* lista() const { return m_lista; }
    CarcassEntryController* itens() const { return m_itens; }
    WeighingController* pesagem() const { return m_pesagem; }
    AnomalyController* anomalias() const { return m_anomalias; }
    SecondCopyController* segundaVia() const { return m_segundaVia; }
    const Station& estacao() const { return m_estacao; }
    // The second copies (F3) on these screens, which stay the caller's; none until then.
    SecondCopyController* ligarSegundaVia(SecondCopyScreen* telas, labels::EtiquetaUi* ui);

    // Opens the halves, the anomalies and the station's devices (the readers before the scale,
    // so that its port detection finds their ports taken). Without the devices the caller points
    // the weighing at its own and opens them (a headless station).
    void abrir(bool abrirDispositivos = true);
    // Before the form closes: a row still in edit is stored (a refusal propagates and keeps the
    // form open); then the devices close.
    void gravarLinhaPendente();
    void fecharDispositivos();

    Header cabecalho() const;
    // A typed date of the header ("dd/mm/aaaa hh:mm" or "dd/mm/aaaa"; empty clears it). An
    // unreadable text changes nothing and is told through `aviso`; false then.
    bool definirData(const QString& campo, const QString& texto);
    void definirMarca(const QString& campo, bool marcada);
    // The inspector: the search's statement, a chosen code, and the name of the typed one.
    static QString consultaFiscais();
    void definirFiscal(const QVariant& codigo);
    void atualizarNomeFiscal();

    // A dialog holds the station (reversal, write-off, second copy) and gives it back.
    bool ocupada() const;
    void suspender();
    void retomar();
    // The manual write-off also stops the rows from storing a typed pH meanwhile.
    void iniciarBaixaManual();
    void encerrarBaixaManual();
    // The scale dialog (F6) holds the station too; its answer (the scale item's key, the same
    // one when nothing changed) gives it back, after another scale reconfigured the weighing.
    void iniciarEscolhaBalanca();
    void encerrarEscolhaBalanca(const QString& chave);
    void escolherBalanca(const QString& chave);
    void definirPesagemAutomatica(bool automatica);
    void definirTara(std::optional<double> tara);

    // The parsed header date text, invalid when unreadable; an empty text is a null date.
    static std::optional<QDateTime> lerData(const QString& texto);
    static const QString& formatoData();

Q_SIGNALS:
    void estacaoAberta();
    void cabecalhoAlterado();
    // The bar-code panel shows (a keyboard reader) or hides (a serial one).
    void leitorTecladoAlterado(bool visivel);
    void aviso(const QString& texto);

private:
    ChamberOpeningController* m_lista;
    CarcassEntryController* m_itens;
    WeighingController* m_pesagem;
    AnomalyController* m_anomalias;
    SecondCopyController* m_segundaVia = nullptr;
    Station m_estacao;
};

} // namespace zanto::ph
