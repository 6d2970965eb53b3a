/*
 * Connects the game to the page's storage functions; loading ends in an exported callback that
 * runs the function kept at its start.
 */
#include "web/web_storage.h"

#include <emscripten/emscripten.h>

extern "C" {
void regolith_storage_load(const char* folder);
void regolith_storage_persist();
int regolith_storage_held_elsewhere();
}

namespace regolith::web {

namespace {

void (*whenLoaded)() = nullptr;

}  // namespace

void loadDataFolder(void (*ready)()) {
    // Kept before the load begins, so the callback finds it however soon it comes.
    whenLoaded = ready;
    regolith_storage_load(kDataFolder);
}

bool progressHeldByAnotherTab() {
    return regolith_storage_held_elsewhere() != 0;
}

void persistDataFolder() {
    regolith_storage_persist();
}

}  // namespace regolith::web

extern "C" EMSCRIPTEN_KEEPALIVE void regolith_web_data_loaded() {
    if (regolith::web::whenLoaded) regolith::web::whenLoaded();
}
