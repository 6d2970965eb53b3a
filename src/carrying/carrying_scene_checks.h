// The limits a scene's carrying routes and trucks must respect, checked when the scene loads: an
// approach of at least four points, a loading place for every layer the quarry can report with
// enough red routes for its turn, a point on every route and unloading spot, a black and a white
// route for every green point, heading points the trucks can reach their spots by, and every
// reference a truck, its bed and its brick pool follow. Private to carrying/.
#pragma once

namespace regolith {

class LoadContext;
class Scene;

void checkCarryingScene(Scene& scene, LoadContext& context);

}  // namespace regolith
