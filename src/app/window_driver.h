// Plays the game in a desktop window: the shared frame loop (app/frame_loop.h) shown at the
// display's rate with vsync, the mouse and touch fingers as touches, pause on focus loss or
// minimise, F12 screenshots, the F3 overlay, and a clean quit (stored settings saved) on close,
// Ctrl+C or SIGTERM. With a recording file, the session's input is written down as a scenario that
// a headless run replays to the same state.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "app/session.h"

namespace regolith {

struct WindowRun {
    std::string scene;  // empty: the game's start scene
    int width = 540;
    int height = 960;
    std::filesystem::path dump;         // written when the window closes, before the quit steps
    std::filesystem::path recordInput;  // the session's input as a scenario file; empty: none
    std::uint64_t seed = 1;             // the session's, written into the recording
    std::filesystem::path assetDir = REGOLITH_ASSET_DIR;  // fonts and sounds
};

// Returns the process exit code; `whyNot` is set and -1 returned when no window can be opened.
int runWindow(Session& session, const WindowRun& run, std::string& whyNot);

}  // namespace regolith
