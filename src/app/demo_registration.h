// Registration of the demo scene's component.
#pragma once

namespace regolith {

class Registry;
void registerDemo(Registry& registry);

}  // namespace regolith
