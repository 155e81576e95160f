#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/Object.h"
#include "engine/base/Runtime.h"
#include "engine/base/Scene.h"
#include "engine/physics/Box2dBridge.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/Rigidbody.h"

namespace eng {
namespace {

constexpr int32 kVelocityIterations = 8;
constexpr int32 kPositionIterations = 3;

// Box2D stops the program on a body placed at infinity or NaN; such a body goes to the origin
// instead, and the log says so.
Vec2 Placeable(const Object* o) {
    Vec2 p = o->Position().xy();
    if (std::isfinite(p.x) && std::isfinite(p.y)) return p;
    Log::Error("physics: \"" + o->Path() + "\" is at no finite position; its body starts at 0, 0");
    return {};
}

int Depth(const Object* o) {
    int d = 0;
    for (const Object* p = o->Parent(); p; p = p->Parent()) ++d;
    return d;
}

}  // namespace

/// Solid fixtures meet by their objects' layers; sensors never reach Box2D's contact solver,
/// since the world finds trigger overlaps itself.
class LayerFilter : public b2ContactFilter {
public:
    explicit LayerFilter(const ProjectSettings& settings) : settings_(settings) {}
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        if (a->IsSensor() || b->IsSensor()) return false;
        return settings_.LayersCollide(ColliderOf(a)->GetObject()->Layer(),
                                       ColliderOf(b)->GetObject()->Layer());
    }

private:
    const ProjectSettings& settings_;
};

/// Notes, during the step, what only the step knows; nothing is called back from inside it.
class ContactNotes : public b2ContactListener {
public:
    explicit ContactNotes(ContactTracker& tracker) : tracker_(tracker) {}
    void BeginContact(b2Contact* contact) override { tracker_.NoteBegin(contact); }

private:
    ContactTracker& tracker_;
};

PhysicsWorld::PhysicsWorld(Runtime& runtime)
    : runtime_(runtime),
      world_(std::make_unique<b2World>(ToB2(runtime.Settings().gravity))),
      filter_(std::make_unique<LayerFilter>(runtime.Settings())),
      tracker_(std::make_unique<ContactTracker>(runtime.Settings())),
      notes_(std::make_unique<ContactNotes>(*tracker_)),
      gravity_(runtime.Settings().gravity) {
    world_->SetContactFilter(filter_.get());
    world_->SetContactListener(notes_.get());
    AdoptExisting();
}

PhysicsWorld::~PhysicsWorld() {
    // Normally everything has left already (the runtime removes objects first); whatever is
    // left must not point into the Box2D world that goes now.
    for (Collider* c : colliders_) {
        c->world_ = nullptr;
        c->rigidbody_ = nullptr;
        c->body_ = nullptr;
        c->ownBody_ = false;
        c->fixtures_.clear();
        c->index_ = -1;
        c->looseIndex_ = -1;
    }
    for (Rigidbody* rb : bodies_) {
        rb->world_ = nullptr;
        rb->body_ = nullptr;
        rb->colliders_.clear();
        rb->moving_ = false;
    }
    tracker_->Clear();
    world_.reset();
    notes_.reset();
}

PhysicsWorld* PhysicsWorld::Find() {
    Runtime* rt = Runtime::Current();
    return rt ? rt->GetSystem<PhysicsWorld>() : nullptr;
}

PhysicsWorld* PhysicsWorld::ToJoin() {
    PhysicsWorld* world = Find();
    static const Runtime* warned = nullptr;
    if (!world && Runtime::Current() && warned != Runtime::Current()) {
        warned = Runtime::Current();
        Log::Warning("no PhysicsWorld installed: bodies and colliders take no part");
    }
    return world;
}

const ProjectSettings& PhysicsWorld::Settings() const {
    return runtime_.Settings();
}

