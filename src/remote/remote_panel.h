// Frame3, the main window's panel of the remote technician: shown from a technician's
// successful login until he leaves, with what the technician and the server say
// ("COMUNICAZIONI DAL TECNICO REMOTO", Memo1) and what the operator writes back ("MESSAGGI AL
// TECNICO REMOTO", Memo2).
#pragma once

#include <string>
#include <vector>

namespace ortavel {

struct RemotePanelModel {
    bool Visible = false;
    std::vector<std::string> Memo1;
    // The operator's lines, as typed; the first OperatorLinesReady of them are offered to the
    // technician, from the last time the operator pressed Enter.
    std::vector<std::string> Memo2;
    int OperatorLinesReady = 0;
};

}  // namespace ortavel
