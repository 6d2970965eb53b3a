// The UI model's registration table: canvases, rects, labels, images, widgets and world labels,
// with their fields, the widgets' pointer operations, and the load check on canvases.
#pragma once

namespace regolith {

class Registry;

void registerUi(Registry& registry);

}  // namespace regolith
