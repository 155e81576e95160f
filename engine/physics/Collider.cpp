/*
 * Keeps a collider's Box2D fixtures in step with its fields and answers queries about them.
 * Enabling joins a physics world; MakeFixtures then takes the object's frame relative to the body,
 * lets the subclass's BuildShapes describe shapes in it, and creates a fixture for each usable
 * one. A setter that changes a value goes through ShapeChanged, which drops all fixtures and makes
 * them anew. The contact tracker is told before fixtures go and around their making, so both steps
 * need a world and a body.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/base/Behaviour.h"
#include "engine/base/Log.h"
#include "engine/base/Object.h"
#include "engine/data/Fields.h"
#include "engine/physics/Box2dBridge.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace eng {

void Collider::Describe(TypeTable<Collider>& t) {
    t.Field("isTrigger", &Collider::isTrigger)
        .Field("offset", &Collider::offset, kWorldRange)
        .Field("friction", &Collider::friction)
        .Field("bounciness", &Collider::bounciness)
        .Field("density", &Collider::density);
}

void Collider::OnEnable() {
    if (auto* world = PhysicsWorld::ToJoin()) world->AddCollider(this);
}

void Collider::OnDisable() {
    if (world_) world_->RemoveCollider(this);
}

// Without a world or body there is nothing to rebuild: the new value waits in its field until
// MakeFixtures reads it. Destroying and creating fixtures makes Box2D recompute the body's mass,
// so the rigidbody applies its own mass last.
void Collider::ShapeChanged() {
    if (!world_ || !body_) return;
    DropFixtures(world_->Tracker());
    MakeFixtures(world_->Tracker());
    if (rigidbody_) rigidbody_->ApplyMass();
}

void Collider::SetTrigger(bool trigger) {
    if (isTrigger == trigger) return;
    isTrigger = trigger;
    ShapeChanged();
}

void Collider::SetOffset(Vec2 value) {
    if (offset == value) return;
    offset = value;
    ShapeChanged();
}

void Collider::SetFriction(float value) {
    if (friction == value) return;
    friction = value;
    ShapeChanged();
}

void Collider::SetBounciness(float value) {
    if (bounciness == value) return;
    bounciness = value;
    ShapeChanged();
}

void Collider::SetDensity(float value) {
    if (density == value) return;
    density = value;
    ShapeChanged();
}

// Counts from 1, so 0 is never handed out; the atomic increment keeps numbers distinct across
// threads.
uint64_t Collider::NextSerial() {
    static std::atomic<uint64_t> made{0};
    return ++made;
}

// --- fixtures -----------------------------------------------------------------------------------

namespace {
// Smaller shapes are dropped: Box2D cannot give them an area or a direction.
constexpr float kMinHalfExtent = 0.001f;
constexpr float kMinRadius = 0.0001f;
// Larger ones (or ones not finite) are dropped too: Box2D's mass and bounds arithmetic would
// overflow. Ten times the world's bounds, so a scaled shape of the world's size still fits.
constexpr float kMaxCoordinate = 1e7f;

bool Fits(float v) {
    return std::isfinite(v) && std::fabs(v) <= kMaxCoordinate;
}
bool Fits(Vec2 v) {
    return Fits(v.x) && Fits(v.y);
}
// Tests just the members that the shape's kind uses; the others may hold anything.
bool Fits(const ColliderShape& s) {
    switch (s.kind) {
        case ColliderShape::Kind::Box:
            return Fits(s.center) && Fits(s.half) && Fits(s.angle);
        case ColliderShape::Kind::Circle:
            return Fits(s.center) && Fits(s.radius);
        case ColliderShape::Kind::Segment:
            return Fits(s.a) && Fits(s.b);
    }
    return false;
}
}  // namespace

ShapeFrame Collider::FrameNow() const {
    const Object* o = GetObject();
    ShapeFrame f;
    f.scale = o->LossyScale();
    // With no rigidbody, or one on this same object, only the scale matters; position and rotation
    // keep their defaults.
    if (!rigidbody_ || rigidbody_->GetObject() == o) return f;
    const Object* bo = rigidbody_->GetObject();
    float bodyRotation = bo->Rotation();
    // The world offset is turned back by the body's rotation to get body coordinates. With the
    // body at (10, 0) turned 90 degrees and this object at (10, 2), the offset (0, 2) becomes (2,
    // 0).
    f.position = eng::Rotate(o->Position().xy() - bo->Position().xy(), -bodyRotation);
    f.rotation = o->Rotation() - bodyRotation;
    return f;
}

// Appends to fixtures_ without clearing it, so a rebuild has to call DropFixtures first. The
// result may be no fixtures at all when every shape is too small or too large.
void Collider::MakeFixtures(ContactTracker& tracker) {
    tracker.Changed(this);
    frame_ = FrameNow();
    std::vector<ColliderShape> shapes;
    BuildShapes(frame_, shapes);
    b2FixtureDef def;
    def.friction = friction;
    def.restitution = bounciness;
    // Box2D counts a sensor's density towards the body's mass, so a trigger gets none.
    def.density = isTrigger ? 0.0f : density;
    def.isSensor = isTrigger;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    const float density = def.density;
    for (const ColliderShape& s : shapes) {
        // Restored for each shape because the segment case sets it to 0; a box after a segment
        // would otherwise have no mass.
        def.density = density;
        if (!Fits(s)) {
            Log::Error("a collider of \"" + GetObject()->Name() +
                       "\" is too large for the physics; its shape is left out");
            continue;
        }
        b2PolygonShape box;
        b2CircleShape circle;
        b2EdgeShape edge;
        switch (s.kind) {
            case ColliderShape::Kind::Box:
                // Leaves out this shape and goes on with the next, without a log entry: a width of
                // 0.001 gives a half extent of 0.0005, below the limit.
                if (s.half.x < kMinHalfExtent || s.half.y < kMinHalfExtent) continue;
                box.SetAsBox(s.half.x, s.half.y, ToB2(s.center), s.angle * kDegToRad);
                def.shape = &box;
                break;
            case ColliderShape::Kind::Circle:
                if (s.radius < kMinRadius) continue;
                circle.m_p = ToB2(s.center);
                circle.m_radius = s.radius;
                def.shape = &circle;
                break;
            case ColliderShape::Kind::Segment:
                if (Distance(s.a, s.b) < b2_linearSlop) continue;
                edge.SetTwoSided(ToB2(s.a), ToB2(s.b));
                def.shape = &edge;
                // A segment has no mass; with none, adding one does not recompute the body's
                // mass over every fixture (quadratic for a long edge).
                def.density = 0;
                break;
        }
        // Box2D clones the shape, so the local box, circle or edge may go out of scope after this
        // call.
        fixtures_.push_back(body_->CreateFixture(&def));
    }
    tracker.TriggerBuilt(this);
}

void Collider::DropFixtures(ContactTracker& tracker) {
    tracker.Forget(this);
    // Must come before the fixtures are destroyed: that also destroys their contacts, and the
    // neighbours could no longer be found through the body's contact list.
    if (!fixtures_.empty()) WakeTouching(body_);
    // Box2D finds a fixture by walking the body's list, newest first: going from the newest
    // keeps a long edge's teardown linear.
    for (auto it = fixtures_.rbegin(); it != fixtures_.rend(); ++it) body_->DestroyFixture(*it);
    fixtures_.clear();
}

// --- queries ------------------------------------------------------------------------------------

Object* Collider::BodyObject() const {
    return rigidbody_ ? rigidbody_->GetObject() : GetObject();
}

Rect Collider::Bounds() const {
    // Out of the world or on a disabled body, the result is an empty rectangle at the object's
    // position.
    if (!InWorld() || !body_->IsEnabled()) {
        Vec2 p = GetObject()->Position().xy();
        return {p.x, p.y, 0, 0};
    }
    float lowX = 0, lowY = 0, highX = 0, highY = 0;
    // The first box sets the limits outright; merging it with the zeros above would stretch the
    // bounds to the world's origin.
    bool first = true;
    for (b2Fixture* f : fixtures_)
        for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) {
            b2AABB box;
            const b2Shape* shape = f->GetShape();
            shape->ComputeAABB(&box, body_->GetTransform(), i);
            // Polygons and edges carry a thin skin for Box2D's solver; report the shape itself.
            float skin = shape->GetType() == b2Shape::e_circle ? 0.0f : shape->m_radius;
            float x0 = box.lowerBound.x + skin, y0 = box.lowerBound.y + skin;
            float x1 = box.upperBound.x - skin, y1 = box.upperBound.y - skin;
            lowX = first ? x0 : std::min(lowX, x0);
            lowY = first ? y0 : std::min(lowY, y0);
            highX = first ? x1 : std::max(highX, x1);
            highY = first ? y1 : std::max(highY, y1);
            first = false;
        }
    return {lowX, lowY, highX - lowX, highY - lowY};
}

bool Collider::OverlapPoint(Vec2 point) const {
    if (!InWorld() || !body_->IsEnabled()) return false;
    for (b2Fixture* f : fixtures_)
        if (f->TestPoint(ToB2(point))) return true;
    return false;
}

bool Collider::IsTouching(const Collider* other) const {
    return world_ && other && world_->Tracker().Touching(this, other);
}

// Looks at the collider's own object first, then at the body's when that is another one. Each has
// its own cache, so alternating between the two does not force a refill.
bool Collider::HasReceivers() {
    Object* own = GetObject();
    if (!ownReceivers_.Of(own).empty()) return true;
    Object* bodyObject = BodyObject();
    return bodyObject != own && !bodyReceivers_.Of(bodyObject).empty();
}

// Returns the behaviours of o, refilled only when the component list looks changed. The reference
// is to the cache's own list, so a later refill changes what the caller sees.
const std::vector<Behaviour*>& Collider::BehaviourCache::Of(const Object* o) {
    const auto& components = o->Components();
    // Components are only appended or taken out, so an unchanged count and last entry mean
    // an unchanged list (a removed last entry reads as an empty Ref).
    bool same = valid && o == object && components.size() == count &&
                (count == 0 || last.Get() == components.back().get());
    if (same) return list;
    object = o;
    count = components.size();
    last = count ? components.back().get() : nullptr;
    list.clear();
    for (auto& c : components)
        if (!c->Removed())
            if (auto* b = ComponentCast<Behaviour>(c.get())) list.push_back(b);
    valid = true;
    return list;
}

}  // namespace eng
