#include "platform/contact_volume.h"

#include <typeinfo>

#include "platform/contact_system.h"
#include "platform/engine.h"
#include "platform/registry.h"

namespace regolith {

ContactShape ContactVolume::worldShape() const {
    Vec3 localSize = shape_ == ContactShapeKind::Sphere ? Vec3(radius_, 0, 0) : size_;
    return ContactShape::fromLocal(shape_, center_, localSize, object().worldMatrix());
}

ContactVolume::~ContactVolume() {
    if (system_) system_->forget(*this);
}

void ContactVolume::onEnable() {
    if (!system_) system_ = engine().findStage<ContactSystem>();
    if (system_) system_->enable(*this);
}

void ContactVolume::onDisable() {
    if (system_) system_->disable(*this);
}

namespace {

// The type is final, so its exact type says it all: the check meets every component of ten
// thousand quarry pieces at each load, and a cast through the hierarchy costs ten times more.
const ContactVolume* volumeOf(const Component& component) {
    return typeid(component) == typeid(ContactVolume)
               ? static_cast<const ContactVolume*>(&component)
               : nullptr;
}

}  // namespace

void registerContacts(Registry& registry) {
    registry.component<ContactVolume>("ContactVolume")
        .field("shape", &ContactVolume::shape_)
        .field("center", &ContactVolume::center_)
        .field("size", &ContactVolume::size_)
        .field("radius", &ContactVolume::radius_, FieldLimits::atLeast(0));
    registry.sceneCheck([](Scene&, LoadContext& context) {
        context.forEachObjectWith<ContactVolume>([&](SceneObject& object) {
            for (const auto& component : object.components())
                if (auto* volume = volumeOf(*component)) {
                    Vec3 size = volume->size();
                    if (size.x < 0 || size.y < 0 || size.z < 0) {
                        context.at(object, "ContactVolume.size");
                        context.fail("a contact volume's size cannot be negative");
                    }
                }
        });
    });
}

}  // namespace regolith
