// How a Qt view enters the program: every widget signal a view connects to a handler of its
// model goes through one of these, so that an error the handler throws shows in the error box
// and the view goes on. No exception reaches Qt's event loop.
//
// - An action (a button, a click that runs a command) enters through the gate as a menu
//   command does: during an exchange with the control unit it waits its turn. It is dropped if
//   the view has closed by then.
// - An edit (typing, an up-down, a slider, a choice in a list) runs at once through the guard:
//   the model follows the widget as it changes (EntryGate::RunEdit).
//
// The handler takes the signal's arguments.
#pragma once

#include <QObject>
#include <QPointer>
#include <utility>

#include "operator/entry_gate.h"

namespace ortavel {

template <class Sender, class Signal, class Handler>
QMetaObject::Connection ConnectAction(EntryGate& gate, const Sender* sender, Signal signal,
                                      QObject* view, Handler handler)
{
    return QObject::connect(sender, signal, view,
                            [&gate, view = QPointer<QObject>(view),
                             handler = std::move(handler)](const auto&... values) {
                                gate.Run([view, handler, values...] {
                                    if (view) {
                                        handler(values...);
                                    }
                                });
                            });
}

template <class Sender, class Signal, class Handler>
QMetaObject::Connection ConnectEdit(EntryGate& gate, const Sender* sender, Signal signal,
                                    QObject* view, Handler handler)
{
    return QObject::connect(sender, signal, view,
                            [&gate, handler = std::move(handler)](const auto&... values) {
                                gate.RunEdit([&handler, &values...] { handler(values...); });
                            });
}

}  // namespace ortavel
