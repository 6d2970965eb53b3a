// Everything one run of the game needs, built in order: the registration tables, log, stored
// settings, publisher SDK, the engine and its frame stages. Used by the window, the headless
// runner and the tests alike.
#pragma once

#include <filesystem>
#include <memory>

#include "platform/data_folder_lock.h"
#include "platform/engine.h"
#include "platform/registry.h"

namespace regolith {

struct SessionConfig {
    std::filesystem::path dataDir;  // empty: an in-memory store and no analytics file
    std::filesystem::path sceneFolder = REGOLITH_ASSET_DIR "/scenes";
    std::uint64_t seed = 1;
    bool echoLog = false;  // the game's log lines on stdout (--verbose); kept for dumps either way
    bool canQuit = true;   // false where the game cannot end itself (a browser page)
    // The window writes saves on a thread of the store's own; headless runs in the call, so that
    // their logs and dumps never depend on a thread's timing.
    StoredSettings::SaveMode saveMode = StoredSettings::SaveMode::InTheCall;
    // Not empty: another game holds the progress (another browser tab), named here; the
    // session plays from it and does not save.
    std::string heldBy;
};

class Session {
  public:
    explicit Session(const SessionConfig& config);
    ~Session();

    Engine& engine() { return *engine_; }
    Registry& registry() { return registry_; }
    Log& log() { return log_; }
    StoredSettings& settings() { return *settings_; }
    // Where stored settings, analytics and screenshots go; the working folder for in-memory runs.
    const std::filesystem::path& dataDir() const { return dataDir_; }
    // Quit steps, deactivation, then the store is closed. Safe to call twice. Afterwards
    // settings().unsavedAtClose() says why changes were not saved, if any were not.
    void shutdown();

  private:
    Registry registry_;
    Log log_;
    std::unique_ptr<DataFolderLock> folderLock_;
    std::unique_ptr<StoredSettings> settings_;
    std::unique_ptr<PublisherSdk> sdk_;
    std::vector<std::unique_ptr<FrameStage>> stages_;
    std::unique_ptr<Engine> engine_;
    std::filesystem::path dataDir_;
    bool shutDown_ = false;
};

}  // namespace regolith
