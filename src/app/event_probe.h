// A test aid of the real binary: writes every touch of every frame, every contact of its object
// and every call of its bindable operation to the log, so end-to-end tests can check input and
// contacts through a dump.
#pragma once

#include "platform/component.h"

namespace regolith {

class Registry;

class EventProbe : public Component {
  public:
    void onUpdate() override;
    void onContactBegin(SceneObject& other) override;
    void onContactEnd(SceneObject& other) override;
    void Pressed();

  private:
    friend void registerDemo(Registry&);
    int presses_ = 0;
};

}  // namespace regolith
