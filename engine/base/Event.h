#pragma once
// Class-wide events: ordered lists of parameterless callbacks, each bound to an owner. A removed
// owner's callbacks leave the list, so raising an event never calls into a dead object.
#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Ref.h"

namespace eng {

class Event {
public:
    using Callback = std::function<void()>;

    /// Appends a registration; the same owner may register more than once.
    template <class Owner>
    void Add(const Owner* owner, Callback callback) {
        entries_.push_back({owner, owner->LifeToken().Watch(), std::move(callback)});
    }
    /// Removes one registration of that owner (the first one).
    void Remove(const void* owner);
    void RemoveAll(const void* owner);
    void Clear() { entries_.clear(); }
    /// Calls every live registration in order of registration. Registrations made or removed
    /// by a callback take effect for the next raise.
    void Invoke();
    /// Live registrations.
    size_t Count() const;
    bool Empty() const { return Count() == 0; }

private:
    struct Entry {
        const void* owner;
        std::weak_ptr<char> alive;
        Callback callback;
    };
    std::vector<Entry> entries_;
};

}  // namespace eng
