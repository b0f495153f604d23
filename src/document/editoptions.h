#pragma once

namespace qx {

// The check marks of the View and Options menus that editing reads. They are not stored
// in map files and start with these values at every program start.
struct EditOptions {
    bool highlightForeground = true;
    bool foreground = false;
    bool actAutomatically = true;
    bool actOnDown = false;
    bool actOnFire = false;
    bool iconRemain = true;
    bool functionRemain = true;

    friend bool operator==(const EditOptions&, const EditOptions&) = default;
};

} // namespace qx
