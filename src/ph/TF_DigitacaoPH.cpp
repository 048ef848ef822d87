#include "ph/TF_DigitacaoPH.h"
#include "framework/TDBGrid.h"

#include <QVBoxLayout>

namespace zanto::ph {

TF_DigitacaoPH::TF_DigitacaoPH(QWidget* parent) : framework::TF_EntryGrid5(parent)
{
    setObjectName(QStringLiteral("F_DigitacaoPH"));
    resize(1093, 656);
    MainTable->sql() << QStringLiteral("SELECT h.*, c.codigo_camara, c.descricao descricao_camara, 0 imprimir")
                     << QStringLiteral("  FROM zanto_pec.historico_abertura_camara h, zanto_mat.camara c")
                     << QStringLiteral(" WHERE c.id_camara = h.id_camara")
                     << QStringLiteral("/* Clausula WHERE */")
                     << QStringLiteral("/* Clausula ORDER BY */ ORDER BY h.data_abate DESC, c.codigo_camara");
    auto* grid = new framework::TDBGrid(QStringLiteral("cxGrid2"), clientArea());
    auto* lay = new QVBoxLayout(clientArea());
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(grid);
    grid->setDataSet(MainTable, {{QStringLiteral("DESCRICAO_CAMARA"), tr("Câmara")},
                                 {QStringLiteral("DATA_FECHAMENTO_CAMARA"), tr("Data/Hora"), false, QStringLiteral("dd/MM/yyyy HH:mm")},
                                 {QStringLiteral("SEQUENCIA_FECHAMENTO"), tr("Sequência")},
                                 {QStringLiteral("DATA_ABERTURA_CAMARA"), tr("Data/Hora"), false, QStringLiteral("dd/MM/yyyy HH:mm")},
                                 {QStringLiteral("SEQUENCIA_ABERTURA"), tr("Sequência")}});
    traduzir();
}

void TF_DigitacaoPH::traduzir()
{
    framework::TF_EntryGrid5::traduzir();
    setWindowTitle(tr("Digitação de PH"));
}

} // namespace zanto::ph
