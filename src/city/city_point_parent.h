// The parent of the green points (one per building, in building order) and the authority on the
// building under construction: moves on early when a building's last unloading spot is handed
// out, or when its brick positions run out, and then has the player's progress store
// "generalIndex".
// Listens to every green point's OnGameObjectEntire and every building's OnEnablingFinished(int);
// raises GlobalEventManager::OnGetBuildingIndex and, per object, OnCityComplete.
#pragma once

#include "platform/component.h"
#include "platform/event.h"
#include "platform/ref.h"
#include "platform/scene_object.h"

namespace regolith {

class Registry;

class CityPointParent : public Component {
  public:
    Event<> OnCityComplete;  // the last building's positions ran out

    // Tells the controller the building index, then returns that building's green point; empty
    // once the city is complete. The argument is not looked at.
    Ref<SceneObject> GetChildObjectForMoving(Ref<SceneObject> currentChild);
    int Index() const { return index; }
    int CheckIncreasing() const { return checkIncreasing; }
    void SetCheckIncreasing(int count) { checkIncreasing = count; }
    int BuildingCount() const { return static_cast<int>(object().childCount()); }
    bool CityComplete() const { return index >= BuildingCount(); }

    void onCreate() override;
    void onStart() override;
    void onQuit() override;

  private:
    friend void registerCity(Registry&);

    void CityPointParent_OnEnablingFinished(int finishedIndex);
    void CityPointParent_OnGameObjectEntire();
    void advance();

    int index = 0;
    int checkIncreasing = 0;
};

}  // namespace regolith
