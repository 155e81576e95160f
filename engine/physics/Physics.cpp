#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Object.h"
#include "engine/base/Runtime.h"
#include "engine/physics/Box2dBridge.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {
namespace {

// Rays longer than this are cut here: the broad phase works in floats.
constexpr float kLongestRay = 1e6f;

PhysicsWorld* SyncedWorld() {
    PhysicsWorld* w = PhysicsWorld::Find();
    if (w && w->AutoSyncTransforms()) w->SyncTransforms();
    return w;
}

bool Accept(const PhysicsWorld& w, const Collider* c, int layerMask) {
    int layer = c->GetObject()->Layer();
    if (layer < 0 || layer >= 32 || ((static_cast<uint32_t>(layerMask) >> layer) & 1u) == 0)
        return false;
    return w.QueriesHitTriggers() || !c->IsTrigger();
}

RaycastHit HitOf(Collider* c, Vec2 point, Vec2 normal, float distance, float length) {
    RaycastHit hit;
    hit.collider = c;
    hit.object = c->BodyObject();
    hit.rigidbody = c->AttachedRigidbody();
    hit.point = point;
    hit.normal = normal;
    hit.distance = distance;
    hit.fraction = length > 0 ? distance / length : 0;
    return hit;
}

// Calls fn(fixture, childIndex) for every accepted shape part whose box meets the area, in the
// broad phase's order, from inside its walk (fn only reads); fn returns false to stop.
template <class F>
void ForEachCandidate(PhysicsWorld& w, const b2AABB& area, int layerMask, F&& fn) {
    struct Visitor {
        const PhysicsWorld& world;
        const b2BroadPhase& bp;
        int mask;
        F& fn;
        bool QueryCallback(int32 id) {
            auto* proxy = static_cast<b2FixtureProxy*>(bp.GetUserData(id));
            if (!Accept(world, ColliderOf(proxy->fixture), mask)) return true;
            return fn(proxy->fixture, proxy->childIndex);
        }
    };
    const b2BroadPhase& bp = w.Native().GetContactManager().m_broadPhase;
    Visitor visitor{w, bp, layerMask, fn};
    bp.Query(&visitor, area);
}

// Every accepted collider overlapping shape (placed at identity); stops at the first when one.
// filled: the shape covers its whole bounding box (an unturned box without skin), so a part
// whose broad-phase box lies inside it overlaps it for certain. That box holds the part with
// its skin, so the part's core lies well inside the shape, where the distance test finds
// them overlapping too: the answer is the same, without the test.
std::vector<Collider*> Overlapping(PhysicsWorld& w, const b2Shape& shape, int layerMask, bool one,
                                   bool filled = false) {
    std::vector<Collider*> out;
    b2AABB area;
    b2Transform identity;
    identity.SetIdentity();
    shape.ComputeAABB(&area, identity, 0);
    ForEachCandidate(w, area, layerMask, [&](b2Fixture* f, int32 child) {
        Collider* c = ColliderOf(f);
        if (std::find(out.begin(), out.end(), c) != out.end()) return true;
        const b2AABB& box = f->GetAABB(child);
        bool inside = filled && box.lowerBound.x > area.lowerBound.x &&
                      box.lowerBound.y > area.lowerBound.y &&
                      box.upperBound.x < area.upperBound.x && box.upperBound.y < area.upperBound.y;
        if (!inside &&
            !b2TestOverlap(&shape, 0, f->GetShape(), child, identity, f->GetBody()->GetTransform()))
            return true;
        out.push_back(c);
        return !one;
    });
    return out;
}

std::vector<Collider*> PointQuery(PhysicsWorld* w, Vec2 point, int layerMask, bool one) {
    std::vector<Collider*> out;
    if (!w) return out;
    b2AABB area;
    area.lowerBound = ToB2(point) - b2Vec2(b2_epsilon, b2_epsilon);
    area.upperBound = ToB2(point) + b2Vec2(b2_epsilon, b2_epsilon);
    ForEachCandidate(*w, area, layerMask, [&](b2Fixture* f, int32) {
        Collider* c = ColliderOf(f);
        if (std::find(out.begin(), out.end(), c) != out.end() || !f->TestPoint(ToB2(point)))
            return true;
        out.push_back(c);
        return !one;
    });
    return out;
}

std::vector<Collider*> CircleQuery(Vec2 center, float radius, int layerMask, bool one) {
    PhysicsWorld* w = SyncedWorld();
    if (!w || !(radius > 0)) return {};
    b2CircleShape circle;
    circle.m_p = ToB2(center);
    circle.m_radius = radius;
    return Overlapping(*w, circle, layerMask, one);
}

std::vector<Collider*> BoxQuery(Vec2 center, Vec2 size, float angle, int layerMask, bool one) {
    PhysicsWorld* w = SyncedWorld();
    if (!w || !(size.x > 0) || !(size.y > 0)) return {};
    b2PolygonShape box;
    box.SetAsBox(size.x / 2, size.y / 2, ToB2(center), angle * kDegToRad);
    box.m_radius = 0;  // the asked box exactly, without Box2D's skin
    return Overlapping(*w, box, layerMask, one, angle == 0);
}

}  // namespace

