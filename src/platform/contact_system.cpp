#include "platform/contact_system.h"

#include "platform/contact_volume.h"

namespace regolith {

void ContactSystem::enable(ContactVolume& volume) {
    if (volume.enabled_) return;
    volume.enabled_ = true;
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
    active_.push_back(&volume);
}

void ContactSystem::disable(ContactVolume& volume) {
    if (!volume.enabled_) return;
    volume.enabled_ = false;
    broadphase_.setEnabled(volume.volumeId_, false);
    byId_[volume.volumeId_] = nullptr;
    std::erase(active_, &volume);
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

void ContactSystem::contacts(Engine&) {
    for (ContactVolume* volume : active_) {
        std::uint32_t version = volume->object().transformVersion();
        if (version == volume->seenTransform_) continue;
        volume->seenTransform_ = version;
        broadphase_.move(volume->volumeId_, volume->worldShape());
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