void PhysicsWorld::AdoptExisting() {
    // A world installed after objects were made takes in what is already enabled.
    for (Scene* scene : {runtime_.ActiveScene(), runtime_.PersistentScene()}) {
        if (!scene) continue;
        for (auto& root : scene->Roots()) {
            for (Rigidbody* rb : root->GetComponentsInChildren<Rigidbody>())
                if (rb->ActiveAndEnabled() && !rb->world_) AddBody(rb);
            for (Collider* c : root->GetComponentsInChildren<Collider>())
                if (c->ActiveAndEnabled() && !c->world_) AddCollider(c);
        }
    }
}

void PhysicsWorld::Run(Phase phase, float dt) {
    if (phase == Phase::PhysicsStep) Step(dt);
}

bool PhysicsWorld::AllowSleeping() const {
    return world_->GetAllowSleeping();
}
void PhysicsWorld::SetAllowSleeping(bool allow) {
    world_->SetAllowSleeping(allow);
}
int PhysicsWorld::BodyCount() const {
    return world_->GetBodyCount();
}
int PhysicsWorld::ContactCount() const {
    return tracker_->SolidCount();
}
int PhysicsWorld::TriggerPairCount() const {
    return tracker_->TriggerCount();
}

// --- bodies -------------------------------------------------------------------------------------

void PhysicsWorld::AddBody(Rigidbody* rb) {
    Object* o = rb->GetObject();
    Vec2 p = Placeable(o);
    b2BodyDef def;
    def.type = ToB2(rb->bodyType);
    def.position = ToB2(p);
    def.angle = o->Rotation() * kDegToRad;
    def.linearVelocity = ToB2(rb->velocity_);
    def.angularVelocity = rb->angularVelocity_ * kDegToRad;
    def.linearDamping = rb->linearDrag;
    def.angularDamping = rb->angularDrag;
    def.fixedRotation = rb->fixedRotation;
    def.gravityScale = rb->gravityScale;
    def.enabled = rb->simulated;
    def.userData.pointer = reinterpret_cast<uintptr_t>(rb);
    rb->body_ = world_->CreateBody(&def);
    rb->world_ = this;
    ++bodyChanges_;
    rb->syncedVersion_ = o->TransformVersion();
    rb->lastX_ = def.position.x;
    rb->lastY_ = def.position.y;
    rb->lastAngle_ = def.angle;
    rb->depth_ = Depth(o);
    auto at = std::upper_bound(bodies_.begin(), bodies_.end(), rb->depth_,
                               [](int d, const Rigidbody* b) { return d < b->depth_; });
    bodies_.insert(at, rb);

    // Colliders below that rode something farther away (or a body of their own) move here.
    for (Collider* c : o->GetComponentsInChildren<Collider>())
        if (c->world_ == this && c->body_ && c->rigidbody_ != rb && NearestBody(c) == rb) {
            Unhome(c);
            Home(c);
        }
    rb->ApplyMass();
}

void PhysicsWorld::RemoveBody(Rigidbody* rb) {
    b2Body* body = rb->body_;
    rb->velocity_ = FromB2(body->GetLinearVelocity());
    rb->angularVelocity_ = body->GetAngularVelocity() * kRadToDeg;
    // With the object going inactive its colliders go too; otherwise they find another body.
    bool going = !rb->GetObject()->ActiveInHierarchy();
    std::vector<Collider*> attached = rb->colliders_;
    for (Collider* c : attached) {
        if (going) tracker_->EndPairsOf(c);
        Unhome(c);
    }
    world_->DestroyBody(body);
    rb->body_ = nullptr;
    rb->world_ = nullptr;
    ++bodyChanges_;
    rb->colliders_.clear();
    bodies_.erase(std::find(bodies_.begin(), bodies_.end(), rb));
    if (rb->moving_) {
        movers_.erase(std::find(movers_.begin(), movers_.end(), rb));
        rb->moving_ = rb->hasMovePosition_ = rb->hasMoveRotation_ = false;
    }
    if (!going)
        for (Collider* c : attached) Home(c);
}

void PhysicsWorld::BodyEnabledChanged(Rigidbody* rb) {
    if (!rb->simulated)
        for (Collider* c : rb->colliders_) tracker_->EndPairsOf(c);
    rb->body_->SetEnabled(rb->simulated);
    if (rb->simulated) {
        // It may have been moved while out of the world.
        Teleport(rb);
    }
}

