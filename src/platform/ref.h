// Weak handle to a scene object or a component: reads as empty once the target is destroyed,
// never as a dangling pointer. Scene files set them; game code never frees their targets.
#pragma once

#include <stdexcept>
#include <string>

#include "platform/liveness.h"

namespace regolith {

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : target_(target), id_(target ? target->lifeId() : LifeId{}) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return Liveness::alive(id_) ? target_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    bool empty() const { return get() == nullptr; }

    // Checked access: a reference to nothing throws, and the engine reports it against the
    // component whose step used it.
    T& operator*() const { return *checked(); }
    T* operator->() const { return checked(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }

  private:
    T* checked() const {
        T* target = get();
        if (!target) throw std::runtime_error("reference to a missing or destroyed object");
        return target;
    }

    T* target_ = nullptr;
    LifeId id_;
};

}  // namespace regolith
