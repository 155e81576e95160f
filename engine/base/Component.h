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
#include <string>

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
    Object* object_ = nullptr;
    std::string typeName_;
    Life life_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
};

}  // namespace eng
