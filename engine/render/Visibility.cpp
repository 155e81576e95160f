#include "engine/render/Visibility.h"

#include <algorithm>

#include "engine/base/Behaviour.h"
#include "engine/base/Object.h"
#include "engine/render/WorldDrawList.h"

namespace eng {

void Visibility::Update(const std::vector<WorldItem>& items, const Rect* view) {
    ++pass_;
    changes_.clear();
    for (const WorldItem& item : items) {
        bool seen = view && view->Overlaps(item.bounds);
        State& s = states_[item.renderer];
        if (s.renderer.Get() != item.renderer) s = {item.renderer, false, 0, 0};  // a new one
        s.pass = pass_;
        s.creation = item.creation;
        if (s.visible != seen) {
            s.visible = seen;
            changes_.push_back({s.renderer, seen});
        }
    }
    // Renderers missing from this pass were disabled, deactivated or removed; their messages
    // follow in creation order, so runs repeat exactly.
    gone_.clear();
    for (auto it = states_.begin(); it != states_.end();) {
        State& s = it->second;
        if (s.pass == pass_) {
            ++it;
            continue;
        }
        if (s.visible && s.renderer) gone_.push_back({s.creation, s.renderer});
        it = states_.erase(it);
    }
    std::sort(gone_.begin(), gone_.end(),
              [](const auto& x, const auto& y) { return x.first < y.first; });
    for (auto& [creation, ref] : gone_) changes_.push_back({ref, false});
    auto changes = std::move(changes_);
    for (auto& [ref, seen] : changes) {
        Component* r = ref.Get();
        if (!r) continue;
        Object* o = r->GetObject();
        // Collected first: a message may add or remove components.
        std::vector<Ref<Behaviour>> receivers;
        for (auto& c : o->Components())
            if (auto* b = ComponentCast<Behaviour>(c.get()); b && !b->Removed())
                receivers.push_back(b);
        for (auto& b : receivers) {
            if (!b) continue;
            if (seen)
                b->OnBecameVisible();
            else
                b->OnBecameInvisible();
        }
    }
    changes_ = std::move(changes);
    changes_.clear();
}

bool Visibility::IsVisible(const Component* renderer) const {
    auto it = states_.find(renderer);
    return it != states_.end() && it->second.visible && it->second.renderer.Get() == renderer;
}

}  // namespace eng
