// The whole game headless, as the binary runs it: every registration, the game's frame stages
// (the UI among them) and the shipped scene files, stored settings in memory unless given.
//   GameEngine game;  game.settings().setInt("scene", 1);  game.start("SampleScene");
#pragma once

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "app/game_registration.h"
#include "platform/ui_system.h"
#include "support/headless_engine.h"

namespace regolith {

class GameEngine : public HeadlessEngine {
  public:
    explicit GameEngine(std::unique_ptr<StoredSettings> settings = StoredSettings::inMemory())
        : HeadlessEngine(std::move(settings)), stages_(makeFrameStages()) {
        registerGame(registry);
        registry.resetStatics();
        std::vector<FrameStage*> stages;
        for (const auto& stage : stages_) stages.push_back(stage.get());
        build(REGOLITH_ASSET_DIR "/scenes", stages);
    }
    ~GameEngine() override {
        destroyEngine();
        registry.resetStatics();
    }

    void start(std::string_view scene) { engine().start(scene); }
    UiSystem& ui() const { return *engine().findStage<UiSystem>(); }

  private:
    std::vector<std::unique_ptr<FrameStage>> stages_;
};

}  // namespace regolith
