// The browser build's store file, seen from the page: a hook called after every write that
// reached the file, so that the page can copy the data folder to the browser's storage.
#pragma once

#include <functional>

namespace regolith::web {

void onSettingsWritten(std::function<void()> hook);

}  // namespace regolith::web
