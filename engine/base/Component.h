#pragma once
// A component is a part of one scene object: a behaviour, a body, a collider, a renderer...
//
// Lifecycle, as the runtime calls it (each step at most once unless said otherwise):
//   Awake       when the object first becomes active in the hierarchy (scene data already filled)
//   OnEnable    each time the component becomes enabled while its object is active
//   Start       before the component's first physics step or frame step (behaviours only)
//   OnDisable   each time it stops being enabled and active (also right before removal)
//   OnDestroy   when the object or the component is removed
// Engine components (bodies, renderers) use the same steps to join and leave their systems.
#include <climits>
#include <cstddef>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/base/Ref.h"

namespace eng {

class Object;
class Runtime;

/// The registered name of a C++ component type (empty until the type table registers it).
template <class T>
std::string& TypeNameOf() {
    static std::string name;
    return name;
}

class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    Object* GetObject() const { return object_; }
    /// The type name given at registration ("EnemyFly"), or empty for unregistered types.
    const std::string& TypeName() const { return typeName_; }

    /// Enabled as the component's own switch; active also needs the object active in the hierarchy.
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    /// Inline: the frame loop asks this of every behaviour every step.
    bool ActiveAndEnabled() const { return enabledCalled_ && life_.Alive(); }

    const Life& LifeToken() const { return life_; }
    bool Removed() const { return !life_.Alive(); }

    /// A small number standing for the component's own (most derived) class, the same for
    /// every component of that class; see ComponentCast.
    int DynamicType() const {
        if (dynamicType_ < 0) dynamicType_ = NumberOfType(typeid(*this));
        return dynamicType_;
    }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

protected:
    /// Behaviours take part in steps; others do not.
    virtual bool IsBehaviour() const { return false; }

private:
    friend class Object;
    friend class Runtime;
    static int NumberOfType(const std::type_info& type);

    mutable int dynamicType_ = -1;  // asked once the component is whole, never in a constructor
    Object* object_ = nullptr;
    std::string typeName_;
    Life life_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
};

/// dynamic_cast<T*>(c), remembered per class of component. The lookups by type that the frame
/// loop and the interface make every frame would otherwise spend most of their time in
/// dynamic_cast, which compares type names as strings; the answer (null, or where the T part
/// sits inside the component) depends only on the component's own class, so it is worked out
/// once per class and T, then read from a table.
template <class T>
T* ComponentCast(Component* c) {
    if (!c) return nullptr;
    constexpr std::ptrdiff_t kUnknown = PTRDIFF_MIN, kNotAT = PTRDIFF_MIN + 1;
    // One table per thread: tests and the advert hand-over may look components up off the
    // game thread, and a table needs no lock that way.
    thread_local std::vector<std::ptrdiff_t> offsets;
    auto type = static_cast<size_t>(c->DynamicType());
    if (type >= offsets.size()) offsets.resize(type + 1, kUnknown);
    std::ptrdiff_t& offset = offsets[type];
    if (offset == kUnknown) {
        T* t = dynamic_cast<T*>(c);
        offset = t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : kNotAT;
    }
    return offset == kNotAT ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(c) + offset);
}
template <class T>
const T* ComponentCast(const Component* c) {
    return ComponentCast<T>(const_cast<Component*>(c));
}

}  // namespace eng
