// Carries the building index from the green points' parent to the city controller: the controller
// learns that the city moved on only when a truck next asks for a green point.
// Listens to nothing; raises GlobalEventManager::OnGetBuildingIndex (static).
#pragma once

#include "platform/event.h"

namespace regolith {

class GlobalEventManager {
  public:
    GlobalEventManager() = delete;

    static inline Event<int> OnGetBuildingIndex;

    static void SendGetBuildingIndex(int currentIndex) { OnGetBuildingIndex.raise(currentIndex); }
};

}  // namespace regolith
