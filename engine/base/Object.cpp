/*
 * Keeps the scene tree: who owns each object, which objects are active, and where they are in the
 * world. Transform setters write local values and mark the cached world values of the subtree out
 * of date; readers work them out again on demand, parent first. Children are owned by their parent
 * and roots by the scene, while parent_ is a plain back pointer, so re-parenting has to hand over
 * ownership before it refreshes caches and activity. Process-wide counters tell other systems that
 * the structure or a transform changed, without a walk through the tree.
 */
#include "engine/base/Object.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/base/Behaviour.h"
#include "engine/base/Runtime.h"
#include "engine/base/Scene.h"
#include "engine/base/Time.h"
#include "engine/data/TypeRegistry.h"

namespace eng {

Object::Object(Runtime* runtime, std::string name) : runtime_(runtime), name_(std::move(name)) {
    id_ = runtime_->NextObjectId();
    // Remembered so that SetLocalPosition treats moves made later in this same step as placing the
    // new object, not as motion to interpolate.
    if (Time::inFixedStep) bornInStep_ = Time::fixedStepCount;
}

Object::~Object() {
    // Children and components go before the object's own members.
    children_.clear();
    components_.clear();
}

void Object::SetLayer(int layer) {
    if (layer == layer_) return;
    layer_ = layer;
    runtime_->LayerChanged(this);
}

// Without a scene only the object's own switch changes. Under an inactive parent the switch
// changes too, but the object stays inactive in the hierarchy.
void Object::SetActive(bool active) {
    if (Removed() || activeSelf_ == active) return;
    activeSelf_ = active;
    if (scene_) UpdateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

void Object::UpdateActiveInHierarchy(bool parentActive) {
    if (!awoken_) return;  // still inside a loader's batch: it joins when the batch closes
    bool now = activeSelf_ && parentActive && scene_ != nullptr;
    // Descendants depend on this value alone, so when it stays the same the walk can stop here.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    StructureChanged();
    if (now) {
        runtime_->ObjectActivated(this);
        // A component's Awake or OnEnable may have switched the object off again or removed it.
        if (!activeInHierarchy_ || Removed()) return;
    } else {
        runtime_->ObjectDeactivated(this);
    }
    // Indexing and rereading the size keep the loop valid if a callback appends children and the
    // vector reallocates. The member is passed rather than the local, so children follow the
    // latest state.
    for (size_t i = 0; i < children_.size(); ++i)
        children_[i]->UpdateActiveInHierarchy(activeInHierarchy_);
}

void Object::SetSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (auto& c : children_) c->SetSceneRecursive(scene);
}

void Object::SetParent(Object* parent, bool keepWorld) {
    // Refusing the object itself and its descendants keeps the tree free of cycles, which would
    // make the climbs through parent_ endless.
    if (parent == parent_ || parent == this || (parent && IsAncestorOf(parent))) return;
    // Read before parent_ changes; afterwards these would be composed through the new parent.
    Vec3 worldPos = Position();
    float worldRot = Rotation();
    Vec2 worldScale = LossyScale();

    std::unique_ptr<Object> self;
    if (parent_) {
        auto& siblings = parent_->children_;
        auto it = std::find_if(siblings.begin(), siblings.end(),
                               [&](auto& p) { return p.get() == this; });
        // Ownership moves into self before the erase, since erasing a slot that still owned this
        // object would destroy it in the middle of the call.
        self = std::move(*it);
        siblings.erase(it);
    } else if (scene_) {
        auto& roots = scene_->roots_;
        auto it =
            std::find_if(roots.begin(), roots.end(), [&](auto& p) { return p.get() == this; });
        self = std::move(*it);
        roots.erase(it);
    } else {
        return;  // not placed anywhere: nothing owns it yet
    }
    parent_ = parent;
    if (parent) {
        parent->children_.push_back(std::move(self));
        if (parent->scene_ != scene_) SetSceneRecursive(parent->scene_);
    } else {
        scene_->roots_.push_back(std::move(self));
    }
    if (keepWorld) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vec2 ps = parent ? parent->LossyScale() : Vec2::One();
        // Divides the new parent's scale out: a world scale of 6 under a parent scale of 2 becomes
        // 3. An axis the parent scales to zero cannot be recovered and gets 0.
        SetLocalScale({ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0});
    }
    // Needed when keepWorld is false: no setter has run, yet the new parent changes the world
    // values.
    MarkTransformChanged();
    StructureChanged();
    ResetInterpolation();  // the position before the step was in the old parent's space
    UpdateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

bool Object::MovedInLatestStep() const {
    // The zero test keeps an object with no recorded move from matching a step count of 0.
    return movedInStep_ != 0 && movedInStep_ == Time::fixedStepCount;
}

// Takes one name per turn: "Panel/Button" looks for Panel here, then for Button below it. The
// first live child of a name is taken and there is no backtracking to a later namesake. An empty
// path returns this object.
Object* Object::Find(std::string_view path) const {
    const Object* at = this;
    while (!path.empty() && at) {
        size_t slash = path.find('/');
        std::string_view head = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const Object* next = nullptr;
        for (auto& c : at->children_)
            if (!c->Removed() && c->name_ == head) {
                next = c.get();
                break;
            }
        at = next;
    }
    return const_cast<Object*>(at);
}

// An object is not its own ancestor, which is why SetParent tests for itself separately.
bool Object::IsAncestorOf(const Object* other) const {
    for (const Object* o = other ? other->parent_ : nullptr; o; o = o->parent_)
        if (o == this) return true;
    return false;
}

Object* Object::Root() {
    Object* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

std::string Object::Path() const {
    return parent_ ? parent_->Path() + "/" + name_ : name_;
}

// --- transform --------------------------------------------------------------------------------

namespace {
uint64_t gStructureVersion = 0;
// Atomic like the stamps below, for runtimes on other threads.
std::atomic<uint64_t> gTransformChanges{0};
}  // namespace

void Object::MarkTransformChanged() {
    // Counted before MarkMoved, which may return early, so a change to an already stale object
    // still shows in the count.
    gTransformChanges.fetch_add(1, std::memory_order_relaxed);
    MarkMoved();
}

uint64_t Object::TransformChanges() {
    return gTransformChanges.load(std::memory_order_relaxed);
}

void Object::MarkMoved() {
    // A kept answer is only ever worked out after its parent's, so below an object whose
    // answers are both out of date every answer is out of date already.
    if (worldStale_ && versionStale_) return;
    // World values and versions are read independently, so one may be stale while descendants
    // still hold a fresh copy of the other. That is why the early return above needs both flags.
    worldStale_ = versionStale_ = true;
    for (auto& c : children_) c->MarkMoved();
}

uint64_t Object::StructureVersion() {
    return gStructureVersion;
}

void Object::StructureChanged() {
    ++gStructureVersion;
}

void Object::SetLocalPosition(Vec3 p) {
    if (!Time::inFixedStep || bornInStep_ == Time::fixedStepCount) {
        movedInStep_ = 0;  // placed, not moving: nothing to draw in between
    } else if (movedInStep_ != Time::fixedStepCount) {
        stepStartLocal_ = localPosition_;
        movedInStep_ = Time::fixedStepCount;
    }
    localPosition_ = p;
    MarkTransformChanged();
}

void Object::SetLocalRotation(float degrees) {
    localRotation_ = degrees;
    MarkTransformChanged();
}

void Object::SetLocalScale(Vec2 s) {
    localScale_ = s;
    MarkTransformChanged();
}

void Object::LocalTurn(float& c, float& s) const {
    // Same expressions as eng::Rotate, so the results match it bit for bit.
    if (turnFor_ != localRotation_) {
        turnCos_ = std::cos(localRotation_ * kDegToRad);
        turnSin_ = std::sin(localRotation_ * kDegToRad);
        turnFor_ = localRotation_;
    }
    c = turnCos_;
    s = turnSin_;
}

// Scales, rotates, then shifts, and hands the result to the parent. With scale 2, rotation 90 and
// position (5, 0), the point (1, 0) goes to (2, 0), (0, 2) and (5, 2).
Vec2 Object::TransformPoint(Vec2 local) const {
    Vec2 p{local.x * localScale_.x, local.y * localScale_.y};
    float c, s;
    LocalTurn(c, s);
    p = Vec2{p.x * c - p.y * s, p.x * s + p.y * c} + localPosition_.xy();
    return parent_ ? parent_->TransformPoint(p) : p;
}

// Undoes TransformPoint in reverse order, starting from the root. An axis with zero scale has no
// inverse and gives 0.
Vec2 Object::InverseTransformPoint(Vec2 world) const {
    Vec2 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    p = eng::Rotate(p - localPosition_.xy(), -localRotation_);
    return {localScale_.x != 0 ? p.x / localScale_.x : 0,
            localScale_.y != 0 ? p.y / localScale_.y : 0};
}

namespace {
// World and version computations so far, all objects; atomic so no two share a stamp.
std::atomic<uint64_t> gStamps{0};
}  // namespace

uint64_t Object::NewTransformVersion() const {
    // The parent's first, so that a later move above reaches this one (see MarkMoved).
    if (parent_) parent_->TransformVersion();
    // fetch_add returns the old value, so adding 1 makes stamps start at 1 and leaves 0 for not
    // yet worked out.
    version_ = gStamps.fetch_add(1, std::memory_order_relaxed) + 1;
    versionStale_ = false;
    return version_;
}

const Object::WorldCache& Object::NewWorld() const {
    // Asking the parent first also refreshes its cache, which keeps the rule MarkMoved relies on.
    const WorldCache* up = parent_ ? &parent_->World() : nullptr;
    if (up) {
        Vec2 xy = parent_->TransformPoint(localPosition_.xy());
        // Depth is simply added up, untouched by rotation or scale: 2 above and 3 here give 5.
        world_.position = {xy.x, xy.y, up->position.z + localPosition_.z};
        world_.rotation = up->rotation + localRotation_;
        world_.scale = {up->scale.x * localScale_.x, up->scale.y * localScale_.y};
    } else {
        world_.position = localPosition_;
        world_.rotation = localRotation_;
        world_.scale = localScale_;
    }
    world_.stamp = gStamps.fetch_add(1, std::memory_order_relaxed) + 1;
    worldStale_ = false;
    return world_;
}

void Object::SetPosition(Vec3 p) {
    if (!parent_) {
        SetLocalPosition(p);
        return;
    }
    Vec2 xy = parent_->InverseTransformPoint(p.xy());
    SetLocalPosition({xy.x, xy.y, p.z - parent_->Position().z});
}

void Object::SetRotation(float degrees) {
    // Angles are subtracted without wrapping: 90 in the world under a parent at 30 is stored as
    // 60.
    SetLocalRotation(parent_ ? degrees - parent_->Rotation() : degrees);
}

Vec2 Object::Right() const {
    return eng::Rotate(Vec2::Right(), Rotation());
}
Vec2 Object::Up() const {
    return eng::Rotate(Vec2::Up(), Rotation());
}

void Object::Translate(Vec2 delta, Space space) {
    // Self turns the delta by the world rotation but does not scale it, so the distance covered is
    // the length of delta in world units.
    Vec2 worldDelta = space == Space::Self ? eng::Rotate(delta, Rotation()) : delta;
    Vec3 p = Position();
    SetPosition(Vec3(p.xy() + worldDelta, p.z));
}

// --- components -------------------------------------------------------------------------------

void Object::Attach(std::unique_ptr<Component> c, std::string typeName) {
    Component* raw = c.get();
    raw->object_ = this;
    raw->typeName_ = std::move(typeName);
    components_.push_back(std::move(c));
    StructureChanged();
    // Told last, when the component already has its owner and type name and can be found in the
    // list.
    runtime_->ComponentAttached(raw);
}

Component* Object::AddComponent(std::unique_ptr<Component> component, std::string typeName) {
    Component* raw = component.get();
    Attach(std::move(component), std::move(typeName));
    return raw;
}

void Object::RemoveComponent(Component* component) {
    runtime_->RemoveComponent(component);
}

bool Object::SendMessage(std::string_view operation, const MessageArg& arg) {
    // Like the scripting runtimes we follow, a message reaches disabled behaviours too, but
    // never an inactive object.
    if (!activeInHierarchy_ || Removed()) return false;
    bool received = false;
    // Copy the list: an operation may add components.
    std::vector<Component*> targets;
    for (auto& c : components_) targets.push_back(c.get());
    for (Component* c : targets) {
        // Checked at call time, because an operation run earlier in this loop may have removed a
        // later target.
        if (c->Removed()) continue;
        if (TypeRegistry::Get().Call(c, operation, arg)) received = true;
    }
    return received;
}

}  // namespace eng
