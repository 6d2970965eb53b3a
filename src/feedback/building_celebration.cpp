/*
 * Shows a timed banner when a building is completed. On start it subscribes to the buildings found
 * in the scene; as their event does not say who raised it, the handler searches for the first one
 * that is complete and not yet celebrated. The handler then sets the countdown shownLeft_, which
 * onUpdate runs down while showBanner turns it into a scale.
 */
#include "feedback/building_celebration.h"

#include <algorithm>
#include <cmath>

#include "city/building_name.h"
#include "city/enabling_bricks.h"
#include "platform/engine.h"
#include "platform/scene.h"

namespace regolith {

// Buildings are in the scene from the start, each with its own event.
void BuildingCelebration::onStart() {
    if (UiRect* banner = _banner.get()) banner->object().setActive(false);
    for (const auto& object : engine().scene().objects()) {
        EnablingBricks* building = object->getComponent<EnablingBricks>();
        if (!building) continue;
        building->OnEnablingFinished.subscribe(
            this, &BuildingCelebration::EnablingBricks_OnEnablingFinished);
        buildings_.emplace_back(building);
    }
    // Sized after the search, so that index i means the same building in both lists; finishing()
    // relies on it.
    celebrated_.assign(buildings_.size(), false);
}

void BuildingCelebration::onDisable() {
    for (const Ref<EnablingBricks>& building : buildings_)
        if (EnablingBricks* alive = building.get())
            alive->OnEnablingFinished.unsubscribe(
                this, &BuildingCelebration::EnablingBricks_OnEnablingFinished);
    buildings_.clear();
    celebrated_.clear();
}

const EnablingBricks* BuildingCelebration::finishing() {
    for (std::size_t i = 0; i < buildings_.size(); ++i) {
        const EnablingBricks* alive = buildings_[i].get();
        if (!alive || celebrated_[i]) continue;
        const SceneObject& site = alive->object();
        // Complete means that the last child is switched on: with 40 children, child 39 decides. A
        // site without children is skipped, as there is no last one to ask for.
        if (site.childCount() == 0 || !site.child(site.childCount() - 1).activeSelf()) continue;
        celebrated_[i] = true;
        return alive;
    }
    return nullptr;
}

void BuildingCelebration::EnablingBricks_OnEnablingFinished() {
    const EnablingBricks* building = finishing();
    if (!building) return;
    const BuildingName* name = building->object().getComponent<BuildingName>();
    if (UiLabel* label = _name.get())
        label->setText(name && !name->title.empty() ? name->title : std::string("New building"));
    // A second building finishing while the banner is up takes it over, with the new name and the
    // full time again.
    shownLeft_ = bannerSeconds;
    if (UiRect* banner = _banner.get()) banner->object().setActive(true);
    // Scale 0 at once, so the banner does not appear at its old size before the first update.
    showBanner(0);
}

void BuildingCelebration::onUpdate() {
    if (shownLeft_ <= 0) return;
    shownLeft_ = std::max(0.0f, shownLeft_ - engine().time().deltaTime);
    showBanner(bannerSeconds - shownLeft_);
    // The clamp above ends on exactly 0, so this test holds once per banner; later frames return
    // at the top.
    if (shownLeft_ == 0)
        if (UiRect* banner = _banner.get()) banner->object().setActive(false);
}

// Springs past its size and settles, stays, then shrinks away in its last moments.
void BuildingCelebration::showBanner(float shownFor) {
    UiRect* banner = _banner.get();
    if (!banner) return;
    // The floor keeps the divisions below from dividing by zero when springSeconds is set to 0.
    const float spring = std::max(springSeconds, 0.01f);
    float scale = 1;
    if (shownFor < spring) {
        const float t = shownFor / spring;
        scale = t + 0.25f * std::sin(3.14159265f * t);
    } else if (shownLeft_ < spring) {
        // With a spring of 0.3 s, 0.15 s left gives a scale of 0.5.
        scale = shownLeft_ / spring;
    }
    banner->setScale(std::max(scale, 0.0f));
}

}  // namespace regolith
