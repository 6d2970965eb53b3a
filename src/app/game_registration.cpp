#include "app/game_registration.h"

#include "app/demo_registration.h"
#include "platform/contact_system.h"
#include "platform/contact_volume.h"

namespace regolith {

void registerGame(Registry& registry) {
    registerContacts(registry);
    registerDemo(registry);
}

std::vector<std::unique_ptr<FrameStage>> makeFrameStages() {
    std::vector<std::unique_ptr<FrameStage>> stages;
    stages.push_back(std::make_unique<ContactSystem>());
    return stages;
}

}  // namespace regolith
