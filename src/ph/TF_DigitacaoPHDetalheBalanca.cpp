/*
 * Scale selection dialog. Each time it is shown, it refills the combo from the list query's rows
 * through ScaleSelectionController and selects the row of the key in use. An operator pick is
 * passed to the controller's escolher. Every close hands the controller's current key to the
 * gravar callback.
 */
#include "ph/TF_DigitacaoPHDetalheBalanca.h"
#include "db/Query.h"
#include "framework/TratadorErros.h"
#include "ph/ScaleSelectionController.h"

#include <QComboBox>
#include <QGroupBox>
#include <QVBoxLayout>

namespace zanto::ph {

using framework::TratadorErros;

TF_DigitacaoPHDetalheBalanca::TF_DigitacaoPHDetalheBalanca(db::Query* lista, const QString& balanca, Gravador gravar, QWidget* parent)
    : framework::TF_Single_Form5(parent), m_gravar(std::move(gravar))
{
    setObjectName(QStringLiteral("F_DigitacaoPHDetalheBalanca"));
    m_controle = new ScaleSelectionController(lista, balanca, this);
    auto* raiz = new QVBoxLayout(clientArea());
    GroupBox1 = new QGroupBox(clientArea());
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    cmbBalancas = new QComboBox(GroupBox1);
    cmbBalancas->setObjectName(QStringLiteral("cmbBalancas"));
    QFont f = cmbBalancas->font();
    f.setPointSize(16);
    f.setBold(true);
    cmbBalancas->setFont(f);
    auto* l = new QVBoxLayout(GroupBox1);
    l->addWidget(cmbBalancas);
    raiz->addWidget(GroupBox1);
    raiz->addStretch(1);
    // activated fires only on a user choice and not on setCurrentIndex, so the refill in showEvent
    // does not call escolher.
    connect(cmbBalancas, &QComboBox::activated, this, [this](int i) { cmbBalancasCloseUp(i); });
    resize(460, 160);
    TF_DigitacaoPHDetalheBalanca::traduzir();
}

void TF_DigitacaoPHDetalheBalanca::traduzir()
{
    TF_Single_Form5::traduzir();
    setWindowTitle(tr("Configuração Balança"));
    GroupBox1->setTitle(tr("Balança"));
}

QString TF_DigitacaoPHDetalheBalanca::balanca() const { return m_controle->balanca(); }

void TF_DigitacaoPHDetalheBalanca::showEvent(QShowEvent* e)
{
    TF_Single_Form5::showEvent(e);
    TratadorErros::executar(this, [this] {
        // Signals are blocked while the combo is cleared and refilled, so the rebuild emits no
        // change notifications.
        const QSignalBlocker bloqueio(cmbBalancas);
        cmbBalancas->clear();
        db::Query* q = m_controle->lista();
        if (q && q->active()) {
            // The column index is looked up once by name and then read per row; each item's data
            // is the controller's chave of that row's ID_PARAMETRO_BALANCA_ITEM.
            const int id = q->fieldByName(QStringLiteral("ID_PARAMETRO_BALANCA_ITEM")).index();
            // A scale item without a description nor a model is an empty line.
            for (int r = 0; r < q->recordCount(); ++r)
                cmbBalancas->addItem(m_controle->nome(r), ScaleSelectionController::chave(q->fieldValue(r, id)));
        }
        // When the query is missing or inactive, the combo stays empty and only the index from
        // posicionar is set.
        cmbBalancas->setCurrentIndex(m_controle->posicionar());
    });
}

void TF_DigitacaoPHDetalheBalanca::cmbBalancasCloseUp(int index)
{
    TratadorErros::executar(this, [this, index] { m_controle->escolher(index); });
}

void TF_DigitacaoPHDetalheBalanca::done(int r)
{
    // This runs on accept and reject alike, before the base done, so the key is written even if
    // unchanged; an error in gravar is reported and the dialog still closes.
    if (m_gravar) TratadorErros::executar(this, [this] { m_gravar(m_controle->balanca()); });
    TF_Single_Form5::done(r);
}

} // namespace zanto::ph