void PhysicsWorld::Teleport(Rigidbody* rb) {
    Object* o = rb->GetObject();
    Vec2 p = Placeable(o);
    float angle = o->Rotation() * kDegToRad;
    rb->body_->SetTransform(ToB2(p), angle);
    if (rb->body_->GetType() != b2_staticBody) rb->body_->SetAwake(true);
    WakeTouching(rb->body_);
    for (Collider* c : rb->colliders_) tracker_->Changed(c);
    rb->lastX_ = p.x;
    rb->lastY_ = p.y;
    rb->lastAngle_ = angle;
    rb->syncedVersion_ = o->TransformVersion();
}

// --- colliders ----------------------------------------------------------------------------------

void PhysicsWorld::AddCollider(Collider* c) {
    c->world_ = this;
    c->nearestBodies_ = 0;  // nothing kept from another world
    c->index_ = static_cast<int>(colliders_.size());
    colliders_.push_back(c);
    c->shapeVersion_ = c->GetObject()->TransformVersion();
    Home(c);
}

void PhysicsWorld::RemoveCollider(Collider* c) {
    tracker_->EndPairsOf(c);
    Unhome(c);
    Collider* last = colliders_.back();
    colliders_[c->index_] = last;
    last->index_ = c->index_;
    colliders_.pop_back();
    c->index_ = -1;
    c->world_ = nullptr;
}

Rigidbody* PhysicsWorld::NearestBody(const Collider* c) const {
    for (const Object* o = c->GetObject(); o; o = o->Parent())
        for (auto& component : o->Components())
            if (auto* rb = ComponentCast<Rigidbody>(component.get()))
                if (!rb->Removed() && rb->world_ == this && rb->body_) return rb;
    return nullptr;
}

Rigidbody* PhysicsWorld::NearestBodyKept(Collider* c) {
    // The answer changes only with the tree, its components, or a body joining or leaving.
    uint64_t structure = Object::StructureVersion();
    if (c->nearestStructure_ != structure || c->nearestBodies_ != bodyChanges_) {
        c->nearest_ = NearestBody(c);
        c->nearestStructure_ = structure;
        c->nearestBodies_ = bodyChanges_;
    }
    return c->nearest_;
}

void PhysicsWorld::Home(Collider* c) {
    Object* o = c->GetObject();
    if (Rigidbody* rb = NearestBody(c)) {
        c->rigidbody_ = rb;
        c->body_ = rb->body_;
        c->ownBody_ = false;
        rb->colliders_.push_back(c);
    } else {
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = ToB2(Placeable(o));
        def.angle = o->Rotation() * kDegToRad;
        c->body_ = world_->CreateBody(&def);
        c->rigidbody_ = nullptr;
        c->ownBody_ = true;
    }
    c->shapeVersion_ = o->TransformVersion();
    if (c->ownBody_ || c->rigidbody_->GetObject() != o) {
        c->looseIndex_ = static_cast<int>(loose_.size());
        loose_.push_back(c);
    }
    c->MakeFixtures(*tracker_);
    if (c->rigidbody_) c->rigidbody_->ApplyMass();
}

void PhysicsWorld::Unhome(Collider* c) {
    if (!c->body_) return;
    if (c->looseIndex_ >= 0) {
        Collider* last = loose_.back();
        loose_[c->looseIndex_] = last;
        last->looseIndex_ = c->looseIndex_;
        loose_.pop_back();
        c->looseIndex_ = -1;
    }
    c->DropFixtures(*tracker_);
    if (c->ownBody_) {
        world_->DestroyBody(c->body_);
    } else if (Rigidbody* rb = c->rigidbody_) {
        std::erase(rb->colliders_, c);
        rb->ApplyMass();
    }
    c->body_ = nullptr;
    c->rigidbody_ = nullptr;
    c->ownBody_ = false;
}

