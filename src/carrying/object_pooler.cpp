/*
 * Clones the brick template into a list at start and treats a brick's inactivity as the sign that
 * it is free, so a brick returns to the pool just by hiding. Pooolling() has to run before Build()
 * for the bricks to have a building: the aim reaches them through OnCurrenPoolingChaged, to which
 * onStart subscribes every clone that carries a PollingBrick.
 */
#include "carrying/object_pooler.h"

#include "carrying/polling_brick.h"
#include "carrying/truck_carry_state_manager.h"
#include "city/get_child_bricks_position.h"
#include "platform/engine.h"

namespace regolith {

void ObjectPooler::onStart() {
    if (!_pooledObject) return;
    _pooledObjects.reserve(_pooledObjects.size() + static_cast<std::size_t>(_pooledAmount));
    for (int i = 0; i < _pooledAmount; ++i) {
        SceneObject& brick = engine().clone(*_pooledObject);
        brick.setActive(false);
        if (auto* flying = brick.getComponent<PollingBrick>()) flying->Subscribe(*this);
        _pooledObjects.emplace_back(&brick);
    }
}

Ref<SceneObject> ObjectPooler::GetPooledObject() const {
    for (const Ref<SceneObject>& brick : _pooledObjects)
        if (SceneObject* found = brick.get(); found && !found->activeInHierarchy()) return brick;
    return nullptr;
}

void ObjectPooler::Pooolling() {
    const Ref<GetChildBricksPosition>& building =
        carryStateManager->MoveBlackPoint.GetChildBrickPosition();
    getbricksPosition = building;
    currentBuild = building ? &building->object() : nullptr;
    // Each subscribed brick hides and stores the new building while this runs; with no tied
    // building they receive an empty reference.
    OnCurrenPoolingChaged.raise(currentBuild);
    if (GetChildBricksPosition* positions = building.get())
        positions->OnEnablingFinished.subscribe(this,
                                                &ObjectPooler::EnablingBricks_OnEnablingFinished);
}

void ObjectPooler::Build() {
    Ref<SceneObject> free = GetPooledObject();
    SceneObject* brick = free.get();
    if (!brick) return;
    // Counted only once a free brick is found, so a call made while all are out leaves the count
    // as it was.
    ++index;
    // Placed before activation, because the flight starts from wherever the brick stands.
    if (const SceneObject* releasePoint = _brickPoolingPoint.get()) {
        brick->setPosition(releasePoint->position());
        brick->setRotation(releasePoint->rotation());
    }
    brick->setActive(true);  // the brick claims its place in its activation step
}

void ObjectPooler::EnablingBricks_OnEnablingFinished(int /*buildingIndex*/) {
    const TruckCarryStateManager* truck = carryStateManager.get();
    if (!truck) return;
    if (GetChildBricksPosition* positions = truck->MoveBlackPoint.GetChildBrickPosition().get())
        positions->OnEnablingFinished.unsubscribe(this,
                                                  &ObjectPooler::EnablingBricks_OnEnablingFinished);
}

}  // namespace regolith
