// The game's registration tables, one per subsystem, filled in one place at start-up, and the
// engine services that take part in every frame.
#pragma once

#include <memory>
#include <vector>

#include "platform/engine.h"
#include "platform/registry.h"

namespace regolith {

void registerGame(Registry& registry);
std::vector<std::unique_ptr<FrameStage>> makeFrameStages();

}  // namespace regolith
