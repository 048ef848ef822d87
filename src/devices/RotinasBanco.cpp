/*
 * Reads one station's peripheral setup from the database into a TParametrizacaoPeriferico, and
 * writes a detected scale port back. carregarParametrizacaoPeriferico builds the SqlParametrizacao
 * text plus an item filter, binds station, company and item, then hands the first row to
 * preencher. preencher copies each column through the Linha reader. gravarPortaSerialNoBanco calls
 * a stored procedure for one item and turns database errors into warnings.
 * instalarGravadorPortaSerialBanco installs it as the Rotinas hook that detectarPortaSerialBalanca
 * uses.
 */
#include "devices/RotinasBanco.h"
#include "db/ModuleDatabaseName.h"

#include "devices/Notificador.h"
#include "devices/Rotinas.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"

#include <QCoreApplication>

#include <cmath>

namespace zanto::devices::Rotinas {

namespace {

using zanto::db::Query;

// The station's items override the station's scale columns; the model names the scale.
const char* const SqlParametrizacao[] = {
    "SELECT /*ROTINASBALANCA*/",
    "       NVL(PBI.ARMAZENA_BUFFER, P.ARMAZENA_BUFFER) ARMAZENA_BUFFER,",
    "       NVL(B.NOME_MODELO_BALANCA, P.BALANCA) NOME_MODELO_BALANCA,",
    "       NVL(B.ROTINA, 'G') ROTINA,",
    "       NVL(PBI.PORTA, P.PORTA) PORTA,",
    "       NVL(PBI.SLEEP, P.SLEEP) SLEEP,",
    "       NVL(PBI.CARACTER_ESTAB, P.CARACTER_ESTAB) CARACTER_ESTAB,",
    "       NVL(PBI.CARACTER_ZERADA, P.CARACTER_ZERADA) CARACTER_ZERADA,",
    "       NVL(PBI.MASCARA_STRING_PESO, P.MASCARA_STRING_PESO) MASCARA_STRING_PESO,",
    "       NVL(PBI.UTILIZA_ESTABILIZACAO_BALANCA, P.UTILIZA_ESTABILIZACAO_BALANCA) UTILIZA_ESTABILIZACAO_BALANCA,",
    "       P.UTILIZA_ESTABILIZACAO_BALANCAO,",
    "       NVL(PBI.TAMANHO_BUFFER, 0) TAMANHO_BUFFER,",
    "       NVL(PBI.TAMANHO_STRING, P.TAMANHO_STRING) TAMANHO_STRING,",
    "       NVL(PBI.NUMERO_DECIMAIS, P.NUMERO_DECIMAIS) NUMERO_DECIMAIS,",
    "       NVL(PBI.INICIO_STRING, P.INICIO_STRING) INICIO_STRING,",
    "       NVL(PBI.FIM_STRING, P.FIM_STRING) FIM_STRING,",
    "       NVL(PBI.POSICOES_PESO, P.POSICOES_PESO) POSICOES_PESO,",
    "       NVL(PBI.POSICOES_ESTAB, P.POSICOES_ESTAB) POSICOES_ESTAB,",
    "       NVL(PBI.QUANTIDADE_VERIFICACAO_PESO, P.QUANTIDADE_VERIFICACAO_PESO) QUANTIDADE_VERIFICACAO_PESO,",
    "       NVL(PBI.VARIACAO_VERIFICACAO_PESO, P.VARIACAO_VERIFICACAO_PESO) VARIACAO_VERIFICACAO_PESO,",
    "       NVL(PBI.BITS_SEGUNDOS, P.BITS_SEGUNDOS) BITS_SEGUNDOS,",
    "       NVL(PBI.BITS_DADOS, P.BITS_DADOS) BITS_DADOS,",
    "       NVL(PBI.BITS_PARADA, P.BITS_PARADA) BITS_PARADA,",
    "       NVL(PBI.PARIDADE, P.PARIDADE) PARIDADE,",
    "       NVL(PBI.CONTROLE_FLUXO, P.CONTROLE_FLUXO) CONTROLE_FLUXO,",
    "       NVL(PBI.INTERVALO_PESO, P.INTERVALO_PESO) INTERVALO_PESO,",
    "       NVL(PBI.CASAS_DECIMAIS_ARREDONDA_PESO, P.CASAS_DECIMAIS_ARREDONDA_PESO) CASAS_DECIMAIS_ARREDONDA_PESO,",
    "       P.PORTA_LEITOR, P.TIPO_LEITOR, P.STRING_INICIO_LEITOR, P.STRING_FIM_LEITOR,",
    "       P.BITS_SEGUNDOS_LEITOR, P.BITS_DADOS_LEITOR, P.BITS_PARADA_LEITOR,",
    "       P.PARIDADE_LEITOR, P.CONTROLE_FLUXO_LEITOR, P.ENVIAR_FEEDBACK_LEITOR_SERIAL,",
    "       NVL(PBI.FORMA_ENVIO_PESO, B.FORMA_ENVIO_PESO) FORMA_ENVIO_PESO,",
    "       NVL(PBI.POSICAO_INICIO_SEQ_PESAGEM, B.POSICAO_INICIO_SEQ_PESAGEM) POSICAO_INICIO_SEQ_PESAGEM,",
    "       NVL(PBI.TAMANHO_SEQ_PESAGEM, B.TAMANHO_SEQ_PESAGEM) TAMANHO_SEQ_PESAGEM,",
    "       P.ATIVA_LEITOR_2, P.PORTA_LEITOR_2, P.TIPO_LEITOR_2, P.STRING_INICIO_LEITOR_2, P.STRING_FIM_LEITOR_2,",
    "       P.BITS_SEGUNDOS_LEITOR_2, P.BITS_DADOS_LEITOR_2, P.BITS_PARADA_LEITOR_2,",
    "       P.PARIDADE_LEITOR_2, P.CONTROLE_FLUXO_LEITOR_2, P.ENV_FEEDBACK_LEITOR_SERIAL_2, P.TAMANHO_STRING_LEITOR_2,",
    "       P.PORTA_LEITOR_PH, P.TIPO_LEITOR_PH, P.BITS_SEGUNDOS_LEITOR_PH, P.BITS_DADOS_LEITOR_PH,",
    "       P.BITS_PARADA_LEITOR_PH, P.PARIDADE_LEITOR_PH, P.CONTROLE_FLUXO_LEITOR_PH, P.UTILIZA_LEITOR_PH,",
    "       P.STRING_INICIO_LEITOR_PH, P.STRING_FIM_LEITOR_PH, P.TAMANHO_MEDICAO_PH, P.POSICAO_INICIO_MEDICAO_PH,",
    "       P.NUMERO_DECIMAIS_MEDICAO_PH, P.TAMANHO_STRING_LEITOR_PH,",
    "       P.USA_SPOOL_IMPRESSAO_ETIQUETA, P.TERMINAL_SEM_PORTA_SERIAL, P.UTILIZA_RFID,",
    "       P.EQUIP_CLAS_UTILIZA, P.EQUIP_CLAS_CONFIRMACAO_AUTO, P.EQUIP_CLAS_CARC_INI_STR, P.EQUIP_CLAS_CARC_FIM_STR,",
    "       P.EQUIP_CLAS_PORTA, P.EQUIP_CLAS_BITS_SEGUNDOS, P.EQUIP_CLAS_BITS_DADOS, P.EQUIP_CLAS_BITS_PARADA,",
    "       P.EQUIP_CLAS_PARIDADE, P.EQUIP_CLAS_CONTROLE_FLUXO,",
    "       P.EQUIP_CLAS_INICIO_TOUCINHO, P.EQUIP_CLAS_TAMANHO_TOUCINHO, P.EQUIP_CLAS_INICIO_LOMBO,",
    "       P.EQUIP_CLAS_TAMANHO_LOMBO, P.EQUIP_CLAS_INICIO_PCM, P.EQUIP_CLAS_TAMANHO_PCM,",
    "       PBI.COMANDO_LEITURA_BALANCA, PBI.PROTOCOLO_CAPTURA_PESO, P.TROCAR_PROD_BALANCA_ZERADA,",
    "       P.PORTA_IMPRESSORA_1, P.PORTA_IMPRESSORA_2,",
    "       PBI.COMUNICACAO, PBI.IP, PBI.IP_PORTA, P.TERMINAL_DIF,",
    "       PBI.DETECTAR_PORTA_SERIAL, PBI.ID_PARAMETRO_BALANCA_ITEM, P.ID_PARAMETRO_BALANCA",
    "  FROM ZANTO_PCP.PARAMETRO_BALANCA P,",
    "       ZANTO_PCP.PARAMETRO_BALANCA_ITEM PBI,",
    "       ZANTO_PCP.BALANCA B",
    " WHERE PBI.ID_PARAMETRO_BALANCA(+) = P.ID_PARAMETRO_BALANCA",
    "   AND B.ID_BALANCA(+) = PBI.ID_BALANCA",
    "   AND P.ESTACAO = :NOME_ESTACAO",
    "   AND P.CODIGO_EMPRESA = :CODIGO_EMPRESA",
};

// Reads one row by column name; NULL reads as 0, empty text or false.
class Linha
{
public:
    // Holds a reference to the query, so a Linha must not outlive it, and it reads whichever row
    // the query is on at each call.
    explicit Linha(const Query& q) : m_q(q) {}
    // Columns are looked up by name on every call, so the names used in preencher must match the
    // aliases in SqlParametrizacao.
    QString texto(const char* coluna) const { return campo(coluna).asString(); }
    QString maiusculas(const char* coluna) const { return texto(coluna).toUpper(); }
    // Port names are upper case (COM3), except device paths: Linux file names keep their case.
    QString porta(const char* coluna) const
    {
        const QString t = texto(coluna);
        // For example, com3 becomes COM3, while /dev/ttyUSB0 stays as written.
        return t.startsWith(u'/') ? t : t.toUpper();
    }
    double real(const char* coluna) const { return campo(coluna).asFloat(); }
    // Backends hand numbers back as integers, doubles or decimal text; all read alike.
    int inteiro(const char* coluna) const { return int(std::lround(real(coluna))); }
    // Rounding happens before narrowing, so 3.6 gives 4.
    qint16 pequeno(const char* coluna) const { return qint16(inteiro(coluna)); }
    // True only for a rounded value of exactly 1: 0.6 counts, while 2 and NULL do not.
    bool um(const char* coluna) const { return inteiro(coluna) == 1; }
    TParidadePeriferico paridade(const char* coluna) const
    {
        // Parity and flow control are read as text and turned into enums by the record's own
        // parsers.
        return TParametrizacaoPeriferico::paridadeDeTexto(texto(coluna));
    }
    TControleFluxo fluxo(const char* coluna) const
    {
        return TParametrizacaoPeriferico::controleFluxoDeTexto(texto(coluna));
    }

private:
    const zanto::db::Field& campo(const char* coluna) const { return m_q.fieldByName(QLatin1String(coluna)); }
    const Query& m_q;
};

void preencher(TParametrizacaoPeriferico& p, const Linha& l)
{
    // Set only here, so a search that finds no row leaves whatever the default constructor gave.
    p.Parametrizado = true;
    p.ArmazenaBuffer = l.um("ARMAZENA_BUFFER");
    // Model and routine codes are upper-cased; free text such as the weight mask keeps its case.
    p.Balanca = l.maiusculas("NOME_MODELO_BALANCA");
    p.TipoRotinaBalanca = l.maiusculas("ROTINA");
    // Port columns go through Linha::porta, so a Linux device path keeps its case.
    p.PortaComunicacao = l.porta("PORTA");
    p.TempoEspera = l.inteiro("SLEEP");
    // Only the first character of each marker is kept; an empty column gives an empty marker.
    p.CaracterEstab = l.texto("CARACTER_ESTAB").left(1);
    p.CaracterOsc = l.texto("CARACTER_ZERADA").left(1);
    p.MascaraStringPeso = l.texto("MASCARA_STRING_PESO");
    p.UtilizaEstabilizacaoBalanca = l.inteiro("UTILIZA_ESTABILIZACAO_BALANCA");
    p.UtilizaEstabilizacaoBalancao = l.inteiro("UTILIZA_ESTABILIZACAO_BALANCAO");
    // TAMANHO_BUFFER comes only from the item, with 0 when the item has none.
    p.TamanhoBuffer = l.inteiro("TAMANHO_BUFFER");
    p.TamanhoString = l.inteiro("TAMANHO_STRING");
    p.NumeroDecimais = l.inteiro("NUMERO_DECIMAIS");
    p.CaracterInicio = l.inteiro("INICIO_STRING");
    p.CaracterFim = l.inteiro("FIM_STRING");
    p.PosicoesInicioPeso = l.inteiro("POSICOES_PESO");
    p.PosicoesInicioEstab = l.inteiro("POSICOES_ESTAB");
    p.QuantidadeVerificacaoPeso = l.inteiro("QUANTIDADE_VERIFICACAO_PESO");
    p.VariacaoVerificacaoPeso = l.inteiro("VARIACAO_VERIFICACAO_PESO");
    p.BitsSegundos = l.inteiro("BITS_SEGUNDOS");
    p.BitsDados = l.inteiro("BITS_DADOS");
    // Stop bits stay fractional, so 1.5 reaches aplicarConfiguracao intact; rounding them to int
    // would give 2.
    p.BitsParada = l.real("BITS_PARADA");
    p.Paridade = l.paridade("PARIDADE");
    p.ControleFluxo = l.fluxo("CONTROLE_FLUXO");
    p.IntervaloPeso = l.inteiro("INTERVALO_PESO");

    // Reader columns come only from the station (P.), never from the item, so every item of a
    // station shares the same readers.
    p.PortaComunicacaoLeitor = l.porta("PORTA_LEITOR");
    p.TipoLeitor = l.texto("TIPO_LEITOR");
    p.StringInicioLeitor = l.texto("STRING_INICIO_LEITOR");
    p.StringFimLeitor = l.texto("STRING_FIM_LEITOR");
    p.BitsSegundosLeitor = l.inteiro("BITS_SEGUNDOS_LEITOR");
    p.BitsDadosLeitor = l.inteiro("BITS_DADOS_LEITOR");
    p.BitsParadaLeitor = l.real("BITS_PARADA_LEITOR");
    p.ParidadeLeitor = l.paridade("PARIDADE_LEITOR");
    p.ControleFluxoLeitor = l.fluxo("CONTROLE_FLUXO_LEITOR");
    p.EnviarFeedBackLeitorSerial = l.inteiro("ENVIAR_FEEDBACK_LEITOR_SERIAL");
    // These three fall back to the scale model (B.) rather than to the station.
    p.FormaEnvioPeso = l.inteiro("FORMA_ENVIO_PESO");
    p.PosicaoInicioIndicadorPesagem = l.inteiro("POSICAO_INICIO_SEQ_PESAGEM");
    p.TamanhoIndicadorPesagem = l.inteiro("TAMANHO_SEQ_PESAGEM");

    p.AtivaLeitor2 = l.inteiro("ATIVA_LEITOR_2");
    p.PortaComunicacaoLeitor2 = l.porta("PORTA_LEITOR_2");
    p.TipoLeitor2 = l.texto("TIPO_LEITOR_2");
    p.StringInicioLeitor2 = l.texto("STRING_INICIO_LEITOR_2");
    p.StringFimLeitor2 = l.texto("STRING_FIM_LEITOR_2");
    p.BitsSegundosLeitor2 = l.inteiro("BITS_SEGUNDOS_LEITOR_2");
    p.BitsDadosLeitor2 = l.inteiro("BITS_DADOS_LEITOR_2");
    p.BitsParadaLeitor2 = l.real("BITS_PARADA_LEITOR_2");
    p.ParidadeLeitor2 = l.paridade("PARIDADE_LEITOR_2");
    p.ControleFluxoLeitor2 = l.fluxo("CONTROLE_FLUXO_LEITOR_2");
    p.EnviarFeedBackLeitorSerial2 = l.inteiro("ENV_FEEDBACK_LEITOR_SERIAL_2");

    p.PortaComunicacaoLeitorPH = l.porta("PORTA_LEITOR_PH");
    p.TipoLeitorPH = l.texto("TIPO_LEITOR_PH");
    p.BitsSegundosLeitorPH = l.inteiro("BITS_SEGUNDOS_LEITOR_PH");
    p.BitsDadosLeitorPH = l.inteiro("BITS_DADOS_LEITOR_PH");
    p.BitsParadaLeitorPH = l.real("BITS_PARADA_LEITOR_PH");
    p.ParidadeLeitorPH = l.paridade("PARIDADE_LEITOR_PH");
    p.ControleFluxoLeitorPH = l.fluxo("CONTROLE_FLUXO_LEITOR_PH");
    p.TerminalPossuiLeitorPH = l.inteiro("UTILIZA_LEITOR_PH");
    p.StringInicioLeitorPH = l.texto("STRING_INICIO_LEITOR_PH");
    p.StringFimLeitorPH = l.texto("STRING_FIM_LEITOR_PH");
    // Start, length and decimal count here drive the cut and scaling in parsePhReading.
    p.TamanhoMedicaoPH = l.inteiro("TAMANHO_MEDICAO_PH");
    p.PosicaoInicioMedicaoPH = l.inteiro("POSICAO_INICIO_MEDICAO_PH");
    p.NumeroDecimaisMedicaoPH = l.inteiro("NUMERO_DECIMAIS_MEDICAO_PH");

    // um makes these flags true only on exactly 1; the neighbouring inteiro fields keep the raw
    // number.
    p.UsaSpoolImpressaoEtiqueta = l.um("USA_SPOOL_IMPRESSAO_ETIQUETA");
    p.TerminalSemPortaSerial = l.inteiro("TERMINAL_SEM_PORTA_SERIAL");
    p.utilizaRFID = l.inteiro("UTILIZA_RFID");
    p.EquipClasConfirmacaoAuto = l.um("EQUIP_CLAS_CONFIRMACAO_AUTO");
    p.EquipClasCarcIniStr = l.texto("EQUIP_CLAS_CARC_INI_STR");
    p.EquipClasCarcFimStr = l.texto("EQUIP_CLAS_CARC_FIM_STR");
    p.EquipClasPortaComunicacao = l.porta("EQUIP_CLAS_PORTA");
    p.EquipClasBitsSegundos = l.inteiro("EQUIP_CLAS_BITS_SEGUNDOS");
    p.EquipClasBitsDados = l.inteiro("EQUIP_CLAS_BITS_DADOS");
    p.EquipClasBitsParada = l.inteiro("EQUIP_CLAS_BITS_PARADA");
    p.EquipClasParidade = l.paridade("EQUIP_CLAS_PARIDADE");
    p.EquipClasControleFluxo = l.fluxo("EQUIP_CLAS_CONTROLE_FLUXO");
    // Classifier offsets and sizes are narrowed to 16-bit values.
    p.PosicaoInicialToucinho = l.pequeno("EQUIP_CLAS_INICIO_TOUCINHO");
    p.TamanhoToucinho = l.pequeno("EQUIP_CLAS_TAMANHO_TOUCINHO");
    p.PosicaoInicialLombo = l.pequeno("EQUIP_CLAS_INICIO_LOMBO");
    p.TamanhoLombo = l.pequeno("EQUIP_CLAS_TAMANHO_LOMBO");
    p.PosicaoCarneMagra = l.pequeno("EQUIP_CLAS_INICIO_PCM");
    p.TamanhoCarneMagra = l.pequeno("EQUIP_CLAS_TAMANHO_PCM");
    p.ComandoLeituraPrix = l.pequeno("COMANDO_LEITURA_BALANCA");
    // PROTOCOLO_CAPTURA_PESO fills two fields, this one and protocoloCapturaPeso, with the same
    // value.
    p.protocoloBalancaPrix = l.pequeno("PROTOCOLO_CAPTURA_PESO");
    p.trocarProdBalancaZerada = l.pequeno("TROCAR_PROD_BALANCA_ZERADA");
    p.protocoloCapturaPeso = l.pequeno("PROTOCOLO_CAPTURA_PESO");
    p.portaImpressora1 = l.texto("PORTA_IMPRESSORA_1");
    p.portaImpressora2 = l.texto("PORTA_IMPRESSORA_2");
    // Network scale settings come only from the item. With no item row they read as empty text and
    // port 0, which abrirPortaBalanca refuses.
    p.balancaComunicacao = l.texto("COMUNICACAO");
    p.balancaIP = l.texto("IP");
    p.balancaIpPorta = l.inteiro("IP_PORTA");
    p.terminalDIF = l.pequeno("TERMINAL_DIF");
    // A value of 1 here enables detectarPortaSerialBalanca; any other value, NULL included, leaves
    // detection off.
    p.detectar_porta_serial = l.pequeno("DETECTAR_PORTA_SERIAL");
    // Ids are read as real numbers, matching the double that the port store receives.
    p.id_parametro_balanca_item = l.real("ID_PARAMETRO_BALANCA_ITEM");
    p.id_parametro_balanca = l.real("ID_PARAMETRO_BALANCA");
}

} // namespace

// itemBalanca 0 means the station's default item; any other value selects that item by id.
TParametrizacaoPeriferico carregarParametrizacaoPeriferico(int codigoEmpresa, const QString& nomeEstacao,
                                                           int itemBalanca)
{
    TParametrizacaoPeriferico p;
    Query q(db::kDataBase);
    // The statement is appended line by line, and the item filter follows the WHERE conditions
    // already in SqlParametrizacao.
    for (const char* linha : SqlParametrizacao)
        q.sql() << QLatin1String(linha);
    if (itemBalanca != 0) {
        q.sql() << QStringLiteral("   AND PBI.ID_PARAMETRO_BALANCA_ITEM = :ITEM_BALANCA");
    } else {
        // NVL(PADRAO,1) treats a missing flag, including the NULL of a station with no items, as
        // default, so the outer-joined station row is kept.
        q.sql() << QStringLiteral("   AND NVL(PBI.PADRAO,1) = 1");
        // Keeps the parameter in both forms of the statement.
        q.sql() << QStringLiteral("   AND :ITEM_BALANCA = :ITEM_BALANCA");
    }
    // Parameters are bound only after the full text is built, because ITEM_BALANCA exists only
    // once one of the two filters has been appended.
    q.paramByName(QStringLiteral("NOME_ESTACAO")).setAsString(nomeEstacao);
    q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsInteger(codigoEmpresa);
    q.paramByName(QStringLiteral("ITEM_BALANCA")).setAsInteger(itemBalanca);
    // Nothing here catches an exception from open; it reaches the caller.
    q.open();
    // No row leaves p as constructed; when several rows match, only the first is read.
    if (!q.isEmpty()) {
        q.first();
        preencher(p, Linha(q));
    }
    return p;
}

void gravarPortaSerialNoBanco(double idParametroBalancaItem, const QString& porta)
{
    // A blank port stores nothing and runs no statement.
    if (porta.trimmed().isEmpty())
        return;
    try {
        Query q(db::kDataBase);
        // An anonymous PL/SQL block calls the package procedure; the id is bound as a float to
        // match the double the hook passes.
        q.sql() << QStringLiteral("BEGIN")
                << QStringLiteral("  zanto_pcp.pkg_parametro_balanca_item.setar_porta_serial_balanca("
                                  ":p_id_parametro_balanca_item, :p_porta);")
                << QStringLiteral("END;");
        q.paramByName(QStringLiteral("P_ID_PARAMETRO_BALANCA_ITEM")).setAsFloat(idParametroBalancaItem);
        q.paramByName(QStringLiteral("P_PORTA")).setAsString(porta);
        q.execSQL();
    } catch (const zanto::db::DbError& e) {
        Notificador::atual().advertencia(
            QCoreApplication::translate("Rotinas", "Não foi possível gravar a porta da balança: ") + e.message(),
            Notificador::tituloAdvertencia());
    }
}

void instalarGravadorPortaSerialBanco()
{
    // Connects the Rotinas hook to gravarPortaSerialNoBanco; it must run before
    // detectarPortaSerialBalanca for a found port to reach the database.
    definirGravadorPortaSerial(&gravarPortaSerialNoBanco);
}

} // namespace zanto::devices::Rotinas
