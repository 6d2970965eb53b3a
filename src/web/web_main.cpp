// The regolith page's entry: loads the data folder from the browser's storage, then runs the game
// once per animation frame. What goes wrong at start is shown on the page, not only the console.
#include <emscripten/emscripten.h>

#include <exception>
#include <memory>
#include <string>

#include "web/browser_game.h"
#include "web/web_storage.h"

extern "C" void regolith_show_failure(const char* text);

namespace {

std::unique_ptr<regolith::web::BrowserGame> game;

void fail(const std::string& why) {
    regolith_show_failure(("The game cannot run here: " + why).c_str());
    emscripten_cancel_main_loop();
}

void frame() {
    try {
        game->frame();
    } catch (const std::exception& error) {
        fail(error.what());
    }
}

void start() {
    try {
        game = std::make_unique<regolith::web::BrowserGame>("#canvas");
    } catch (const std::exception& error) {
        fail(error.what());
        return;
    }
    emscripten_set_main_loop(frame, 0, 0);
}

}  // namespace

// For the page's tests: what the game shows, as JSON.
extern "C" EMSCRIPTEN_KEEPALIVE const char* regolith_web_probe() {
    static std::string text;
    text = game ? game->probe() : "{}";
    return text.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* regolith_web_widget(const char* path) {
    static std::string text;
    text = game ? game->widgetAt(path) : "{}";
    return text.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE double regolith_web_time_steps(int frames) {
    return game ? game->timeSteps(frames) : 0.0;
}

int main() {
    regolith::web::loadDataFolder(start);
    return 0;
}
