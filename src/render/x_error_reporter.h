// Xlib's own handlers end the process on the first refused request ("X Error of failed request")
// or a lost connection, printing nothing of the game's: a GL driver that cannot serve the display
// refuses the context request that way. These take their place once SDL has reached an X display.
#pragma once

#include <string>

namespace regolith::render {

class XErrorReporter {
  public:
    // Installs the handlers in the Xlib that SDL loaded; nothing when it loaded none (Wayland).
    static void install();
    // The last request the X server refused since install(), in words; empty when none was.
    static std::string lastError();
};

}  // namespace regolith::render
