/*
 * Calls each subsystem's registration function on one registry and builds the stages that run with
 * the frames. It holds no state: the caller passes the registry in and owns the stages it gets
 * back.
 */
#include "app/game_registration.h"

#include "app/demo_registration.h"
#include "audio/audio_registration.h"
#include "camera/camera_registration.h"
#include "carrying/carrying_registration.h"
#include "city/city_registration.h"
#include "digging/digging_registration.h"
#include "economy/economy_registration.h"
#include "feedback/feedback_registration.h"
#include "platform/contact_system.h"
#include "platform/contact_volume.h"
#include "platform/scene_services_registration.h"
#include "platform/ui_registration.h"
#include "platform/ui_system.h"
#include "scenes/scenes_registration.h"

namespace regolith {

// A subsystem's component types reach the registry only through its call here. The demo's types
// are registered along with the game's, so scenes can use them in the same binary.
void registerGame(Registry& registry) {
    registerContacts(registry);
    registerUi(registry);
    registerSceneServices(registry);
    registerScenes(registry);
    registerEconomy(registry);
    registerDigging(registry);
    registerCamera(registry);
    registerCity(registry);
    registerCarrying(registry);
    registerAudio(registry);
    registerFeedback(registry);
    registerDemo(registry);
}

// Makes new stages on each call, the UI ahead of the contacts.
std::vector<std::unique_ptr<FrameStage>> makeFrameStages() {
    std::vector<std::unique_ptr<FrameStage>> stages;
    stages.push_back(std::make_unique<UiSystem>());
    stages.push_back(std::make_unique<ContactSystem>());
    return stages;
}

}  // namespace regolith
