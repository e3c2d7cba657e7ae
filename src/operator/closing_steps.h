// A view's closing steps (the stop command to the unit, "U000", ESC, its test's thread ended)
// run whenever the view closes, whatever threw while it was open: an error that escapes the view
// goes on to the entry gate only after them, and the menus, the polling and the unit are as the
// view found them. The Qt dialog and the console both get this, since it is the core that runs
// the view.
#pragma once

#include <type_traits>

namespace ortavel {

// Runs whileOpen, then closing, and gives back what whileOpen gave. When whileOpen throws,
// closing runs before the error goes on; should closing fail too, the first error is the one
// that goes on, since it is the one the operator must see.
template <class WhileOpen, class Closing>
auto RunThenClose(WhileOpen&& whileOpen, Closing&& closing) -> decltype(whileOpen())
{
    const auto closeAfterError = [&closing] {
        try {
            closing();
        } catch (...) {
            // The error already on its way is the one shown.
        }
    };
    if constexpr (std::is_void_v<decltype(whileOpen())>) {
        try {
            whileOpen();
        } catch (...) {
            closeAfterError();
            throw;
        }
        closing();
    } else {
        auto result = [&] {
            try {
                return whileOpen();
            } catch (...) {
                closeAfterError();
                throw;
            }
        }();
        closing();
        return result;
    }
}

}  // namespace ortavel
