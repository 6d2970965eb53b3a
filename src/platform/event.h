// Event<Args...>: an ordered list of member-function callbacks. Subscribe appends; unsubscribe
// removes the last subscription of the same method on the same object; raise calls the list as it
// stood when the raise began. Subscribers that have been destroyed are skipped and dropped.
//
// Raising allocates nothing: a raise walks the list by index up to the length it had when it
// began, so subscriptions made by a handler wait for the next raise. A subscription removed while
// a raise is under way stays in place, stamped with the count of such removals: the raises begun
// before it still call it, the ones begun after skip it, and the outermost raise sweeps it away
// when it ends. Outside a raise, removal erases at once.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/liveness.h"

namespace regolith {

template <class... Args>
class Event {
  public:
    Event() = default;
    // A copy has the subscriptions that are in effect, and no raise of its own under way.
    Event(const Event& other) { copyKeptFrom(other); }
    Event& operator=(const Event& other) {
        if (this != &other) copyKeptFrom(other);
        return *this;
    }

    template <class C>
    void subscribe(C* object, void (C::*method)(Args...)) {
        subscriptions_.push_back(
            Subscription{lifeOf(object), object, keyOf(method), &invoke<C>, kKept});
    }

    template <class C>
    void unsubscribe(C* object, void (C::*method)(Args...)) {
        const MethodKey key = keyOf(method);
        for (std::size_t i = subscriptions_.size(); i-- > 0;) {
            const Subscription& sub = subscriptions_[i];
            if (sub.removedAt == kKept && sub.object == object && sub.method == key) {
                remove(i);
                return;
            }
        }
    }

    void raise(Args... args) {
        const std::size_t end = subscriptions_.size();
        if (end == 0) return;
        const std::uint32_t began = removals_;
        RaiseScope scope(*this);
        for (std::size_t i = 0; i < end; ++i) {
            // A copy: a handler that subscribes may move the list.
            const Subscription sub = subscriptions_[i];
            if (sub.removedAt <= began) continue;
            if (sub.owner.generation != 0 && !Liveness::alive(sub.owner)) {
                sweepDue_ = true;
                continue;
            }
            sub.call(sub.object, sub.method, args...);
        }
    }

    std::size_t subscriberCount() const { return subscriptions_.size() - removedInPlace_; }
    void clear() {
        if (raising_ == 0) {
            subscriptions_.clear();
            return;
        }
        for (std::size_t i = 0; i < subscriptions_.size(); ++i) {
            if (subscriptions_[i].removedAt == kKept) remove(i);
        }
    }

  private:
    using MethodKey = std::array<unsigned char, 16>;
    static constexpr std::uint32_t kKept = std::numeric_limits<std::uint32_t>::max();
    struct Subscription {
        LifeId owner;  // generation 0: an owner without a life id, always called
        void* object;
        MethodKey method;
        void (*call)(void* object, const MethodKey& method, Args... args);
        std::uint32_t removedAt;  // kKept, or the removal count once removed during a raise
    };

    // Counts the raises under way, and sweeps when the outermost ends (also by an exception).
    class RaiseScope {
      public:
        explicit RaiseScope(Event& event) : event_(event) { ++event_.raising_; }
        ~RaiseScope() {
            if (--event_.raising_ == 0 && event_.sweepDue_) event_.sweep();
        }
        RaiseScope(const RaiseScope&) = delete;
        RaiseScope& operator=(const RaiseScope&) = delete;

      private:
        Event& event_;
    };

    template <class C>
    static void invoke(void* object, const MethodKey& key, Args... args) {
        void (C::*method)(Args...);
        std::memcpy(&method, key.data(), sizeof(method));
        (static_cast<C*>(object)->*method)(args...);
    }

    template <class M>
    static MethodKey keyOf(M method) {
        static_assert(sizeof(M) <= sizeof(MethodKey), "member function pointer too large");
        MethodKey key{};
        std::memcpy(key.data(), &method, sizeof(M));
        return key;
    }

    template <class C>
    static LifeId lifeOf(C* object) {
        if constexpr (requires { object->lifeId(); }) {
            return object->lifeId();
        } else {
            return LifeId{};
        }
    }

    void remove(std::size_t index) {
        if (raising_ == 0) {
            subscriptions_.erase(subscriptions_.begin() + static_cast<std::ptrdiff_t>(index));
            return;
        }
        subscriptions_[index].removedAt = ++removals_;
        ++removedInPlace_;
        sweepDue_ = true;
    }

    // Drops what was removed during the raises and the subscribers found destroyed.
    void sweep() {
        std::erase_if(subscriptions_, [](const Subscription& sub) {
            return sub.removedAt != kKept ||
                   (sub.owner.generation != 0 && !Liveness::alive(sub.owner));
        });
        removals_ = 0;
        removedInPlace_ = 0;
        sweepDue_ = false;
    }

    void copyKeptFrom(const Event& other) {
        subscriptions_.clear();
        for (const Subscription& sub : other.subscriptions_) {
            if (sub.removedAt == kKept) subscriptions_.push_back(sub);
        }
        raising_ = 0;
        removals_ = 0;
        removedInPlace_ = 0;
        sweepDue_ = false;
    }

    std::vector<Subscription> subscriptions_;
    int raising_ = 0;
    std::uint32_t removals_ = 0;  // removals during the raises under way
    std::size_t removedInPlace_ = 0;
    bool sweepDue_ = false;
};

}  // namespace regolith
