/*
 * Wires up one run of the game and takes it down again. The registry, log, store and publisher SDK
 * are ready before the engine, which receives raw pointers to them while the session keeps
 * ownership. The destructor calls shutdown itself, so ending the run earlier is optional.
 */
#include "app/session.h"

#include "app/game_registration.h"

namespace regolith {

Session::Session(const SessionConfig& config)
    : dataDir_(config.dataDir.empty() ? "." : config.dataDir) {
    log_.setEcho(config.echoLog);
    auto warn = [this](const std::string& message) { log_.warning(message); };
    registerGame(registry_);
    registry_.resetStatics();
    if (config.dataDir.empty()) {
        settings_ = StoredSettings::inMemory();
        sdk_ = std::make_unique<PublisherSdk>();
    } else {
        std::error_code ignored;  // a folder that cannot be made shows up when the store opens
        std::filesystem::create_directories(config.dataDir, ignored);
        folderLock_ = std::make_unique<DataFolderLock>(config.dataDir);
        StoredSettings::Options options;
        options.mode = config.saveMode;
        options.heldBy = !config.heldBy.empty() ? config.heldBy : folderLock_->holder();
        settings_ = StoredSettings::open(config.dataDir, warn, options);
        sdk_ = std::make_unique<PublisherSdk>(config.dataDir, warn);
    }
    EngineServices services;
    services.registry = &registry_;
    services.settings = settings_.get();
    services.log = &log_;
    services.sdk = sdk_.get();
    services.catalog = SceneCatalog::fromFolder(config.sceneFolder);
    services.seed = config.seed;
    services.canQuit = config.canQuit;
    engine_ = std::make_unique<Engine>(std::move(services));
    stages_ = makeFrameStages();
    for (auto& stage : stages_) engine_->addStage(*stage);
}

Session::~Session() {
    shutdown();
    // The engine goes first, while the stages, store and log it was handed still exist; the
    // statics are reset once it is gone.
    engine_.reset();
    registry_.resetStatics();
}

void Session::shutdown() {
    if (shutDown_) return;
    // Set before quitting, so a later call, such as the destructor's, does not quit the engine or
    // close the store again.
    shutDown_ = true;
    engine_->quit();
    settings_->close();
}

}  // namespace regolith
