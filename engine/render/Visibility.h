#pragma once
// Which renderers the main camera sees, and the OnBecameVisible / OnBecameInvisible messages
// when that changes. Game logic hangs on it (enemies wake when seen), so it runs headless too.
//
// A renderer starts unseen. It is seen while it is enabled on an active object and its world
// rectangle overlaps the camera's view; disabling it, deactivating its object or losing the
// camera makes it unseen. Messages go to every behaviour on the renderer's object, after the
// whole pass, so a behaviour may change the scene from inside one.
#include <cstdint>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"

namespace eng {

class Component;
struct WorldItem;

/// A renderer's standing at the last pass that saw it listed.
struct VisibilityMark {
    uint64_t pass = 0;      ///< the pass that listed it last
    uint64_t creation = 0;  ///< its draw-order key then
    bool visible = false;
};

class Visibility {
public:
    /// view: the main camera's view, or nullptr when there is no camera.
    void Update(const std::vector<WorldItem>& items, const Rect* view);
    bool IsVisible(const Component* renderer) const;
    /// Forgets every renderer without a message (scene replaced).
    void Clear();

private:
    struct Seen {
        Ref<Component> renderer;
        VisibilityMark* mark;
    };
    std::vector<Seen> visible_, nextVisible_;  // the renderers seen at the last pass
    uint64_t pass_ = 0;
    std::vector<std::pair<Ref<Component>, bool>> changes_;
    std::vector<std::pair<uint64_t, Ref<Component>>> gone_;
};

}  // namespace eng
