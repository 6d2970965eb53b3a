// The frame's trigger-contact step: keeps the broadphase in step with the active contact volumes
// (only those whose object moved are looked at: the scene lists them; and only those whose world
// matrix really changed are given a new shape, as a truck set again to where it stands is not)
// and reports each begin and end to every component of both objects, in the broadphase's fixed
// order.
#pragma once

#include <vector>

#include "platform/contact_broadphase.h"
#include "platform/engine.h"

namespace regolith {

class ContactVolume;

class ContactSystem : public FrameStage {
  public:
    void contacts(Engine& engine) override;

    std::size_t volumeCount() const { return enabledCount_; }
    std::size_t pairCount() const { return broadphase_.pairCount(); }

  private:
    friend class ContactVolume;
    void enable(ContactVolume& volume);
    void disable(ContactVolume& volume);  // its pairs end silently
    void forget(ContactVolume& volume);   // the volume is being destroyed
    static void deliver(SceneObject& to, SceneObject& other, bool began);
    // True when the object's world matrix differs from the one the volume's shape was last made
    // from, which it then keeps.
    bool worldChanged(ContactVolume& volume, const Mat4& world);

    ContactBroadphase broadphase_;
    std::vector<ContactVolume*> byId_;  // broadphase id -> volume; null while disabled or gone
    std::size_t enabledCount_ = 0;
    std::vector<ContactBroadphase::ContactEvent> events_;
    std::vector<Mat4> seenWorlds_;  // by ContactVolume::worldSlot_
    std::vector<std::uint32_t> spareWorldSlots_;
};

}  // namespace regolith
