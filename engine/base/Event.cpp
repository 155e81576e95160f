#include "engine/base/Event.h"

#include <algorithm>

namespace eng {

void Event::Remove(const void* owner) {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [&](const Entry& e) { return e.owner == owner; });
    if (it != entries_.end()) entries_.erase(it);
}

void Event::RemoveAll(const void* owner) {
    std::erase_if(entries_, [&](const Entry& e) { return e.owner == owner; });
}

void Event::Invoke() {
    std::erase_if(entries_, [](const Entry& e) { return e.alive.expired(); });
    // A callback may change the list (a hero switch clears and refills it): raise a snapshot.
    auto snapshot = entries_;
    for (auto& e : snapshot)
        if (!e.alive.expired()) e.callback();
}

size_t Event::Count() const {
    return std::count_if(entries_.begin(), entries_.end(),
                         [](const Entry& e) { return !e.alive.expired(); });
}

}  // namespace eng
