// The limits a scene's quarry must respect, checked when the scene loads: every digging place has
// rows of equal length, the last place has at least eight rows, the ground layers match the places
// one for one, and every route the digging truck follows exists and has points. Private to
// digging/.
#pragma once

namespace regolith {

class LoadContext;
class Scene;

void checkDiggingScene(Scene& scene, LoadContext& context);

}  // namespace regolith