void PhysicsWorld::Refilter(Collider* c) {
    for (b2Fixture* f : c->fixtures_) f->Refilter();
    tracker_->Changed(c);
    // Box2D only updates contacts with an awake side: wake whatever may now meet it.
    struct Waker {
        const b2BroadPhase* bp;
        bool QueryCallback(int32 id) {
            static_cast<b2FixtureProxy*>(bp->GetUserData(id))->fixture->GetBody()->SetAwake(true);
            return true;
        }
    } waker{&world_->GetContactManager().m_broadPhase};
    for (b2Fixture* f : c->fixtures_)
        if (c->body_->IsEnabled()) waker.bp->Query(&waker, f->GetAABB(0));
}

void PhysicsWorld::BodyTypeChanged(Rigidbody* rb) {
    // A body that turned static may now rest against other static ones and meet nothing.
    for (Collider* c : rb->colliders_) tracker_->Changed(c);
}

// --- layers -------------------------------------------------------------------------------------

void PhysicsWorld::OnLayerChanged(Object* object) {
    bool mine = false;
    for (Collider* c : object->GetComponents<Collider>())
        if (c->world_ == this) {
            Refilter(c);
            mine = true;
        }
    if (mine) tracker_->EndFilteredPairs(object);
}

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    ProjectSettings& settings = runtime_.MutableSettings();
    bool before = settings.LayersCollide(layerA, layerB);
    settings.SetLayersCollide(layerA, layerB, !ignore);
    if (settings.LayersCollide(layerA, layerB) == before) return;
    if (ignore) tracker_->EndFilteredPairs();
    // Box2D keeps its contacts until they are flagged; every contact of the pair has one
    // fixture on each layer, so flagging the smaller side reaches them all.
    int onA = 0, onB = 0;
    for (Collider* c : colliders_) {
        int layer = c->GetObject()->Layer();
        onA += layer == layerA;
        onB += layer == layerB;
    }
    int side = onA <= onB ? layerA : layerB;
    for (Collider* c : colliders_)
        if (c->GetObject()->Layer() == side) Refilter(c);
}

// --- stepping -----------------------------------------------------------------------------------

void PhysicsWorld::SyncTransforms() {
    // Every body and collider takes its object's version when it joins or is placed, so with
    // no transform changed since the last look none can differ.
    uint64_t changes = Object::TransformChanges();
    if (changes == syncedChanges_) return;
    syncedChanges_ = changes;
    for (Rigidbody* rb : bodies_) {
        if (rb->GetObject()->TransformVersion() == rb->syncedVersion_) continue;
        Teleport(rb);
        for (Collider* c : rb->colliders_)
            if (c->looseIndex_ < 0) Reshape(c);  // its own object may have been scaled
    }
    // Colliders away from their body's object (or riding their own) look for themselves.
    std::vector<Collider*>& moved = movedScratch_;
    moved.clear();
    for (Collider* c : loose_) {
        Object* o = c->GetObject();
        uint64_t version = o->TransformVersion();
        if (version == c->shapeVersion_) continue;
        c->shapeVersion_ = version;
        moved.push_back(c);
    }
    for (Collider* c : moved) {
        if (!c->body_) continue;
        if (NearestBodyKept(c) != c->rigidbody_) {
            // Moved under another body (or out from under one).
            Unhome(c);
            Home(c);
            continue;
        }
        if (c->ownBody_) {
            Object* o = c->GetObject();
            c->body_->SetTransform(ToB2(Placeable(o)), o->Rotation() * kDegToRad);
            WakeTouching(c->body_);
            tracker_->Changed(c);
        }
        Reshape(c);
    }
}

void PhysicsWorld::Reshape(Collider* c) {
    if (c->FrameNow() == c->frame_) return;
    c->DropFixtures(*tracker_);
    c->MakeFixtures(*tracker_);
    if (c->rigidbody_) c->rigidbody_->ApplyMass();
}

