#pragma once
// A scene object: name, tag, layer, active switch, transform, components and children.
//
// Transform: a local position with depth (z), a local rotation in degrees about z and a local
// scale; world values compose through the parents. A negative x scale flips the drawing.
// Objects are created and removed through the Runtime; removal is deferred to the end of the
// frame unless asked to be immediate, and every Ref to a removed object reads as empty.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/base/Component.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"

namespace eng {

class Scene;
class Runtime;

enum class Space { Self, World };

/// A value passed along with a named message or operation call.
struct MessageArg {
    enum class Kind { None, Int, Float, String, Bool } kind = Kind::None;
    int i = 0;
    float f = 0;
    bool b = false;
    std::string s;
    static MessageArg None() { return {}; }
    static MessageArg Int(int v) {
        MessageArg a;
        a.kind = Kind::Int;
        a.i = v;
        a.f = float(v);
        return a;
    }
    static MessageArg Float(float v) {
        MessageArg a;
        a.kind = Kind::Float;
        a.f = v;
        a.i = int(v);
        return a;
    }
    static MessageArg Bool(bool v) {
        MessageArg a;
        a.kind = Kind::Bool;
        a.b = v;
        a.i = v;
        return a;
    }
    static MessageArg String(std::string v) {
        MessageArg a;
        a.kind = Kind::String;
        a.s = std::move(v);
        return a;
    }
};

class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    ~Object();

    // --- identity -------------------------------------------------------------------------
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int Layer() const { return layer_; }
    void SetLayer(int layer);
    uint64_t Id() const { return id_; }
    const Life& LifeToken() const { return life_; }
    bool Removed() const { return !life_.Alive(); }
    Scene* GetScene() const { return scene_; }

    // --- activity -------------------------------------------------------------------------
    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // --- hierarchy ------------------------------------------------------------------------
    Object* Parent() const { return parent_; }
    /// Re-parents; keepWorld keeps the world position, rotation and scale.
    void SetParent(Object* parent, bool keepWorld = true);
    const std::vector<std::unique_ptr<Object>>& Children() const { return children_; }
    size_t ChildCount() const { return children_.size(); }
    Object* Child(size_t index) const { return children_[index].get(); }
    /// A descendant by slash-separated path of names ("Panel/Button"); nullptr when absent.
    Object* Find(std::string_view path) const;
    bool IsAncestorOf(const Object* other) const;
    Object* Root();
    /// "Root/Child/Leaf".
    std::string Path() const;

