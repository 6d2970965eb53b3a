#include "feedback/pop_up_placement.h"

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/scene_object.h"
#include "platform/ui_image.h"
#include "platform/ui_system.h"

namespace regolith {

namespace {

constexpr float kStep = 1;  // scene units between two heights tried

// A widget, or an image that does not fill the screen (a backdrop only dims the game).
bool underControl(const UiSystem& ui, const Scene& scene, Vec2 screen) {
    const Vec2 whole = ui.screenSize();
    bool hit = false;
    ui.forEachElement(scene, [&hit, screen, whole](const UiElement& element) {
        if (hit || !element.rect.contains(screen)) return;
        const bool backdrop = element.rect.min.x <= 0 && element.rect.min.y <= 0 &&
                              element.rect.max().x >= whole.x && element.rect.max().y >= whole.y;
        const bool shown = element.image && element.image->color().a > 0;
        hit = element.widget || (shown && !backdrop);
    });
    return hit;
}

}  // namespace

void PopUpPlacement::onCreate() {
    SceneObject& popUp = object();
    const Vec3 feet = popUp.position();
    const Vec3 above = feet + Vec3(0, lift, 0);
    popUp.setPosition(above);
    for (float extra = 0; extra <= highest; extra += kStep) {
        const Vec3 at = above + Vec3(0, extra, 0);
        if (!clearOfHud(at)) continue;
        popUp.setPosition(at);
        return;
    }
}

bool PopUpPlacement::clearOfHud(Vec3 at) const {
    const Camera* camera = Camera::main(object().scene());
    const UiSystem* ui = engine().findStage<UiSystem>();
    if (!camera || !ui) return true;
    const Vec2 screen = ui->screenSize();
    if (camera->depthOf(at) <= 0) return false;
    const Vec2 pixel = camera->worldToScreen(at, screen);
    for (float offset : {-margin, 0.0f, margin}) {
        const Vec2 point = pixel + Vec2(0, offset);
        if (point.y < 0 || point.y > screen.y || underControl(*ui, object().scene(), point))
            return false;
    }
    return true;
}

}  // namespace regolith
