#pragma once

namespace regolith {

class Registry;

// The buttons' pop, shake and coins, the building celebration and the progress notice.
void registerFeedback(Registry& registry);

}  // namespace regolith
