#pragma once
#include "ph/OpenedChamber.h"

#include <QString>
#include <optional>

namespace zanto::ph {

class WeighingStateMachine;

// What the entry form shows of the opened chamber's station and of the weighing, and what its
// function keys do. Pure: the form applies it to its widgets, and the rules are tested without
// a screen.
class EntryFormView {
public:
    // Decided once, when the chamber is opened.
    struct Station {
        bool tagLamp = false;                // the serial tag reader's lamp and caption
        bool phLamp = false;                 // the pH meter's lamp and caption
        std::optional<bool> barCodePanel;    // none: left as the opening set it
        bool weighingCommands = false;       // F1 to F6, the reading message and the weight column
        bool weighingGroup = false;          // the weighing group with its own scale
        bool checkColumn = false;            // "Conferir"
        bool phEditable = true;              // the pH cell takes a typed value
    };
    static Station station(const OpenedChamber::Station& e);

    // The weighing display.
    struct Weighing {
        bool open = false;                   // its captions and values show; the rows follow the tags
        QString gross, tare, net;            // empty while closed
        bool confirmable = false;            // F5 and its lamp
    };
    static Weighing weighing(const WeighingStateMachine& m);

    // The form sees the function keys before the control that has the focus. F4 writes off by
    // hand, as its caption says. Esc closes the form (Close: the key goes on as usual) except
    // while the weighing is open, where it is dropped: the station is not left by a stray key,
    // nor by the second Esc of someone leaving the scale list.
    enum class Command { None, OpenWeighing, Reversal, SecondCopy, WriteOff, Confirm, Scale, Tare, Close, Drop };
    static Command command(int key, bool weighingOpen);
};

} // namespace zanto::ph
