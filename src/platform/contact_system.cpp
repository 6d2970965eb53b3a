#include "platform/contact_system.h"

#include "platform/contact_volume.h"

#include <typeinfo>

namespace regolith {

void ContactSystem::enable(ContactVolume& volume) {
    if (volume.enabled_) return;
    volume.enabled_ = true;
    volume.object().watchTransform(true);
    volume.seenTransform_ = volume.object().transformVersion();
    if (volume.filed_) {
        broadphase_.setEnabled(volume.volumeId_, true);
        broadphase_.move(volume.volumeId_, volume.worldShape());
    } else {
        volume.volumeId_ = broadphase_.add(volume.worldShape());
        volume.filed_ = true;
        if (byId_.size() <= volume.volumeId_) byId_.resize(volume.volumeId_ + 1, nullptr);
    }
    byId_[volume.volumeId_] = &volume;
    ++enabledCount_;
}

void ContactSystem::disable(ContactVolume& volume) {
    if (!volume.enabled_) return;
    volume.enabled_ = false;
    volume.object().watchTransform(false);
    broadphase_.setEnabled(volume.volumeId_, false);
    byId_[volume.volumeId_] = nullptr;
    --enabledCount_;
}

void ContactSystem::forget(ContactVolume& volume) {
    if (!volume.filed_) return;
    disable(volume);
    broadphase_.remove(volume.volumeId_);
    volume.filed_ = false;
}

void ContactSystem::deliver(SceneObject& to, SceneObject& other, bool began) {
    const auto& components = to.components();
    for (std::size_t i = 0; i < components.size() && to.activeInHierarchy(); ++i) {
        Component& component = *components[i];
        try {
            if (began) {
                component.onContactBegin(other);
            } else {
                component.onContactEnd(other);
            }
        } catch (const std::exception& error) {
            to.engine().reportFailure(&component, began ? "onContactBegin" : "onContactEnd",
                                      error.what());
        }
    }
}

// Only the volumes whose objects moved are looked at: still volumes cost nothing.
void ContactSystem::contacts(Engine& engine) {
    if (engine.hasScene()) {
        Scene& scene = engine.scene();
        for (SceneObject* object : scene.movedWatched())
            for (Component* component : object->components()) {
                // The exact type (the class is final), by the address of its type_info: the
                // game is one program, where the class has one, and comparing names (what == does
                // for other types) was a string comparison per component of every moved object.
                if (&typeid(*component) != &typeid(ContactVolume)) continue;
                auto* volume = static_cast<ContactVolume*>(component);
                if (!volume->enabled_ || volume->system_ != this) continue;
                std::uint32_t version = object->transformVersion();
                if (version == volume->seenTransform_) continue;
                volume->seenTransform_ = version;
                broadphase_.move(volume->volumeId_, volume->worldShape());
            }
        scene.clearMovedWatched();
    }
    events_.clear();
    broadphase_.findContacts(events_);
    for (const auto& event : events_) {
        // A handler earlier in this step may have deactivated either side: then it is gone.
        ContactVolume* first = byId_[event.first];
        ContactVolume* second = byId_[event.second];
        if (!first || !second) continue;
        SceneObject& a = first->object();
        SceneObject& b = second->object();
        deliver(a, b, event.began);
        if (byId_[event.second] && byId_[event.first]) deliver(b, a, event.began);
    }
}

}  // namespace regolith
