#include "platform/contact_system.h"

#include "platform/contact_volume.h"

#include <cstring>
#include <typeinfo>

namespace regolith {

void ContactSystem::enable(ContactVolume& volume) {
    if (volume.enabled_) return;
    volume.enabled_ = true;
    volume.object().watchTransform(true);
    volume.seenTransform_ = volume.object().transformVersion();
    if (volume.worldSlot_ != ContactVolume::kNoWorldSlot)
        seenWorlds_[volume.worldSlot_] = volume.object().worldMatrix();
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
    if (volume.worldSlot_ == ContactVolume::kNoWorldSlot) return;
    spareWorldSlots_.push_back(volume.worldSlot_);
    volume.worldSlot_ = ContactVolume::kNoWorldSlot;
}

// Compared bit for bit: the same bits make the same shape, which the broadphase need not see.
bool ContactSystem::worldChanged(ContactVolume& volume, const Mat4& world) {
    if (volume.worldSlot_ != ContactVolume::kNoWorldSlot) {
        Mat4& seen = seenWorlds_[volume.worldSlot_];
        if (std::memcmp(&seen, &world, sizeof(Mat4)) == 0) return false;
        seen = world;
        return true;
    }
    if (spareWorldSlots_.empty()) {
        volume.worldSlot_ = static_cast<std::uint32_t>(seenWorlds_.size());
        seenWorlds_.push_back(world);
    } else {
        volume.worldSlot_ = spareWorldSlots_.back();
        spareWorldSlots_.pop_back();
        seenWorlds_[volume.worldSlot_] = world;
    }
    return true;  // its first move: the matrix it was filed with was not kept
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
                if (worldChanged(*volume, object->worldMatrix()))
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
