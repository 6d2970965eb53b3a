// Event<Args...>: an ordered list of member-function callbacks. Subscribe appends; unsubscribe
// removes the last subscription of the same method on the same object; raise calls the list as it
// stood when the raise began. Subscribers that have been destroyed are skipped and dropped.
#pragma once

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/liveness.h"

namespace regolith {

template <class... Args>
class Event {
  public:
    template <class C>
    void subscribe(C* object, void (C::*method)(Args...)) {
        mutableList().push_back(Subscription{lifeOf(object), object, keyOf(method), &invoke<C>});
    }

    template <class C>
    void unsubscribe(C* object, void (C::*method)(Args...)) {
        if (!list_) return;
        MethodKey key = keyOf(method);
        auto& subs = *list_;
        for (auto it = subs.rbegin(); it != subs.rend(); ++it) {
            if (it->object == object && it->method == key) {
                auto index = static_cast<std::size_t>(std::distance(it, subs.rend()) - 1);
                auto& list = mutableList();
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
                return;
            }
        }
    }

    void raise(Args... args) {
        if (!list_ || list_->empty()) return;
        // Holding the list keeps it as it stood: a change made by a handler copies it first.
        std::shared_ptr<const List> snapshot = list_;
        bool sawDead = false;
        for (const Subscription& sub : *snapshot) {
            if (sub.owner.generation != 0 && !Liveness::alive(sub.owner)) {
                sawDead = true;
                continue;
            }
            sub.call(sub.object, sub.method, args...);
        }
        if (sawDead) dropDead();
    }

    std::size_t subscriberCount() const { return list_ ? list_->size() : 0; }
    void clear() { list_.reset(); }

  private:
    using MethodKey = std::array<unsigned char, 16>;
    struct Subscription {
        LifeId owner;  // generation 0: an owner without a life id, always called
        void* object;
        MethodKey method;
        void (*call)(void* object, const MethodKey& method, Args... args);
    };
    using List = std::vector<Subscription>;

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

    List& mutableList() {
        if (!list_) {
            list_ = std::make_shared<List>();
        } else if (list_.use_count() > 1) {
            list_ = std::make_shared<List>(*list_);
        }
        return *list_;
    }

    void dropDead() {
        auto& list = mutableList();
        std::erase_if(list, [](const Subscription& sub) {
            return sub.owner.generation != 0 && !Liveness::alive(sub.owner);
        });
    }

    std::shared_ptr<List> list_;
};

}  // namespace regolith
