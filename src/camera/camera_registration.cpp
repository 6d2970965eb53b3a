#include "camera/camera_registration.h"

#include "camera/camera_controller.h"
#include "camera/construction_view.h"
#include "platform/registry.h"

namespace regolith {

void registerCamera(Registry& registry) {
    registry.component<CameraController>("CameraController")
        .field("_camera", &CameraController::_camera)
        .field("state", &CameraController::state)
        .field("touchStartPosition", &CameraController::touchStartPosition)
        .field("maxX", &CameraController::maxX)
        .field("minX", &CameraController::minX)
        .field("maxY", &CameraController::maxY)
        .field("minY", &CameraController::minY)
        .field("minZ", &CameraController::minZ)
        .field("maxZ", &CameraController::maxZ)
        .field("speedCamera", &CameraController::speedCamera)
        .field("inertiaTime", &CameraController::inertiaTime)
        .field("inertiaSpeed", &CameraController::inertiaSpeed)
        .field("touchSTartTime", &CameraController::touchSTartTime)
        .field("newPosition", &CameraController::newPosition)
        .field("newDirection", &CameraController::newDirection)
        .field("mathfClamp", &CameraController::mathfClamp)
        .field("isTouchPhasaseEnded", &CameraController::isTouchPhasaseEnded);
    registry.component<ConstructionView>("ConstructionView")
        .field("_controller", &ConstructionView::_controller)
        .field("_digging", &ConstructionView::_digging)
        .field("_toSite", &ConstructionView::_toSite)
        .field("_toDigging", &ConstructionView::_toDigging)
        .field("atSite", &ConstructionView::atSite_)
        .operation("ShowConstruction", &ConstructionView::ShowConstruction)
        .operation("ShowOpened", &ConstructionView::ShowOpened);
}

}  // namespace regolith
