#include "ph/EntryFormView.h"
#include "ph/WeighingStateMachine.h"

#include <Qt>

namespace zanto::ph {

namespace {

QString weight(double v) { return QString::number(v, 'f', 3); }

} // namespace

EntryFormView::Station EntryFormView::station(const OpenedChamber::Station& e)
{
    Station s;
    // A terminal without serial ports shows no reader lamp, and its bar-code panel is what the
    // opening made of it.
    if (!e.semPortaSerial) {
        s.tagLamp = e.leitorSerial;
        s.phLamp = e.medidorPH;
        s.barCodePanel = e.leitorTeclado;
    }
    s.weighingCommands = e.pesagem;
    s.weighingGroup = e.grupoPesagem;
    s.checkColumn = e.mostraConferir;
    s.phEditable = e.phEditavel;
    return s;
}

EntryFormView::Weighing EntryFormView::weighing(const WeighingStateMachine& m)
{
    Weighing w;
    w.open = m.aberta();
    w.confirmable = m.confirmavel();
    if (!w.open) return w;
    w.gross = weight(m.bruto());
    w.tare = QStringLiteral("-") + weight(m.tara());
    // Zero while the scale shows nothing and no tare is set.
    w.net = weight(m.bruto() == 0 && m.tara() == 0 ? 0 : m.Peso_Gravar);
    return w;
}

EntryFormView::Command EntryFormView::command(int key, bool weighingOpen)
{
    switch (key) {
    case Qt::Key_F1: return Command::OpenWeighing;
    case Qt::Key_F2: return Command::Reversal;
    case Qt::Key_F3: return Command::SecondCopy;
    case Qt::Key_F4: return Command::WriteOff;
    case Qt::Key_Escape: return weighingOpen ? Command::Drop : Command::Close;
    case Qt::Key_F5: return Command::Confirm;
    case Qt::Key_F6: return Command::Scale;
    case Qt::Key_F8: return Command::Tare;
    default: return Command::None;
    }
}

} // namespace zanto::ph
