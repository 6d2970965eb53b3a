// The demo scene's one component: circles its object around the origin and, once a second of
// real time, writes a log line, so a headless run shows the frame loop, routines and the log.
#pragma once

#include "platform/component.h"

namespace regolith {

class Registry;

class DemoBeacon : public Component {
  public:
    void onStart() override;
    void onUpdate() override;

  private:
    friend void registerDemo(Registry&);
    Routine Pulse();

    float radius_ = 2;
    float degreesPerSecond_ = 90;
    float angle_ = 0;
    int pulses_ = 0;
};

}  // namespace regolith
