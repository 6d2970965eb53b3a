// A marker on the digging truck, kept so that scenes can carry it; no code refers to it.
// Listens to nothing; raises nothing.
#pragma once

#include "platform/component.h"

namespace regolith {

class TruckDigPrefs : public Component {};

}  // namespace regolith
