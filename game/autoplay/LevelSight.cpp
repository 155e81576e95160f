/*
 * Takes a snapshot of the level around the active hero: the hero's state, the solid boxes near it,
 * and the things that may hurt it, with their velocities. Look rebuilds all of it from the physics
 * world and must run before FloorTopAt, which searches only the solids of the latest look.
 * Velocities come from comparing a thing's place with the one remembered from earlier looks, keyed
 * by object id, so Look has to be called repeatedly for them to mean anything. Forget clears that
 * memory along with the lists.
 */
#include "game/autoplay/LevelSight.h"

#include <algorithm>

#include "engine/base/Object.h"
#include "engine/base/Runtime.h"
#include "engine/base/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/IUndergoPlayerAttack.h"
#include "game/core/LayerManager.h"
#include "game/player/PlayerManager.h"
#include "game/player/heroes/HeroBlueManager.h"
#include "game/player/heroes/HeroGreenManager.h"
#include "game/player/heroes/HeroRedManager.h"

namespace {

// The smallest box around both, including any gap between them: spans 0..1 and 3..4 give 0..4.
eng::Rect Union(const eng::Rect& a, const eng::Rect& b) {
    const float left = std::min(a.x, b.x), bottom = std::min(a.y, b.y);
    const float right = std::max(a.x + a.width, b.x + b.width);
    const float top = std::max(a.y + a.height, b.y + b.height);
    return {left, bottom, right - left, top - bottom};
}

eng::Vec2 CentreOf(const eng::Rect& r) {
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

// The solid collider that carries the hero's body.
const eng::Collider* BodyCollider(const eng::Object* o) {
    for (auto* c : o->GetComponents<eng::Collider>())
        if (c->ActiveAndEnabled() && !c->IsTrigger()) return c;
    return nullptr;
}

// Matches a component's own type name and passes over removed components, but a disabled one still
// counts.
bool HasType(const eng::Object* o, const char* typeName) {
    for (auto& c : o->Components())
        if (!c->Removed() && c->TypeName() == typeName) return true;
    return false;
}

// The hazards that kill on entry, whatever layer the level puts them on.
bool IsKillZone(const eng::Object* o) {
    for (const char* type :
         {"TrapPlayerDied", "TrapAllDied", "TrapBomb", "TrapDiedMove", "TrapBulletMoveLeft"})
        if (HasType(o, type)) return true;
    return false;
}

int EnemyBulletMask() {
    eng::Runtime* rt = eng::Runtime::Current();
    const int layer = rt ? rt->Settings().LayerNumber("BulletEnemy") : -1;
    return LayerManager::MaskOf(layer);
}

}  // namespace

// Returns a view with present still false when there is no player manager, no hero in play, or the
// hero is inactive. Callers must test present before using the rest.
HeroView LevelSight::ReadHero() {
    HeroView v;
    PlayerManager* pm = PlayerManager::instance.Get();
    if (!pm || !pm->tfHeroPlay) return v;
    eng::Object* o = pm->tfHeroPlay.Get();
    if (!o->ActiveInHierarchy()) return v;
    v.present = true;
    v.kind = pm->characterHero;
    v.position = o->Position().xy();
    const eng::Collider* collider = BodyCollider(o);
    // Without a usable collider, a box of 0.7 by 0.9 centred on the hero's position stands in.
    v.box = collider ? collider->Bounds()
                     : eng::Rect{v.position.x - 0.35f, v.position.y - 0.45f, 0.7f, 0.9f};
    if (auto* body = o->GetComponent<eng::Rigidbody>()) {
        v.velocity = body->Velocity();
        const eng::Runtime* rt = eng::Runtime::Current();
        const float g = rt ? rt->Settings().gravity.y : -9.81f;
        // The sign follows the body's scale: world gravity of -9.81 with a scale of -1 gives 9.81,
        // an upward pull.
        v.gravity = g * body->GravityScale();
    }
    switch (v.kind) {
        case CharacterHero::HeroRed:
            if (auto* red = o->GetComponent<HeroRedManager>()) {
                // The flyer's speed is taken from its body, so the velocity must have been read
                // above; the two runners report their own.
                v.runSpeed = v.velocity.x;
                v.runTarget = red->SpeedFlyCurrent();
                v.jumpReady = red->IsButtonJump();
            }
            break;
        case CharacterHero::HeroBlue:
            if (auto* blue = o->GetComponent<HeroBlueManager>()) {
                v.runSpeed = blue->SpeedMove();
                v.runTarget = blue->SpeedMoveLandCurrent();
                v.jumpSpeed = blue->ForceJumpCurrent();
                v.jumpReady = blue->IsJump();
            }
            break;
        case CharacterHero::HeroGreen:
            if (auto* green = o->GetComponent<HeroGreenManager>()) {
                v.runSpeed = green->SpeedMove();
                v.runTarget = green->SpeedMoveLandCurrent();
                // jumpSpeed is left at its default here, as it is for the red hero; only the blue
                // hero fills it in.
                v.jumpReady = green->IsButtonJump();
            }
            break;
        case CharacterHero::Null:
            break;
    }
    return v;
}

void LevelSight::Forget() {
    lastSeen_.clear();
    // A negative step means no earlier look, so the next one measures no velocity.
    lastStep_ = -1;
    things_.clear();
    solids_.clear();
}

void LevelSight::Look() {
    hero_ = ReadHero();
    solids_.clear();
    things_.clear();
    // Leaves lastSeen_ and lastStep_ alone, so once the hero is back, a thing still remembered
    // gets its average velocity over the whole pause.
    if (!hero_.present) return;
    const eng::Vec2 p = hero_.position;
    // The window reaches unequal distances around the hero, so the query below is given the
    // window's own centre, not the hero's position.
    const eng::Rect window{p.x - kBehind, p.y - kBelow, kBehind + kAhead, kBelow + kAbove};
    const int solidMask = LayerManager::iLayerMaskFloor | LayerManager::iLayerMaskWall;
    const int dangerMask = LayerManager::iLayerMaskEnemy | LayerManager::iLayerMaskBoss |
                           LayerManager::iLayerMaskTrap | EnemyBulletMask();
    for (eng::Collider* c :
         eng::Physics::OverlapBoxAll(CentreOf(window), {window.width, window.height}, 0)) {
        eng::Object* o = c->GetObject();
        const int bit = LayerManager::MaskOf(o->Layer());
        if (bit & solidMask) {
            if (!c->IsTrigger())
                solids_.push_back({c->Bounds(), o->Layer() == LayerManager::iLayerFloor});
            continue;
        }
        // Kill zones may sit on any layer; everything else off the danger layers is scenery,
        // pickups or the hero itself.
        if (!(bit & dangerMask) && !IsKillZone(o)) continue;
        // An object with several colliders becomes one thing whose box covers them all. The
        // velocity step relies on this, as it remembers one place per object id.
        auto same = std::find_if(things_.begin(), things_.end(),
                                 [o](const Thing& t) { return t.object.Get() == o; });
        if (same != things_.end()) {
            same->box = Union(same->box, c->Bounds());
            continue;
        }
        Thing t;
        t.object = o;
        t.box = c->Bounds();
        // The harmless creature pays for a touch and costs for a shot; the spring only throws;
        // the spinning trap shrugs bullets off.
        const bool cute = HasType(o, "EnemyCute");
        const bool spring = HasType(o, "TrapSpring");
        t.harmful = !cute && !spring;
        // Requiring harmful also keeps the pilot from firing at the harmless creature, since
        // HeroPilot::Shoot looks at shootable alone.
        t.shootable = t.harmful && o->GetComponent<IUndergoPlayerAttack>() != nullptr &&
                      !HasType(o, "TrapRotation");
        things_.push_back(t);
    }
    // A fixed order, whatever order the world reports them in.
    std::sort(solids_.begin(), solids_.end(), [](const Solid& a, const Solid& b) {
        return a.box.x != b.box.x ? a.box.x < b.box.x : a.box.y < b.box.y;
    });
    std::sort(things_.begin(), things_.end(), [](const Thing& a, const Thing& b) {
        return a.box.x != b.box.x ? a.box.x < b.box.x : a.box.y < b.box.y;
    });
    // Things move in physics steps, and a frame may hold none: velocities are measured over
    // the steps between two looks, and kept through looks with no step between them.
    const double step = eng::Time::fixedTime;
    const float dt = static_cast<float>(step - lastStep_);
    // False on the first look and whenever no physics step has passed, which also keeps the
    // division by dt away from zero.
    const bool stepped = lastStep_ >= 0 && dt > 0;
    std::unordered_map<uint64_t, Sighting> seen;
    for (Thing& t : things_) {
        const eng::Vec2 at = CentreOf(t.box);
        const uint64_t id = t.object->Id();
        auto last = lastSeen_.find(id);
        if (last != lastSeen_.end())
            t.velocity = stepped ? (at - last->second.at) * (1 / dt) : last->second.velocity;
        // With no step in between, the old place is stored again together with the old velocity,
        // so place and lastStep_ stay a matching pair for the next measurement.
        seen[id] = {stepped || last == lastSeen_.end() ? at : last->second.at, t.velocity};
    }
    // Replacing the whole map drops whatever was not seen this time; a thing that leaves the
    // window and returns starts afresh.
    lastSeen_ = std::move(seen);
    lastStep_ = step;
}

// Finds the highest floor top at x between yLow and yHigh, both ends included: with tops at 1 and
// 3 and a range of 0 to 2, top becomes 1. When it returns false, top is left untouched.
bool LevelSight::FloorTopAt(float x, float yLow, float yHigh, float& top) const {
    bool found = false;
    for (const Solid& s : solids_) {
        if (!s.floor || x < s.box.x || x > s.box.x + s.box.width) continue;
        const float t = s.box.y + s.box.height;
        if (t < yLow || t > yHigh) continue;
        if (!found || t > top) top = t;
        found = true;
    }
    return found;
}
