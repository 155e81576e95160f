#include "engine/render/Visibility.h"

#include <algorithm>

#include "engine/base/Behaviour.h"
#include "engine/base/Object.h"
#include "engine/base/Runtime.h"
#include "engine/render/QuadRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldDrawList.h"

namespace eng {
namespace {

std::vector<RendererList::Entry>& Entries() {
    static std::vector<RendererList::Entry> entries;
    return entries;
}

uint64_t gMembers = 0;  // counts joins and leaves

VisibilityMark* MarkOf(const Component* c) {
    if (auto* s = ComponentCast<SpriteRenderer>(c)) return &s->Seen();
    if (auto* q = ComponentCast<QuadRenderer>(c)) return &q->Seen();
    return nullptr;
}

// Whether a walk of both scenes from their roots lists the renderer: enabled on an active
// object. A component is enabled only while its object is active in the tree, which in turn
// holds only while every object above it is there and active.
bool IsListed(const Component* c, const Scene* active, const Scene* persistent) {
    if (!c->ActiveAndEnabled()) return false;
    const Object* o = c->GetObject();
    if (!o || !o->ActiveInHierarchy()) return false;
    return o->GetScene() && (o->GetScene() == active || o->GetScene() == persistent);
}

size_t IndexOn(const Object& o, const Component* c, size_t hint) {
    const auto& components = o.Components();
    if (hint < components.size() && components[hint].get() == c) return hint;
    for (size_t i = 0; i < components.size(); ++i)
        if (components[i].get() == c) return i;
    return 0;
}

template <class List>
uint32_t IndexIn(const List& list, const Object* o) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == o) return static_cast<uint32_t>(i);
    return 0;
}

}  // namespace

void RendererList::Join(Component* renderer, VisibilityMark& mark, Kind kind) {
    auto& entries = Entries();
    mark.slot = entries.size();
    entries.push_back({renderer, &mark, kind});
    ++gMembers;
}

void RendererList::Leave(VisibilityMark& mark) {
    auto& entries = Entries();
    size_t slot = mark.slot;
    if (slot >= entries.size() || entries[slot].mark != &mark) return;
    entries[slot] = entries.back();
    entries[slot].mark->slot = slot;
    entries.pop_back();
    ++gMembers;
}

uint64_t RendererList::Version() {
    return gMembers;
}

const std::vector<RendererList::Entry>& RendererList::All() {
    return Entries();
}

void Visibility::SortInTreeOrder(Runtime& runtime, std::vector<Change>& changes) {
    if (changes.size() < 2) return;
    // A renderer's place in a walk: its scene, each object's index among its siblings from the
    // root down (one up, so the renderer's own mark, 0, comes before its object's children),
    // then the renderer's index on its object.
    std::vector<std::pair<std::vector<uint32_t>, Change>> keyed;
    keyed.reserve(changes.size());
    std::vector<const Object*> chain;
    for (const Change& ch : changes) {
        const Object* o = ch.renderer->GetObject();
        chain.clear();
        for (const Object* at = o; at; at = at->Parent()) chain.push_back(at);
        std::vector<uint32_t> key;
        key.reserve(chain.size() + 3);
        const Object* root = chain.back();
        const Scene* scene = root->GetScene();
        key.push_back(scene == runtime.ActiveScene() ? 0 : 1);
        key.push_back(IndexIn(scene->Roots(), root) + 1);
        for (size_t i = chain.size() - 1; i > 0; --i)
            key.push_back(IndexIn(chain[i]->Children(), chain[i - 1]) + 1);
        key.push_back(0);
        key.push_back(static_cast<uint32_t>(IndexOn(*o, ch.renderer, 0)));
        keyed.push_back({std::move(key), ch});
    }
    std::sort(keyed.begin(), keyed.end(),
              [](const auto& x, const auto& y) { return x.first < y.first; });
    for (size_t i = 0; i < changes.size(); ++i) changes[i] = keyed[i].second;
}

void Visibility::List(Runtime& runtime) {
    const Scene* active = runtime.ActiveScene();
    const Scene* persistent = runtime.PersistentScene();
    const uint64_t structure = Object::StructureVersion();
    const uint64_t members = RendererList::Version();
    if (listedValid_ && listedStructure_ == structure && listedMembers_ == members &&
        listedActive_ == active && listedPersistent_ == persistent)
        return;
    listed_.clear();
    for (const RendererList::Entry& e : RendererList::All())
        if (IsListed(e.renderer, active, persistent))
            listed_.push_back({e.renderer, e.mark, e.renderer->GetObject(), e.kind});
    listedValid_ = true;
    listedPass_ = pass_;
    listedStructure_ = structure;
    listedMembers_ = members;
    listedActive_ = active;
    listedPersistent_ = persistent;
}