    // --- transform ------------------------------------------------------------------------
    Vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p);
    float LocalRotation() const { return localRotation_; }
    void SetLocalRotation(float degrees);
    Vec2 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec2 s);

    Vec3 Position() const { return World().position; }
    void SetPosition(Vec3 p);
    void SetPosition(Vec2 p) { SetPosition(Vec3(p, Position().z)); }
    float Rotation() const { return World().rotation; }
    void SetRotation(float degrees);
    /// World scale, ignoring rotation (exact when parents do not rotate).
    Vec2 LossyScale() const { return World().scale; }

    /// Moves along the object's own axes (Self, including its rotation) or the world's.
    void Translate(Vec2 delta, Space space = Space::Self);
    void Rotate(float degrees) { SetLocalRotation(localRotation_ + degrees); }
    /// The object's own x and y axes in world space.
    Vec2 Right() const;
    Vec2 Up() const;
    Vec2 TransformPoint(Vec2 local) const;
    Vec2 InverseTransformPoint(Vec2 world) const;
    /// Changes with every change of this transform or a parent's and every move to another
    /// parent, and only then, so systems can tell what moved.
    uint64_t TransformVersion() const { return versionStale_ ? NewTransformVersion() : version_; }
    /// Changes whenever the world transform is worked out anew (this transform or a parent's
    /// changed, or the parent did), and only then: what is derived from the world transform
    /// can be kept while it stays the same.
    uint64_t WorldStamp() const { return World().stamp; }

    // --- drawing between physics steps ----------------------------------------------------
    // Physics steps run at their own rate, frames at the screen's, so the drawing places what
    // the latest step moved between where it was before that step and where it is now. A move
    // made outside a physics step (code placing the object, a revival) draws where it lands.
    /// True when the latest physics step (Time::fixedStepCount) moved the local position,
    /// and nothing outside a step has moved it since.
    bool MovedInLatestStep() const;
    /// The local position before the latest physics step moved it.
    Vec3 LocalPositionBeforeStep() const { return stepStartLocal_; }
    /// Draws the object where it is from now on, as if it had just been placed.
    void ResetInterpolation() { movedInStep_ = 0; }

    /// Counts every change, on any object, of a place in the tree, of being active in it, and
    /// of components added, enabled, disabled or removed: what a system gathered from the
    /// tree holds while this stays the same.
    static uint64_t StructureVersion();
    /// Counts every change, on any object, of a transform or a parent: no TransformVersion()
    /// has changed while this stays the same.
    static uint64_t TransformChanges();

    // --- components -----------------------------------------------------------------------
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c), TypeNameOf<T>());
        return raw;
    }
    /// Takes ownership of a component built elsewhere (the type table's factory).
    Component* AddComponent(std::unique_ptr<Component> component, std::string typeName);
    /// Removes one component at the end of the frame (OnDisable, OnDestroy first).
    void RemoveComponent(Component* component);

    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    /// First component of type T (a class or an interface) on this object.
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (!c->Removed())
                if (auto* t = ComponentCast<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->Removed())
                if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
        return out;
    }
    /// This object first, then its descendants depth first; inactive ones only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& ch : children_)
            if (!ch->Removed())
                if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Object* o = this; o; o = o->parent_)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }

    /// Calls the operation of that name on every enabled behaviour of this object that
    /// publishes it. Returns true when at least one received it.
    bool SendMessage(std::string_view operation, const MessageArg& arg = {});

private:
    friend class Runtime;
    explicit Object(Runtime* runtime, std::string name);

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto* t : GetComponents<T>()) out.push_back(t);
        for (auto& ch : children_)
            if (!ch->Removed()) ch->CollectInChildren<T>(out, includeInactive);
    }
    void Attach(std::unique_ptr<Component> c, std::string typeName);
    void UpdateActiveInHierarchy(bool parentActive);
    void MarkTransformChanged();
    static void StructureChanged();
    void SetSceneRecursive(Scene* scene);

    // World position, rotation and scale as last worked out. Positions are asked for far more
    // often than they change, and each answer would otherwise climb the whole parent chain.
    // The values are the very ones the chain gives, so a kept answer is the same float. A
    // change of a transform or a parent marks the answers of the object and everything below
    // it out of date; an answer is worked out again only then.
    struct WorldCache {
        uint64_t stamp = 0;  // unique to one computation of one object
        Vec3 position;
        float rotation = 0;
        Vec2 scale;
    };
    const WorldCache& World() const { return worldStale_ ? NewWorld() : world_; }
    const WorldCache& NewWorld() const;
    uint64_t NewTransformVersion() const;
    void MarkMoved();
    // The cosine and sine of localRotation_, kept while it stays the same.
    void LocalTurn(float& c, float& s) const;

    Runtime* runtime_;
    Scene* scene_ = nullptr;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    uint64_t id_ = 0;
    Life life_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // becomes true once placed in a scene
    bool awoken_ = false;
    bool removePending_ = false;
    Object* parent_ = nullptr;
    std::vector<std::unique_ptr<Object>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Vec3 localPosition_;
    float localRotation_ = 0;
    Vec2 localScale_ = Vec2::One();
    Vec3 stepStartLocal_;
    unsigned long long movedInStep_ = 0;  // the physics step that moved it last; 0: none since
    unsigned long long bornInStep_ = 0;   // the physics step under way when it was created
    mutable WorldCache world_;
    mutable uint64_t version_ = 0;  // TransformVersion() as last worked out
    mutable bool worldStale_ = true, versionStale_ = true;
    mutable float turnFor_ = 0, turnCos_ = 1, turnSin_ = 0;
};

}  // namespace eng
