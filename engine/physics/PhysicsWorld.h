#pragma once
// The physics world of a runtime: install one right after the Runtime is made,
//   rt.AddSystem(std::make_unique<PhysicsWorld>(rt));
// Bodies and colliders join it when they are enabled and leave it when disabled or removed.
//
// Each physics step (after every behaviour's FixedUpdate):
//   1. pair endings queued since the last step are reported (OnCollisionExit, OnTriggerExit);
//   2. bodies and colliders whose objects were moved, turned or scaled are put in place;
//   3. Box2D steps (8 velocity, 3 position iterations) under the project's gravity;
//   4. moving bodies write their pose back into their objects;
//   5. touching solid pairs and overlapping trigger pairs are compared with the last step's,
//      and Enter / Stay / Exit go to the behaviours of both parties.
// Nothing is created or destroyed inside Box2D's step; callbacks run after it, so they may
// move, switch, create and remove anything. A pair that ends because a collider is disabled,
// deactivated or filtered away ends at once (no more Stay) and its Exit follows at the next
// report (within the same step when it ended inside a callback); a pair whose collider is
// removed ends without Exit. A pair whose two parties rest (asleep or static) hears no Stay
// until one of them moves again, as with sleeping bodies in Box2D.
//
// Triggers are found by the world itself, not by Box2D's sensors, so every pair is seen,
// also when neither body is dynamic: a kinematic bullet moved by its transform entering a
// static trigger, a trigger on a static body meeting a kinematic hero. Only pairs of two
// static bodies (colliders without a Rigidbody count as static) never meet.
#include <memory>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Subsystem.h"

class b2Body;
class b2World;

namespace eng {

class Collider;
class ContactNotes;
class ContactTracker;
class LayerFilter;
class Object;
class Rigidbody;
class Runtime;
struct ProjectSettings;

class PhysicsWorld : public Subsystem {
public:
    explicit PhysicsWorld(Runtime& runtime);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The world of the current runtime, or nullptr when none is installed.
    static PhysicsWorld* Find();
    /// Find() for a body or collider about to join; says once per runtime when there is none.
    static PhysicsWorld* ToJoin();

    void Run(Phase phase, float dt) override;
    void OnLayerChanged(Object* object) override;

    /// One physics step of dt seconds (the runtime calls it through Run).
    void Step(float dt);
    /// Puts bodies and colliders where their objects now are (queries do this first).
    void SyncTransforms();

    /// Switches the meeting of two layers and refilters at once: touching pairs of those
    /// layers end now and separate in the coming step; switched back on, they meet again.
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore);

    /// Ray casts and overlap tests find trigger colliders too (default true).
    bool QueriesHitTriggers() const { return queriesHitTriggers_; }
    void SetQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }
    /// A ray that starts inside a collider hits it at distance 0 (default true).
    bool QueriesStartInColliders() const { return queriesStartInColliders_; }
    void SetQueriesStartInColliders(bool hit) { queriesStartInColliders_ = hit; }
    /// Queries first put bodies where their objects now are (default true). Off, they see
    /// the world as of the last step or SyncTransforms, and cost no look over every body.
    bool AutoSyncTransforms() const { return autoSyncTransforms_; }
    void SetAutoSyncTransforms(bool sync) { autoSyncTransforms_ = sync; }
    /// Bodies at rest may sleep, costing nothing until something wakes them (default true).
    bool AllowSleeping() const;
    void SetAllowSleeping(bool allow);

    /// Box2D bodies in the world (Rigidbodies and colliders' own static bodies).
    int BodyCount() const;
    int ColliderCount() const { return static_cast<int>(colliders_.size()); }
    /// Solid pairs touching and trigger pairs overlapping as of the last step.
    int ContactCount() const;
    int TriggerPairCount() const;

    /// Engine-internal: the Box2D world.
    b2World& Native() { return *world_; }
    const ProjectSettings& Settings() const;
    ContactTracker& Tracker() { return *tracker_; }

private:
    friend class Rigidbody;
    friend class Collider;

    void AddBody(Rigidbody* rb);
    void RemoveBody(Rigidbody* rb);
    void AddCollider(Collider* c);
    void RemoveCollider(Collider* c);
    /// Puts a collider on the nearest body (or a static one of its own) and builds its shape.
    void Home(Collider* c);
    /// Takes a collider off its body: fixtures, its own body and its place in the Rigidbody.
    void Unhome(Collider* c);
    /// Rebuilds the collider's fixtures when its frame (offset, turn, scale) changed.
    void Reshape(Collider* c);
    Rigidbody* NearestBody(const Collider* c) const;
    /// NearestBody, kept from the last look while nothing it depends on has changed.
    Rigidbody* NearestBodyKept(Collider* c);
    void Teleport(Rigidbody* rb);
    /// A collider's Box2D fixtures meet others by its object's layer: refilter them.
    void Refilter(Collider* c);
    void BodyEnabledChanged(Rigidbody* rb);
    void BodyTypeChanged(Rigidbody* rb);
    void ApplyMoves(float dt);
    void FinishMoves();
    void WriteBack();
    void AdoptExisting();

    Runtime& runtime_;
    std::unique_ptr<b2World> world_;
    std::unique_ptr<LayerFilter> filter_;
    std::unique_ptr<ContactTracker> tracker_;
    std::unique_ptr<ContactNotes> notes_;
    std::vector<Rigidbody*> bodies_;  // by hierarchy depth
    std::vector<Collider*> colliders_;
    std::vector<Collider*> loose_;  // colliders not on their body's own object
    std::vector<Collider*> movedScratch_;
    std::vector<Rigidbody*> movers_;
    std::vector<b2Body*> awake_;    // after a step: enabled Rigidbody bodies that are awake
    std::vector<b2Body*> unfixed_;  // after a step: enabled Rigidbody bodies that are not static
    bool queriesHitTriggers_ = true;
    bool queriesStartInColliders_ = true;
    bool autoSyncTransforms_ = true;
    // Object::TransformChanges() when the last sync began: nothing to look at while it holds.
    uint64_t syncedChanges_ = ~uint64_t{0};
    Vec2 gravity_;
    uint64_t bodyChanges_ = 1;  // counts Rigidbodies joining and leaving
};

}  // namespace eng
