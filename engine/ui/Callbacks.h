#pragma once
// Lists of C++ callbacks that widgets raise (a click, a pointer event, a new slider value). A
// callback may be bound to an owner (an object or component); once the owner is removed its
// callbacks leave the list, so a widget never calls into a dead behaviour.
#include <functional>
#include <memory>
#include <vector>

namespace eng {

template <class... Args>
class Callbacks {
public:
    using Callback = std::function<void(Args...)>;

    /// A callback that lives as long as the widget.
    void Add(Callback callback) { entries_.push_back({nullptr, {}, false, std::move(callback)}); }
    /// A callback that leaves the list when owner (anything with LifeToken()) is removed.
    template <class Owner>
    void Add(const Owner* owner, Callback callback) {
        entries_.push_back({owner, owner->LifeToken().Watch(), true, std::move(callback)});
    }
    /// Removes every callback bound to owner.
    void RemoveAll(const void* owner) {
        std::erase_if(entries_, [owner](const Entry& e) { return e.owner == owner; });
    }
    void Clear() { entries_.clear(); }
    size_t Count() const {
        size_t n = 0;
        for (auto& e : entries_)
            if (!e.owned || !e.alive.expired()) ++n;
        return n;
    }

    /// Calls every live callback in order of registration. Callbacks added or removed by a
    /// callback take effect on the next call.
    void Invoke(Args... args) {
        std::erase_if(entries_, [](const Entry& e) { return e.owned && e.alive.expired(); });
        auto snapshot = entries_;
        for (auto& e : snapshot)
            if (!e.owned || !e.alive.expired()) e.callback(args...);
    }

private:
    struct Entry {
        const void* owner;
        std::weak_ptr<char> alive;
        bool owned;
        Callback callback;
    };
    std::vector<Entry> entries_;
};

}  // namespace eng
