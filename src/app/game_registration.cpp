#include "app/game_registration.h"

#include "app/demo_registration.h"

namespace regolith {

void registerGame(Registry& registry) {
    registerDemo(registry);
}

std::vector<std::unique_ptr<FrameStage>> makeFrameStages() {
    return {};
}

}  // namespace regolith
