#include "engine/render/Visibility.h"

#include <algorithm>

#include "engine/base/Behaviour.h"
#include "engine/base/Object.h"
#include "engine/render/QuadRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldDrawList.h"

namespace eng {
namespace {

VisibilityMark* MarkOf(const Component* c) {
    if (auto* s = ComponentCast<SpriteRenderer>(c)) return &s->Seen();
    if (auto* q = ComponentCast<QuadRenderer>(c)) return &q->Seen();
    return nullptr;
}

}  // namespace

void Visibility::Update(const std::vector<WorldItem>& items, const Rect* view) {
    ++pass_;
    changes_.clear();
    nextVisible_.clear();
    for (const WorldItem& item : items) {
        bool seen = view && view->Overlaps(item.bounds);
        VisibilityMark& m = *item.mark;
        m.pass = pass_;
        m.creation = item.creation;
        if (m.visible != seen) {
            m.visible = seen;
            changes_.push_back({item.renderer, seen});
        }
        if (seen) nextVisible_.push_back({item.renderer, &m});
    }
    // Renderers seen before but missing from this pass were disabled, deactivated or removed;
    // their messages follow in creation order, so runs repeat exactly.
    gone_.clear();
    for (Seen& s : visible_) {
        if (!s.renderer) continue;  // removed: nobody to tell
        if (s.mark->pass == pass_) continue;
        s.mark->visible = false;
        gone_.push_back({s.mark->creation, s.renderer});
    }
    std::swap(visible_, nextVisible_);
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
    const VisibilityMark* m = MarkOf(renderer);
    return m && m->visible && m->pass == pass_;
}

void Visibility::Clear() {
    for (Seen& s : visible_)
        if (s.renderer) s.mark->visible = false;
    visible_.clear();
}

}  // namespace eng
