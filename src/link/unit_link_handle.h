// The control unit's link as every part that talks to the unit holds it: one handle for the
// program's life, naming the link while the unit's port is open and nothing otherwise. A part
// built on the handle can neither keep a link that was closed nor miss the one opened after it.
#pragma once

#include "link/cvx40.h"

namespace ortavel {

class UnitLinkHandle {
public:
    UnitLinkHandle() = default;
    explicit UnitLinkHandle(cVX40* link) : link_(link) {}
    UnitLinkHandle(const UnitLinkHandle&) = delete;
    UnitLinkHandle& operator=(const UnitLinkHandle&) = delete;

    // Only the owner of the link points the handle; a test points it at its scripted unit.
    void PointAt(cVX40* link) { link_ = link; }

    // Read as the link itself: null while the installation has none.
    cVX40* Get() const { return link_; }
    operator cVX40*() const { return link_; }  // NOLINT(google-explicit-constructor)
    cVX40* operator->() const { return link_; }

private:
    cVX40* link_ = nullptr;
};

}  // namespace ortavel
