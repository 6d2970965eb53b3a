// The digging subsystem's registration table: its component types with their fields and bindable
// operations, its static state (the two shared events), and the checks its scene data must pass.
#pragma once

namespace regolith {

class Registry;

void registerDigging(Registry& registry);

}  // namespace regolith