void PhysicsWorld::ApplyMoves(float dt) {
    for (Rigidbody* rb : movers_) {
        b2Body* b = rb->body_;
        rb->keptVelocity_ = FromB2(b->GetLinearVelocity());
        rb->keptAngularVelocity_ = b->GetAngularVelocity();
        if (rb->hasMovePosition_)
            b->SetLinearVelocity(ToB2((rb->moveTarget_ - FromB2(b->GetPosition())) / dt));
        if (rb->hasMoveRotation_) b->SetAngularVelocity((rb->moveAngle_ - b->GetAngle()) / dt);
        b->SetAwake(true);
    }
}

void PhysicsWorld::FinishMoves() {
    for (Rigidbody* rb : movers_) {
        b2Body* b = rb->body_;
        if (b->GetType() == b2_kinematicBody) {
            // Land exactly on the target, not a rounding away from it.
            b2Vec2 p = rb->hasMovePosition_ ? ToB2(rb->moveTarget_) : b->GetPosition();
            float a = rb->hasMoveRotation_ ? rb->moveAngle_ : b->GetAngle();
            if (p != b->GetPosition() || a != b->GetAngle()) b->SetTransform(p, a);
        }
        b->SetLinearVelocity(ToB2(rb->keptVelocity_));
        b->SetAngularVelocity(rb->keptAngularVelocity_);
        rb->moving_ = rb->hasMovePosition_ = rb->hasMoveRotation_ = false;
    }
    movers_.clear();
}

void PhysicsWorld::WriteBack() {
    awake_.clear();
    // Moves of bodies with nothing below them leave every body and collider in step with its
    // object; then the next sync need not look, unless something else moved since it began.
    bool inSync = Object::TransformChanges() == syncedChanges_;
    // Parents first, so a body below another moving body ends where its own simulation put it.
    unfixed_.clear();
    for (Rigidbody* rb : bodies_) {
        b2Body* b = rb->body_;
        if (b->GetType() == b2_staticBody || !b->IsEnabled()) continue;
        unfixed_.push_back(b);
        if (!b->IsAwake()) continue;
        awake_.push_back(b);
        const b2Vec2& p = b->GetPosition();
        float angle = b->GetAngle();
        bool moved = p.x != rb->lastX_ || p.y != rb->lastY_;
        bool turned = angle != rb->lastAngle_;
        if (!moved && !turned) continue;
        Object* o = rb->GetObject();
        if (moved) o->SetPosition(Vec2(p.x, p.y));
        if (turned) o->SetRotation(angle * kRadToDeg);
        rb->lastX_ = p.x;
        rb->lastY_ = p.y;
        rb->lastAngle_ = angle;
        rb->syncedVersion_ = o->TransformVersion();
        if (o->ChildCount() != 0) inSync = false;
    }
    if (inSync) syncedChanges_ = Object::TransformChanges();
}

void PhysicsWorld::Step(float dt) {
    if (dt <= 0) return;
    tracker_->Dispatch();  // pairs that ended since the last step
    SyncTransforms();
    if (Settings().gravity != gravity_) {
        gravity_ = Settings().gravity;
        world_->SetGravity(ToB2(gravity_));
    }
    ApplyMoves(dt);
    // Pairs touched since the last step (new shapes, kinds, filters) are made now, so the
    // step itself sees them rather than the one after.
    const_cast<b2ContactManager&>(world_->GetContactManager()).FindNewContacts();
    world_->Step(dt, kVelocityIterations, kPositionIterations);
    FinishMoves();
    WriteBack();
    tracker_->Collect(*world_, awake_, unfixed_);
    tracker_->Dispatch();
}

}  // namespace eng

// Box2D times every step, island and TOI pass for its b2Profile, two clock reads a time, and
// nothing here reads that profile. On desktop Linux it is linked as a shared library that calls
// its timer through the PLT, so these definitions take the place of its own: no clock reads,
// and the profile reads zero. Elsewhere Box2D keeps its own timer.
#if defined(__linux__) && !defined(__EMSCRIPTEN__) && !defined(RUNNER_BOX2D_STATIC)
b2Timer::b2Timer() : m_start_sec(0), m_start_usec(0) {}
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const {
    return 0.0f;
}
#endif
