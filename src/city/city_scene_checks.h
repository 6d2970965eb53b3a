// Load checks of the city: every building object and green point that the city relies on.
#pragma once

namespace regolith {

class LoadContext;
class Scene;

void checkCityScene(Scene& scene, LoadContext& context);

}  // namespace regolith
