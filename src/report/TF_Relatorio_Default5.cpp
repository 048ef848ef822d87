/*
 * Builds the default page frame of a band report. The page header holds the title label, a logo
 * and a rule; the page footer holds a rule, the system name, the emission time and the page
 * number, all placed from the band width. The logo starts as the drawn logoPadrao picture and is
 * replaced once from carregaLogo when the report or its header is about to print. elemento finds
 * any of these parts by name across the four bands.
 */
#include "report/TF_Relatorio_Default5.h"
#include "core/U_ZANTO.h"

#include <QCoreApplication>
#include <QPainter>
#include <stdexcept>

namespace zanto::report {

namespace {
// The class is not a QObject, so its texts are translated with the class name as context.
QString tr(const char* s) { return QCoreApplication::translate("zanto::report::TF_Relatorio_Default5", s); }
} // namespace

QImage TF_Relatorio_Default5::logoPadrao()
{
    // Fallback logo: a white 240×120 image with a navy rounded frame and a bold letter in the
    // middle.
    QImage img(240, 120, QImage::Format_ARGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 0, 128), 6));
    p.drawRoundedRect(QRectF(6, 6, 228, 108), 18, 18);
    QFont f;
    f.setPixelSize(72);
    f.setBold(true);
    p.setFont(f);
    p.drawText(img.rect(), Qt::AlignCenter, QStringLiteral("Z"));
    return img;
}

TF_Relatorio_Default5::TF_Relatorio_Default5()
{
    QuickRep1.name = QStringLiteral("QuickRep1");
    QuickRep1.title = tr("Visualização");
    QuickRep1.margins = QMarginsF(10, 10, 10, 10);
    QuickRep1.printIfEmpty = true;
    // bandWidth is read after the margins are set, because every position below is laid out
    // against it.
    const double w = QuickRep1.bandWidth();

    Band& cab = QRBand2();
    cab.name = QStringLiteral("QRBand2");
    cab.height = 20;
    // x = w - 130 with width 130 puts the right edge at w, so the title stays flush right whatever
    // the page width.
    Element titulo = Element::label(QStringLiteral("QRLabel1"), {w - 130, 3, 130, 9}, tr("Título do Relatório"), Qt::AlignRight);
    titulo.font.setPointSizeF(14);
    cab.add(titulo);
    // Stretched into a 34 by 16 box, so a loaded logo fills the same space as the built-in one.
    Element logo = Element::picture(QStringLiteral("QRImage1"), {0, 1, 34, 16}, logoPadrao());
    logo.stretchImage = true;
    cab.add(logo);
    cab.add(Element::line(QStringLiteral("QRShape2"), {0, 18, w, 1}));

    Band& rod = QRBand4();
    rod.name = QStringLiteral("QRBand4");
    rod.height = 8;
    rod.add(Element::line(QStringLiteral("ShapeRodape"), {0, 0, w, 1}));
    rod.add(Element::label(QStringLiteral("QRLabel4"), {0, 2, 80, 5}, tr(" ZANTO - Sistemas Corporativos")));
    rod.add(Element::label(QStringLiteral("QRLabel5"), {96, 2, 16, 5}, tr("Emissão:")));
    Element emissao = Element::sysData(QStringLiteral("QRSysData1"), {112, 2, 36, 5}, Element::Sys::DateTime);
    emissao.format = QStringLiteral("dd/mm/yyyy hh:nn:ss");
    rod.add(emissao);
    rod.add(Element::label(QStringLiteral("QRLabel6"), {150, 2, 16, 5}, tr("Página:")));
    // Right-aligned and ending at w, like the title.
    rod.add(Element::sysData(QStringLiteral("QRSysData2"), {w - 20, 2, 20, 5}, Element::Sys::PageNumber, {}, Qt::AlignRight));

    carregaLogo = [] { return module::logotipoEmpresa(); };
    // Hooked on both the report and the page header; m_logoCarregado keeps the load to one per
    // report object.
    QuickRep1.beforePrint = [this](Report&) { carregarLogo(); };
    cab.beforePrint = [this](Band&, const PrintContext&) { carregarLogo(); };
}

Element& TF_Relatorio_Default5::elemento(const QString& nome)
{
    // Searched in this order, so the first band holding the name wins; no match throws
    // std::out_of_range.
    for (Band* b : {&QuickRep1.pageHeader, &QuickRep1.pageFooter, &QuickRep1.columnHeader, &QuickRep1.detail})
        if (Element* e = b->element(nome)) return *e;
    throw std::out_of_range("no report element " + nome.toStdString());
}

// Once per report, only when the image shows; a logo that cannot be read keeps the default.
void TF_Relatorio_Default5::carregarLogo()
{
    Element& img = elemento(QStringLiteral("QRImage1"));
    if (!img.visible || m_logoCarregado) return;
    // The flag is set before loading, so a loader that throws or returns a null image is not tried
    // again.
    m_logoCarregado = true;
    QImage logo;
    try {
        // Any exception from the loader is swallowed and leaves the built-in picture.
        if (carregaLogo) logo = carregaLogo();
    } catch (...) {
        logo = QImage();
    }
    if (!logo.isNull()) img.image = logo;
}

} // namespace zanto::report
