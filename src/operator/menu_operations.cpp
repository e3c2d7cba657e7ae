/*
 * Keeps one operation slot per menu item, indexed by the enum: Add fills a slot once, Serves
 * reports it, and Run invokes it.
 */
#include "operator/menu_operations.h"

#include <stdexcept>
#include <utility>

namespace ortavel {

void MenuOperations::Add(MenuItem item, std::function<void()> operation)
{
    // An empty function leaves the slot unserved.
    if (operations_[Index(item)]) {
        throw std::logic_error("menu entry " + MenuPath(item) + " served twice");
    }
    operations_[Index(item)] = std::move(operation);
}

bool MenuOperations::Serves(MenuItem item) const
{
    return static_cast<bool>(operations_[Index(item)]);
}

void MenuOperations::Run(MenuItem item) const
{
    if (const auto& operation = operations_[Index(item)]) {
        operation();
    }
}

}  // namespace ortavel
