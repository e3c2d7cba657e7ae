// Frame3, the main window's panel of the remote technician: the heading "COMUNICAZIONI DAL
// TECNICO REMOTO" over Memo1 (read only: what the technician and the server say) and the
// heading "MESSAGGI AL TECNICO REMOTO" over Memo2 (the operator's lines). It draws the session's
// RemotePanelModel, keeps the model's Memo2 in step with what the operator types, and offers
// the lines to the technician through the entry gate each time the operator presses Enter.
#pragma once

#include <QFrame>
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
    void ShowMemo1(const std::vector<std::string>& lines);
    void ShowMemo2(const std::vector<std::string>& lines);

    RemotePanelModel& model_;
    QPlainTextEdit* memo1_ = nullptr;
    QPlainTextEdit* memo2_ = nullptr;
    std::vector<std::string> shownMemo1_;
};

}  // namespace ortavel
