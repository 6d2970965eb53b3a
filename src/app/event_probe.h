// A test aid of the real binary: writes every touch of every frame and every call of its
// bindable operation to the log, so end-to-end tests can check the window's input through a dump.
#pragma once

#include "platform/component.h"

namespace regolith {

class Registry;

class TouchProbe : public Component {
  public:
    void onUpdate() override;
    void Pressed();

  private:
    friend void registerDemo(Registry&);
    int presses_ = 0;
};

}  // namespace regolith
