/*
 * Combines the groups on an object, or along its chain of ancestors, into one GroupState. Both
 * Fold overloads only choose which groups to visit, skipping removed and disabled ones, and
 * FoldEach does the arithmetic for both. Effective climbs from the object to collect the chain,
 * then feeds each Fold result into the next, from the top down.
 */
#include "engine/ui/WidgetGroup.h"

#include <vector>

#include "engine/base/Object.h"
#include "engine/data/Fields.h"

namespace eng {

void WidgetGroup::Describe(TypeTable<WidgetGroup>& t) {
    t.Field("alpha", &WidgetGroup::alpha)
        .Field("interactable", &WidgetGroup::interactable)
        .Field("blocksInput", &WidgetGroup::blocksInput)
        .Field("ignoreParentGroups", &WidgetGroup::ignoreParentGroups)
        .Op("SetAlpha", &WidgetGroup::SetAlpha)
        .Op("SetInteractable", &WidgetGroup::SetInteractable)
        .Op("SetBlocksInput", &WidgetGroup::SetBlocksInput);
}

void WidgetGroup::SetAlpha(float a) {
    alpha = Clamp01(a);
}

// Calls each twice, so it must visit the same groups both times. The reset comes first so that it
// drops only what came from above, never a sibling group: inherited 0.5 with siblings 0.8 and 0.5,
// the second ignoring parents, gives 0.4 in either component order.
template <class Each>
GroupState WidgetGroup::FoldEach(Each&& each, GroupState inherited) {
    each([&](const WidgetGroup& g) {
        if (g.ignoreParentGroups) inherited = {};
    });
    each([&](const WidgetGroup& g) {
        // Clamped here too, because Describe binds alpha as a plain field, beside SetAlpha.
        inherited.alpha *= Clamp01(g.alpha);
        inherited.interactable = inherited.interactable && g.interactable;
        inherited.blocksInput = inherited.blocksInput && g.blocksInput;
    });
    return inherited;
}

GroupState WidgetGroup::Fold(const Object* object, GroupState inherited) {
    // Asked for every widget every frame: walk the components in place, no list made.
    return FoldEach(
        [object](auto&& fn) {
            for (auto& c : object->Components())
                if (auto* g = ComponentCast<WidgetGroup>(c.get());
                    g && !g->Removed() && g->Enabled())
                    fn(*g);
        },
        inherited);
}

GroupState WidgetGroup::Fold(const WidgetGroup* const* groups, size_t count, GroupState inherited) {
    return FoldEach(
        [&](auto&& fn) {
            for (size_t i = 0; i < count; ++i)
                if (const WidgetGroup* g = groups[i]; !g->Removed() && g->Enabled()) fn(*g);
        },
        inherited);
}

GroupState WidgetGroup::Effective(const Object* object) {
    // Gather the chain up to the first group that ignores its parents, then fold top-down.
    std::vector<const Object*> chain;
    for (const Object* o = object; o; o = o->Parent()) {
        chain.push_back(o);
        bool stop = false;
        for (auto& c : o->Components())
            if (auto* g = ComponentCast<WidgetGroup>(c.get()); g && !g->Removed())
                stop = stop || (g->Enabled() && g->ignoreParentGroups);
        // The object that stops the climb is already in the chain, so its own groups still count.
        if (stop) break;
    }
    GroupState state;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) state = Fold(*it, state);
    return state;
}

}  // namespace eng
