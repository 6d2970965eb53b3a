// The player's data folder in the browser: /data on emscripten's IndexedDB file system. Files
// are written in memory as anywhere else; a copy to the browser's storage after each store
// write keeps them across reloads. One copy is one IndexedDB transaction, so a tab closed
// during it leaves the previous copy whole.
#pragma once

namespace regolith::web {

inline constexpr const char* kDataFolder = "/data";

// Mounts the folder and fills it from the browser's storage, then calls `ready` (also when the
// browser keeps nothing, e.g. a private window: the game then starts afresh every time).
void loadDataFolder(void (*ready)());
// True when another tab of the game held the progress when this one loaded it (a lock of the
// browser's, held for as long as the tab lives): this tab then must not save.
bool progressHeldByAnotherTab();
// Starts a copy of the folder to the browser's storage. Asked for while one runs, one more
// copy follows it, so the last write always reaches the storage.
void persistDataFolder();

}  // namespace regolith::web
