#pragma once
// Which renderers the main camera sees, and the OnBecameVisible / OnBecameInvisible messages
// when that changes. Game logic hangs on it (enemies wake when seen), so it runs headless too.
//
// A renderer starts unseen. It is seen while it is enabled on an active object and its world
// rectangle overlaps the camera's view; disabling it, deactivating its object or losing the
// camera makes it unseen. Messages go to every behaviour on the renderer's object, after the
// whole pass, so a behaviour may change the scene from inside one: first those whose standing
// changed, in tree order (as a walk of the scenes would meet them), then those no longer
// listed, in creation order.
//
// The pass visits the renderers themselves (every sprite and quad renderer joins a list while
// it exists) instead of walking every object of both scenes, and keeps each renderer's world
// transform while its object's stays the same; nothing is drawn headless, so nothing else
// needs the walk there.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/render/WorldDrawList.h"

namespace eng {

class Component;
class Object;
class Runtime;
class Scene;
struct Sprite;

/// A renderer's standing at the last pass that saw it listed, and what the pass keeps of it.
struct VisibilityMark {
    uint64_t pass = 0;      ///< the pass that listed it last
    uint64_t creation = 0;  ///< its draw-order key at the last pass that saw it
    bool visible = false;
    // Kept between passes: the world rectangle for the object's world stamp, drawn rectangle
    // and flips it was worked out for, and where the renderer sits on its object.
    uint64_t worldStamp = 0;
    const Object* worldOf = nullptr;
    Rect local;
    bool flipX = false, flipY = false;
    Rect bounds;
    // The sprite and its measures the rectangle was last worked out from.
    const Sprite* sprite = nullptr;
    int spriteWidth = 0, spriteHeight = 0;
    Vec2 pivot;
    float pixelsPerUnit = 0;
    Vec2 size;  ///< a quad's size the rectangle was worked out from
    // The parent's world transform, for the parent's world stamp.
    uint64_t parentStamp = 0;
    const Object* parentOf = nullptr;
    Affine parentWorld;
    size_t component = 0;
    size_t slot = 0;  ///< place in the list of renderers
};

/// Every sprite and quad renderer alive. Renderers join when made and leave when destroyed.
class RendererList {
public:
    enum class Kind : uint8_t { Sprite, Quad };
    struct Entry {
        Component* renderer;
        VisibilityMark* mark;
        Kind kind;
    };
    static void Join(Component* renderer, VisibilityMark& mark, Kind kind);
    static void Leave(VisibilityMark& mark);
    static const std::vector<Entry>& All();
    /// Changes whenever a renderer joins or leaves (and so the list's order may change).
    static uint64_t Version();
};

class Visibility {
public:
    /// view: the main camera's view, or nullptr when there is no camera.
    void Update(Runtime& runtime, const Rect* view);
    bool IsVisible(const Component* renderer) const;
    /// Forgets every renderer without a message (scene replaced).
    void Clear();

private:
    struct Seen {
        Ref<Component> renderer;
        VisibilityMark* mark;
    };
    struct Change {
        Component* renderer;
        bool seen;
    };
    struct Listed {
        Component* renderer;
        VisibilityMark* mark;
        const Object* object;
        RendererList::Kind kind;
    };
    void SortInTreeOrder(Runtime& runtime, std::vector<Change>& changes);
    void List(Runtime& runtime);
    /// Works the renderer's world rectangle out again (it or what it shows changed).
    void Measure(const Listed& e, uint64_t stamp);
    const Affine& ParentWorld(const Object& parent, uint64_t stamp);

    // The renderers a walk of the scenes would list, in the renderer list's order, kept while
    // nothing they depend on can have changed: no object's place, activity or components
    // (Object::StructureVersion), the same scenes, the same renderers.
    std::vector<Listed> listed_;
    bool listedValid_ = false;
    uint64_t listedStructure_ = 0, listedMembers_ = 0;
    const Scene* listedActive_ = nullptr;
    const Scene* listedPersistent_ = nullptr;
    uint64_t listedPass_ = 0;             // the pass that made the list
    std::vector<const Listed*> seenNow_;  // the listed renderers this pass sees
    // Parents' world transforms by world stamp, the latest few.
    struct ParentKept {
        const Object* of = nullptr;
        uint64_t stamp = 0;
        Affine world;
    };
    std::array<ParentKept, 64> parents_;  // by the object's address

    std::vector<Seen> visible_, nextVisible_;  // the renderers seen at the last pass
    uint64_t pass_ = 0;
    std::vector<Change> found_;
    std::vector<std::pair<Ref<Component>, bool>> changes_;
    std::vector<std::pair<uint64_t, Ref<Component>>> gone_;
};

}  // namespace eng
