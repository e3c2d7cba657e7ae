// Frame3, the main window's panel of the remote technician: the heading "COMUNICAZIONI DAL
// TECNICO REMOTO" over Memo1 (read only: what the technician and the server say) and the
// heading "MESSAGGI AL TECNICO REMOTO" over Memo2 (the operator's lines). It draws the session's
// RemotePanelModel, keeps the model's Memo2 in step with what the operator types, and offers
// the lines to the technician through the entry gate each time the operator presses Enter.
#pragma once

#include <QFrame>
#include <cstdint>
#include <string>
#include <vector>

#include "remote/remote_session.h"

class QPlainTextEdit;

namespace ortavel {

class EntryGate;

class RemotePanel : public QFrame {
public:
    RemotePanel(RemoteSession& session, EntryGate& gate, QWidget* parent = nullptr);

    // Draws the model; what did not change is left alone.
    void Refresh();

private:
    void TakeOperatorText();
    void ShowMemo1(const MemoLines& lines);
    void ShowMemo2(const std::vector<std::string>& lines);

    RemotePanelModel& model_;
    QPlainTextEdit* memo1_ = nullptr;
    QPlainTextEdit* memo2_ = nullptr;
    // Memo1 as last drawn: the model's clearings and appended lines then.
    std::uint64_t shownClearings_ = 0;
    std::uint64_t shownAppended_ = 0;
};

}  // namespace ortavel
