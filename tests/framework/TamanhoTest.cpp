// The framework's dialogs size to their content: no text clipped at 100% and at 150%.
#include "FrameworkTestSupport.h"
#include "framework/TF_MensagemPadrao.h"
#include "framework/TF_PesquisaGlobal5.h"
#include "framework/TGradeDados.h"
#include "framework/TSpeedButton.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace zanto;
using namespace zanto::framework;
using zanto::test::BaseFramework;
using zanto::test::quandoModal;
using zanto::test::TestDb;

namespace {

// The visible texts of a window that do not fit where they are shown.
QStringList cortados(QWidget* janela)
{
    QStringList out;
    // findChildren searches every descendant, not only direct children.
    const auto visiveis = janela->findChildren<QWidget*>();
    for (QWidget* w : visiveis) {
        // isVisibleTo skips descendants that would stay hidden while the window shows.
        if (!w->isVisibleTo(janela)) continue;
        // Widgets without an object name are reported by their class name.
        const QString nome = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
        if (auto* l = qobject_cast<QLabel*>(w)) {
            if (l->text().isEmpty()) continue;
            // A wrapping label needs the height it takes at its current content width; a label
            // that does not wrap needs its size hint.
            const int altura = l->wordWrap() ? l->heightForWidth(l->contentsRect().width()) : l->sizeHint().height();
            // contentsRect already excludes the frame, so the frame on both sides is taken off the
            // needed height. Width is checked only when the label does not wrap, since a wrapping
            // label reflows instead.
            if (l->contentsRect().height() < altura - 2 * l->frameWidth() || (!l->wordWrap() && l->width() < l->sizeHint().width()))
                out << nome;
        } else if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w)) {
            // Buttons and combo boxes must be at least their size hint in both directions.
            if (w->width() < w->sizeHint().width() || w->height() < w->sizeHint().height()) out << nome;
        }
    }
    // Radio and check boxes side by side or stacked never overlap.
    const auto botoes = janela->findChildren<QAbstractButton*>();
    // Each pair is tested once (j > i). Only siblings are compared, since geometry is relative to
    // the parent.
    for (int i = 0; i < botoes.size(); ++i)
        for (int j = i + 1; j < botoes.size(); ++j)
            if (botoes[i]->isVisibleTo(janela) && botoes[j]->isVisibleTo(janela) && botoes[i]->parentWidget() == botoes[j]->parentWidget()
                && botoes[i]->geometry().intersects(botoes[j]->geometry()))
                out << botoes[i]->objectName() + QLatin1Char('/') + botoes[j]->objectName();
    // Visible grid columns narrower than their header hint are reported as "name:column".
    for (auto* g : janela->findChildren<TGradeDados*>()) {
        QHeaderView* h = g->horizontalHeader();
        for (int c = 0; c < h->count(); ++c)
            if (!h->isSectionHidden(c) && h->sectionSize(c) < h->sectionSizeHint(c)) out << g->objectName() + QLatin1Char(':') + QString::number(c);
    }
    return out;
}

// The application's font at a scale, for the length of a test.
struct Escala {
    // Scales the application font, saved first, for as long as the object lives; at 1.5, a
    // 10-point font becomes 15 points.
    explicit Escala(double fator) : antes(QApplication::font())
    {
        QFont f = antes;
        f.setPointSizeF(antes.pointSizeF() * fator);
        QApplication::setFont(f);
    }
    // Restoring the font keeps the scale from leaking into later tests.
    ~Escala() { QApplication::setFont(antes); }
    QFont antes;
};

class TamanhoTest : public ::testing::TestWithParam<double> {};

TEST_P(TamanhoTest, SearchDialogShowsItsFieldsOperatorsAndCaseOptionsWhole)
{
    auto base = BaseFramework::criar(TestDb::Backend::Sqlite);
    ZANTO_REQUIRE_DB(base);
    base->db().exec(QStringLiteral("insert into zanto_mat.camara (id_camara, codigo_camara, descricao) values (1, 10, 'Resfriamento norte')"));
    base->db().exec(QStringLiteral("insert into zanto_mat.camara (id_camara, codigo_camara, descricao) values (2, 20, 'Túnel')"));
    // Set before the dialog is built, so the dialog lays itself out at the scaled font.
    Escala escala(GetParam());
    TF_PesquisaGlobal5 p;
    QStringList corte;
    QString operador;
    quandoModal<TF_PesquisaGlobal5>([&](TF_PesquisaGlobal5* d) {
        // The expected text of index 2 is checked below, after the dialog closes.
        d->ComboBox2->setCurrentIndex(2);
        operador = d->ComboBox2->currentText();
        corte = cortados(d);
        // The search box must hold at least twelve average characters of the current font.
        if (d->Word_Search->width() < d->Word_Search->fontMetrics().averageCharWidth() * 12) corte << QStringLiteral("Word_Search");
        d->B_Cancela->click();
    });
    p.Open(QStringLiteral("select codigo_camara, descricao from zanto_mat.camara"), 1, 1, 2, pgWordSearch, QStringLiteral("CODIGO_CAMARA"));
    EXPECT_EQ(operador, QStringLiteral("Contendo"));
    EXPECT_TRUE(corte.isEmpty()) << corte.join(QLatin1Char(' ')).toStdString();
}

TEST_P(TamanhoTest, OperatorMessageGrowsWithALongText)
{
    Escala escala(GetParam());
    QStringList corte;
    quandoModal<TF_MensagemPadrao>([&](TF_MensagemPadrao* d) {
        corte = cortados(d);
        // Never smaller than designed.
        if (d->width() < 710 || d->height() < 295) corte << QStringLiteral("F_MensagemPadrao");
        d->btnOk->click();
    });
    // The sentence repeated six times forces the message window to grow beyond its designed size.
    mensagemPadrao(QStringLiteral("Carcaça não pertence a esta abertura de câmara. ").repeated(6), 14, false);
    EXPECT_TRUE(corte.isEmpty()) << corte.join(QLatin1Char(' ')).toStdString();
}

// Names each run by its factor: 1.0 is Normal and 1.5 is Larger.
INSTANTIATE_TEST_SUITE_P(Escalas, TamanhoTest, ::testing::Values(1.0, 1.5),
                         [](const auto& i) { return i.param == 1.0 ? std::string("Normal") : std::string("Larger"); });

} // namespace