void Visibility::Measure(const Listed& e, uint64_t stamp) {
    Component* c = e.renderer;
    const Object& o = *e.object;
    VisibilityMark& m = *e.mark;
    Rect local;
    bool sameLocal = false;
    bool flipX = false, flipY = false;
    if (e.kind == RendererList::Kind::Sprite) {
        auto* r = static_cast<SpriteRenderer*>(c);
        const Sprite* sprite = r->GetSprite();
        // Worked out again from the same sprite and measures, the rectangle would be the very
        // one kept.
        sameLocal = sprite == m.sprite && sprite->rect.width == m.spriteWidth &&
                    sprite->rect.height == m.spriteHeight && sprite->pivot == m.pivot &&
                    sprite->pixelsPerUnit == m.pixelsPerUnit;
        if (!sameLocal) {
            Vec2 size = sprite->WorldSize();
            local = {-sprite->pivot.x * size.x, -sprite->pivot.y * size.y, size.x, size.y};
            m.sprite = sprite;
            m.spriteWidth = sprite->rect.width;
            m.spriteHeight = sprite->rect.height;
            m.pivot = sprite->pivot;
            m.pixelsPerUnit = sprite->pixelsPerUnit;
        }
        flipX = r->FlipX();
        flipY = r->FlipY();
    } else {
        Vec2 size = static_cast<QuadRenderer*>(c)->Size();
        local = {-size.x / 2, -size.y / 2, size.x, size.y};
        m.size = size;
    }
    const bool localChanged = !sameLocal && !(m.local == local);
    if (sameLocal)
        local = m.local;
    else
        m.local = local;
    if (m.worldStamp != stamp || m.worldOf != &o || localChanged || m.flipX != flipX ||
        m.flipY != flipY) {
        // The parent's part is kept while the parent's world stays the same: the same
        // product of the same factors.
        Affine t = Affine::Local(o);
        if (const Object* parent = o.Parent()) {
            uint64_t parentStamp = parent->WorldStamp();
            if (m.parentStamp != parentStamp || m.parentOf != parent) {
                m.parentWorld = ParentWorld(*parent, parentStamp);
                m.parentStamp = parentStamp;
                m.parentOf = parent;
            }
            t = m.parentWorld * t;
        } else {
            t = Affine{} * t;
        }
        // The renderer's own flips mirror the sprite about its pivot, like a negative scale.
        if (flipX) t.a = -t.a, t.b = -t.b;
        if (flipY) t.c = -t.c, t.d = -t.d;
        m.bounds = WorldDrawList::Bounds(t, local);
        m.worldStamp = stamp;
        m.worldOf = &o;
        m.local = local;
        m.flipX = flipX;
        m.flipY = flipY;
    }
}

const Affine& Visibility::ParentWorld(const Object& parent, uint64_t stamp) {
    // Renderers on the children of one moving object (a hero's parts) share its world, and a
    // moving object's still ancestors keep theirs: each is worked out once for each of its
    // world stamps, which are never given out twice. Composed level by level from the root, as
    // the draw list's walk does, the rectangles (and so the answers) are the very same floats.
    // The ancestors of an object whose world is up to date are up to date too: asking their
    // stamps works nothing out.
    ParentKept& p = parents_[(reinterpret_cast<uintptr_t>(&parent) >> 4) % parents_.size()];
    if (p.of == &parent && p.stamp == stamp) return p.world;
    const Object* up = parent.Parent();
    Affine world = (up ? ParentWorld(*up, up->WorldStamp()) : Affine{}) * Affine::Local(parent);
    p = {&parent, stamp, world};  // the ancestors may have used the same place meanwhile
    return p.world;
}

void Visibility::Update(Runtime& runtime, const Rect* view) {
    ++pass_;
    found_.clear();
    List(runtime);
    for (const Listed& e : listed_) {
        Component* c = e.renderer;
        const Object& o = *e.object;
        VisibilityMark& m = *e.mark;
        // Most renderers show what they showed at the last pass, where they were: the kept
        // rectangle is the one the full working below would give.
        bool same;
        if (e.kind == RendererList::Kind::Sprite) {
            auto* r = static_cast<SpriteRenderer*>(c);
            const Sprite* sprite = r->GetSprite();
            if (!sprite) continue;  // nothing to show, never visible
            same = sprite == m.sprite && r->FlipX() == m.flipX && r->FlipY() == m.flipY &&
                   sprite->rect.width == m.spriteWidth && sprite->rect.height == m.spriteHeight &&
                   sprite->pivot == m.pivot && sprite->pixelsPerUnit == m.pixelsPerUnit;
        } else {
            same = static_cast<QuadRenderer*>(c)->Size() == m.size;
        }
        const uint64_t stamp = o.WorldStamp();
        if (!same || m.worldStamp != stamp || m.worldOf != &o) Measure(e, stamp);
        bool seen = view && view->Overlaps(m.bounds);
        m.pass = pass_;
        if (seen) {
            // Read only for a renderer seen at the pass before the one that misses it.
            m.component = IndexOn(o, c, m.component);
            m.creation = o.Id() << 8 | std::min<size_t>(m.component, 255);
        }
        if (m.visible != seen) {
            m.visible = seen;
            found_.push_back({c, seen});
        }
        if (seen) seenNow_.push_back(&e);
    }
    // The renderers seen are the ones seen at the last pass, in the same order, unless one
    // changed its standing, went missing or the list was made again.
    const bool seenSame =
        found_.empty() && listedPass_ != pass_ && seenNow_.size() == visible_.size();
    if (!seenSame)
        for (const Listed* e : seenNow_) nextVisible_.push_back({e->renderer, e->mark});
    seenNow_.clear();
    SortInTreeOrder(runtime, found_);
    changes_.clear();
    for (const Change& ch : found_) changes_.push_back({ch.renderer, ch.seen});
    // Renderers seen before but missing from this pass were disabled, deactivated or removed;
    // their messages follow in creation order, so runs repeat exactly.
    gone_.clear();
    if (!seenSame) {
        for (Seen& s : visible_) {
            if (!s.renderer) continue;  // removed: nobody to tell
            if (s.mark->pass == pass_) continue;
            s.mark->visible = false;
            gone_.push_back({s.mark->creation, s.renderer});
        }
        std::swap(visible_, nextVisible_);
        nextVisible_.clear();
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
    const VisibilityMark* m = MarkOf(renderer);
    return m && m->visible && m->pass == pass_;
}

void Visibility::Clear() {
    for (Seen& s : visible_)
        if (s.renderer) s.mark->visible = false;
    visible_.clear();
    listedValid_ = false;
}

}  // namespace eng
