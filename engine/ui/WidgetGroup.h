#pragma once
// A widget group: opacity and input switches for an object and everything below it.
//
// Groups multiply down the hierarchy: a widget's effective alpha is the product of the alphas of
// every enabled group on its object and its ancestors; it is interactable, and it takes the
// pointer, only when every one of those groups says so. A group with ignoreParentGroups set ends
// the chain: the groups above it no longer count. A widget in a group that does not block input
// is invisible to the pointer, so touches fall through to whatever lies below.
#include <cstddef>

#include "engine/base/Component.h"

namespace eng {

class Object;
template <class T>
class TypeTable;

/// What the groups above a widget add up to.
struct GroupState {
    float alpha = 1;
    bool interactable = true;
    bool blocksInput = true;
};

class WidgetGroup : public Component {
public:
    float Alpha() const { return alpha; }
    /// Clamped to 0..1.
    void SetAlpha(float a);
    bool Interactable() const { return interactable; }
    void SetInteractable(bool on) { interactable = on; }
    bool BlocksInput() const { return blocksInput; }
    void SetBlocksInput(bool on) { blocksInput = on; }
    bool IgnoreParentGroups() const { return ignoreParentGroups; }
    void SetIgnoreParentGroups(bool on) { ignoreParentGroups = on; }

    /// The state below object, given the state inherited from above it: the object's enabled
    /// groups folded in (a group that ignores parent groups drops what was inherited).
    static GroupState Fold(const Object* object, GroupState inherited);
    /// The same for a list of groups in the order of their object's components.
    static GroupState Fold(const WidgetGroup* const* groups, size_t count, GroupState inherited);
    /// The combined state of every group on object and its ancestors.
    static GroupState Effective(const Object* object);

    static void Describe(TypeTable<WidgetGroup>& t);

private:
    template <class Each>
    static GroupState FoldEach(Each&& each, GroupState inherited);

    float alpha = 1;
    bool interactable = true;
    bool blocksInput = true;
    bool ignoreParentGroups = false;
};

}  // namespace eng
