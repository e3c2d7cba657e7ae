// Which operation serves each entry of the main window's menu. Every subsystem adds the
// entries it serves; the workstation's dispatch runs them, and an entry that nobody serves is
// not available in this build.
#pragma once

#include <array>
#include <functional>

#include "operator/main_menu.h"

namespace ortavel {

class MenuOperations {
public:
    // An entry served twice is a fault of the program's wiring: it throws std::logic_error.
    void Add(MenuItem item, std::function<void()> operation);
    bool Serves(MenuItem item) const;
    // Runs the entry's operation; an entry nobody serves does nothing.
    void Run(MenuItem item) const;

private:
    static std::size_t Index(MenuItem item) { return static_cast<std::size_t>(item); }
    std::array<std::function<void()>, kMenuItemCount> operations_;
};

}  // namespace ortavel