RaycastHit Physics::Raycast(Vec2 origin, Vec2 direction, float distance, int layerMask) {
    PhysicsWorld* w = SyncedWorld();
    Vec2 dir = direction.Normalized();
    if (!w || dir == Vec2::Zero() || !(distance >= 0)) return {};
    float length = std::min(distance, kLongestRay);

    if (w->QueriesStartInColliders()) {
        std::vector<Collider*> inside = PointQuery(w, origin, layerMask, true);
        if (!inside.empty()) return HitOf(inside.front(), origin, -dir, 0, length);
    }
    if (length <= 0) return {};

    // As b2World::RayCast, except that colliders the mask or the trigger switch leaves out
    // are passed over before their shapes are tested: the same hits in the same order, and
    // the same answer.
    struct Nearest {
        const PhysicsWorld* world;
        const b2BroadPhase* bp;
        int mask;
        b2Fixture* best = nullptr;
        b2Vec2 point, normal;
        float fraction = 1;
        float RayCastCallback(const b2RayCastInput& input, int32 id) {
            auto* proxy = static_cast<b2FixtureProxy*>(bp->GetUserData(id));
            b2Fixture* f = proxy->fixture;
            if (!Accept(*world, ColliderOf(f), mask)) return -1;  // pass through it
            b2RayCastOutput output;
            if (!f->RayCast(&output, input, proxy->childIndex)) return input.maxFraction;
            best = f;
            fraction = output.fraction;
            point = (1.0f - fraction) * input.p1 + fraction * input.p2;
            normal = output.normal;
            return fraction;  // look only nearer from now on
        }
    } nearest;
    nearest.world = w;
    nearest.bp = &w->Native().GetContactManager().m_broadPhase;
    nearest.mask = layerMask;
    b2RayCastInput input;
    input.p1 = ToB2(origin);
    input.p2 = ToB2(origin + dir * length);
    input.maxFraction = 1;
    nearest.bp->RayCast(&nearest, input);
    if (!nearest.best) return {};
    return HitOf(ColliderOf(nearest.best), FromB2(nearest.point), FromB2(nearest.normal),
                 nearest.fraction * length, length);
}

Collider* Physics::OverlapPoint(Vec2 point, int layerMask) {
    auto found = PointQuery(SyncedWorld(), point, layerMask, true);
    return found.empty() ? nullptr : found.front();
}

Collider* Physics::OverlapCircle(Vec2 center, float radius, int layerMask) {
    auto found = CircleQuery(center, radius, layerMask, true);
    return found.empty() ? nullptr : found.front();
}

Collider* Physics::OverlapBox(Vec2 center, Vec2 size, float angle, int layerMask) {
    auto found = BoxQuery(center, size, angle, layerMask, true);
    return found.empty() ? nullptr : found.front();
}

std::vector<Collider*> Physics::OverlapPointAll(Vec2 point, int layerMask) {
    return PointQuery(SyncedWorld(), point, layerMask, false);
}

std::vector<Collider*> Physics::OverlapCircleAll(Vec2 center, float radius, int layerMask) {
    return CircleQuery(center, radius, layerMask, false);
}

std::vector<Collider*> Physics::OverlapBoxAll(Vec2 center, Vec2 size, float angle, int layerMask) {
    return BoxQuery(center, size, angle, layerMask, false);
}

void Physics::SyncTransforms() {
    if (PhysicsWorld* w = PhysicsWorld::Find()) w->SyncTransforms();
}

bool Physics::AutoSyncTransforms() {
    PhysicsWorld* w = PhysicsWorld::Find();
    return !w || w->AutoSyncTransforms();
}

void Physics::SetAutoSyncTransforms(bool sync) {
    if (PhysicsWorld* w = PhysicsWorld::Find()) w->SetAutoSyncTransforms(sync);
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (PhysicsWorld* w = PhysicsWorld::Find())
        w->IgnoreLayerCollision(layerA, layerB, ignore);
    else if (Runtime* rt = Runtime::Current())
        rt->MutableSettings().SetLayersCollide(layerA, layerB, !ignore);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    Runtime* rt = Runtime::Current();
    return rt && !rt->Settings().LayersCollide(layerA, layerB);
}

bool Physics::QueriesHitTriggers() {
    PhysicsWorld* w = PhysicsWorld::Find();
    return !w || w->QueriesHitTriggers();
}

void Physics::SetQueriesHitTriggers(bool hit) {
    if (PhysicsWorld* w = PhysicsWorld::Find()) w->SetQueriesHitTriggers(hit);
}

bool Physics::QueriesStartInColliders() {
    PhysicsWorld* w = PhysicsWorld::Find();
    return !w || w->QueriesStartInColliders();
}

void Physics::SetQueriesStartInColliders(bool hit) {
    if (PhysicsWorld* w = PhysicsWorld::Find()) w->SetQueriesStartInColliders(hit);
}

}  // namespace eng
