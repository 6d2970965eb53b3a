#include "feedback/pop_up_placement.h"

#include <algorithm>
#include <vector>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/scene_object.h"
#include "platform/ui_image.h"
#include "platform/ui_system.h"

namespace regolith {

namespace {

constexpr float kStep = 1;  // scene units between two heights tried

// The HUD's controls on the screen: widgets, and images that do not fill the screen (a backdrop
// only dims the game). Gathered once a number is made, into a list kept from number to number.
const std::vector<Rect>& controlsOn(const UiSystem& ui, const Scene& scene) {
    static std::vector<Rect> controls;
    controls.clear();
    const Vec2 whole = ui.screenSize();
    ui.forEachElement(scene, [whole](const UiElement& element) {
        const Rect& rect = element.rect;
        const bool backdrop = rect.min.x <= 0 && rect.min.y <= 0 && rect.max().x >= whole.x &&
                              rect.max().y >= whole.y;
        const bool shown = element.image && element.image->color().a > 0;
        if (element.widget || (shown && !backdrop)) controls.push_back(rect);
    });
    return controls;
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
    for (float extra = 0; extra <= highest; extra += kStep) {
        const Vec3 at = above + Vec3(0, extra, 0);
        if (camera->depthOf(at) <= 0) continue;
        const Vec2 pixel = camera->worldToScreen(at, screen);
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
