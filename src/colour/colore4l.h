// Colore4L: the colour unit's link. One thread owns the TCP connection to the unit: it sends
// the settings and programs the main thread posts, polls the unit's status, fetches video
// frames and stored measurements on request, and keeps the latest replies for the main thread,
// which reaches them only through the ColourLink operations, each under the link's one lock.
#pragma once

#include <string>

#include "colour/colour_link.h"

namespace ortavel {

class Colore4L : public ColourLink {
public:
    // Made suspended: nothing runs and nothing connects until Resume and Open.
    Colore4L(std::string address, int port);
    // Stops the thread and closes the connection.
    ~Colore4L() override;
    Colore4L(const Colore4L&) = delete;
    Colore4L& operator=(const Colore4L&) = delete;

    // Starts the link's thread.
    void Resume();
    // Starts connecting; the cycle completes the connection without waiting for it.
    void Open();
    // Closes the connection if it is open.
    void Close();
    // Ends the thread and waits for it; the link then does nothing more.
    void Terminate();

    // ColourLink: see colour_link.h.
};

}  // namespace ortavel
