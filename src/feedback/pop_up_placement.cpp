#include "feedback/pop_up_placement.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/scene_object.h"
#include "platform/ui_image.h"
#include "platform/ui_layout.h"
#include "platform/ui_system.h"
#include "platform/ui_widget.h"

namespace regolith {

namespace {

constexpr float kStep = 1;  // scene units between two heights tried

// The HUD's controls on the screen: widgets, and images that do not fill the screen (a backdrop
// only dims the game). Read from the UI's kept layout and kept from number to number until the
// layout changes: which of its objects are widgets is looked up once per shape of it, and the
// rectangles are gathered again after any change of its parts.
struct KeptControls {
    std::uint64_t shape = 0;  // unique in the program to one whole layout; none is 0
    std::uint64_t revision = 0;
    std::vector<bool> widgets;  // by node
    std::vector<Rect> rects;
};

const std::vector<Rect>& controlsOn(const UiSystem& ui, const Scene& scene) {
    static KeptControls kept;
    const UiLayout& layout = ui.laidOut(scene);
    const std::vector<UiLayout::Node>& nodes = layout.nodes();
    if (layout.shape() == kept.shape && layout.revision() == kept.revision) return kept.rects;
    if (layout.shape() != kept.shape) {
        kept.shape = layout.shape();
        kept.widgets.clear();
        for (const UiLayout::Node& node : nodes)
            kept.widgets.push_back(node.object->getComponent<UiWidget>() != nullptr);
    }
    kept.revision = layout.revision();
    kept.rects.clear();
    const Vec2 whole = ui.screenSize();
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const Rect& rect = nodes[i].rect;
        const bool backdrop = rect.min.x <= 0 && rect.min.y <= 0 && rect.max().x >= whole.x &&
                              rect.max().y >= whole.y;
        const bool shown = nodes[i].image && nodes[i].image->color().a > 0;
        if (kept.widgets[i] || (shown && !backdrop)) kept.rects.push_back(rect);
    }
    return kept.rects;
}

bool under(const std::vector<Rect>& controls, Vec2 point) {
    return std::any_of(controls.begin(), controls.end(),
                       [point](const Rect& rect) { return rect.contains(point); });
}

}  // namespace

void PopUpPlacement::onCreate() {
    SceneObject& popUp = object();
    const Vec3 above = popUp.position() + Vec3(0, lift, 0);
    popUp.setPosition(above);
    const Camera* camera = Camera::main(popUp.scene());
    const UiSystem* ui = engine().findStage<UiSystem>();
    if (!camera || !ui) return;
    const std::vector<Rect>& controls = controlsOn(*ui, popUp.scene());
    const Vec2 screen = ui->screenSize();
    const Camera::Sight sight = camera->sight(screen);
    for (float extra = 0; extra <= highest; extra += kStep) {
        const Vec3 at = above + Vec3(0, extra, 0);
        if (sight.depthOf(at) <= 0) continue;
        const Vec2 pixel = sight.screenOf(at);
        bool clear = true;
        for (float offset : {-margin, 0.0f, margin}) {
            const Vec2 point = pixel + Vec2(0, offset);
            clear = clear && point.y >= 0 && point.y <= screen.y && !under(controls, point);
        }
        if (!clear) continue;
        popUp.setPosition(at);
        return;
    }
}

}  // namespace regolith
