// Warnings ignore the echo flag: they are rare and tell the player something went wrong
// (a settings file kept aside, a save that failed), so a quiet run still shows them.
#include "platform/log.h"

#include <iostream>
#include <utility>

namespace regolith {

void Log::line(std::string text) {
    // Flushed line by line, so that a log file (or a test reading it) follows the game as it runs.
    if (echo_) std::cout << text << std::endl;
    lines_.push_back(std::move(text));
}

void Log::note(std::string text) {
    std::cout << text << std::endl;
    lines_.push_back(std::move(text));
}

void Log::warning(std::string text) {
    text.insert(0, "warning: ");
    std::cerr << text << std::endl;
    lines_.push_back(std::move(text));
}

}  // namespace regolith
