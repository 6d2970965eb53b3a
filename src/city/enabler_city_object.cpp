/*
 * Places a building's city object and sets its opening effect. The live path starts from the
 * bricks' finishing event and plays the effect; the restore path is called directly, stops the
 * effect and destroys the building object. Both clone first, because cloning fills openParticle,
 * and then unsubscribe.
 */
#include "city/enabler_city_object.h"

#include "city/city_open_particle.h"
#include "city/enabling_bricks.h"
#include "platform/engine.h"

namespace regolith {

void EnablerCityObject::onStart() {
    if (EnablingBricks* bricks = enablingBricks.get())
        bricks->OnEnablingFinished.subscribe(this,
                                             &EnablerCityObject::EnablingBricks_OnEnablingFinished);
}

void EnablerCityObject::EnablingBricks_OnEnablingFinished() {
    InstantiateCityObject();
}

void EnablerCityObject::InstantiateCityObject() {
    placeCityObject();
    if (CityOpenParticle* effect = openParticle.get()) effect->PlayParticle();
    stopFollowingBricks();
}

void EnablerCityObject::InstantiateAllSaveObjects() {
    placeCityObject();
    if (CityOpenParticle* effect = openParticle.get()) effect->StopParticle();
    stopFollowingBricks();
    // Comes last, since the steps above still use this component's references.
    engine().destroy(object());
}

void EnablerCityObject::placeCityObject() {
    // Models stand along their own +Z; the quarter turn stands them up whatever the spawn point's
    // or the building object's rotation.
    SceneObject& city =
        engine().clone(*instantiateObject, spawnPoint->position(), fromEuler(Vec3(-90, 0, 0)));
    // Points at the clone's own effect, so play and stop act on the placed object and not on the
    // template.
    openParticle = city.getComponent<CityOpenParticle>();
}

void EnablerCityObject::stopFollowingBricks() {
    if (EnablingBricks* bricks = enablingBricks.get())
        bricks->OnEnablingFinished.unsubscribe(
            this, &EnablerCityObject::EnablingBricks_OnEnablingFinished);
}

}  // namespace regolith
