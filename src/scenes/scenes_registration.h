// The scene flow's registration table: the loader's and the intro's component types, their
// fields and bindable operations, the static state they keep across scenes (shown in dumps, reset
// between runs) and the checks their scene data must pass.
#pragma once

namespace regolith {

class Registry;

void registerScenes(Registry& registry);

}  // namespace regolith
