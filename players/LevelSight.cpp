/*
 * Turns the physics world around the active hero into short lists a pilot can reason about:
 * solids, things to avoid or shoot, and goods to touch. Look reads the hero first, because the
 * worth and danger of what it finds depend on that hero's kind, lives and protection. It then
 * sorts the colliders in a window around the hero into the lists, using component pointers cached
 * per object. Velocities come from comparing positions with the previous look, so looks have to
 * follow one another and Forget has to break the chain when the level changes. Finally Seen
 * compares the result with the last one and renews the version if something differs.
 */
#include "players/LevelSight.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/base/Object.h"
#include "engine/base/Runtime.h"
#include "engine/base/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/bosses/BossManager.h"
#include "game/bosses/BulletOfBossManager.h"
#include "game/core/IUndergoPlayerAttack.h"
#include "game/core/LayerManager.h"
#include "game/enemies/EnemyCute.h"
#include "game/enemies/EnemyHover.h"
#include "game/enemies/EnemyManager.h"
#include "game/level/GameLevelManager.h"
#include "game/pickups/ItemEnergy.h"
#include "game/pickups/ItemsBullet.h"
#include "game/pickups/ItemsCage.h"
#include "game/pickups/ItemsCoin.h"
#include "game/pickups/ItemsConfineInCage.h"
#include "game/pickups/ItemsHaloUndying.h"
#include "game/pickups/ItemsMagnet.h"
#include "game/player/PlayerManager.h"
#include "game/player/heroes/HeroBlueManager.h"
#include "game/player/heroes/HeroGreenManager.h"
#include "game/player/heroes/HeroRedManager.h"
#include "game/traps/TrapManager.h"
#include "game/traps/TrapRotation.h"
#include "game/traps/TrapSpring.h"

namespace {

// A rect is its lower left corner plus a size, so the far edges are rebuilt before comparing.
// Spans 1..3 and 2..6 give x = 1 and width 5; a gap between the two boxes is covered as well.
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
    // The first enabled collider that is not a trigger wins, in component order. Null sends
    // ReadHero to its fallback box.
    for (auto& component : o->Components())
        if (!component->Removed())
            if (auto* c = eng::ComponentCast<eng::Collider>(component.get()))
                if (c->ActiveAndEnabled() && !c->IsTrigger()) return c;
    return nullptr;
}

// Matches the name the component reports, so a class derived from a listed one but reporting its
// own name is not found.
bool HasType(const eng::Object* o, const char* typeName) {
    for (auto& c : o->Components())
        if (!c->Removed() && c->TypeName() == typeName) return true;
    return false;
}

// The hazards that kill on entry, whatever layer the level puts them on.
bool IsKillZone(const eng::Object* o) {
    // These are name comparisons over the object's components, so KindsOf runs them once per
    // object and keeps the answer in killZone.
    for (const char* type :
         {"TrapPlayerDied", "TrapAllDied", "TrapBomb", "TrapDiedMove", "TrapBulletMoveLeft"})
        if (HasType(o, type)) return true;
    return false;
}

// What the heroes' bullets and energised bodies do, as a player learns it from the shipped
// tuning: one bullet takes 10 hit points, an energised body 100.
constexpr int kBulletDamage = 10;
// Compared with a trap's hit points in ReadThing: a trap at or below this counts as harmless while
// the hero's energy lasts.
constexpr int kEnergyDamage = 100;
// What the goods are worth to the player, in points (a coin is one).
constexpr float kBulletWorth = 4;
// Shared by the energy, halo and magnet pickups.
constexpr float kPowerWorth = 3;
// Used both for a freed creature and for the cage, which matter while fewer than three lives are
// left.
constexpr float kLifeWorth = 30;
// A fixed figure, because the boss branch of ReadThing reads no points from the boss.
constexpr float kBossWorth = 20;
// The line of fire of a hovering shooter, to its left: how far, how high either way.
constexpr float kFireReach = 12;
// Half the height of the band, so the band is 0.6 units high around the shooter's middle.
constexpr float kFireHalf = 0.3f;

// Rounds up, since a remainder still needs a bullet: 25 hit points give (25 + 9) / 10 = 3, and 10
// give 1. Zero or negative hit points still give 1, so the count stays positive.
int ShotsFor(int hitPoints) {
    return std::max(1, (hitPoints + kBulletDamage - 1) / kBulletDamage);
}

// A protection about to run out protects nothing.
float Left(float seconds) {
    // Takes a tenth of a second off as a margin: 2.0 becomes 1.9, while 0.05 becomes 0 and counts
    // as no protection.
    return std::max(0.0f, seconds - 0.1f);
}

// LayerManager::MaskOf for the layers there are, worked out once.
int MaskOf(int layer) {
    // Filled on the first call and kept for the rest of the run, so the layer masks must not
    // change after that.
    static const std::array<int, 32> masks = [] {
        std::array<int, 32> m{};
        for (int i = 0; i < 32; ++i) m[static_cast<size_t>(i)] = LayerManager::MaskOf(i);
        return m;
    }();
    // Numbers outside the table, such as the -1 EnemyBulletMask uses without a runtime, go
    // straight to LayerManager instead of indexing out of bounds.
    return layer >= 0 && layer < 32 ? masks[static_cast<size_t>(layer)]
                                    : LayerManager::MaskOf(layer);
}

int EnemyBulletMask() {
    eng::Runtime* rt = eng::Runtime::Current();
    const int layer = rt ? rt->Settings().LayerNumber("BulletEnemy") : -1;
    return MaskOf(layer);
}

// Bit for bit: a look that reads the same as the last one gives the same answers.
bool Same(float a, float b) {
    // Differs from == in two cases: 0 and -0 count as different, and a NaN equals a NaN with the
    // same bits, so an unchanged NaN does not renew the version at each look.
    return eng::SameBits(a, b);
}
bool Same(eng::Vec2 a, eng::Vec2 b) {
    return Same(a.x, b.x) && Same(a.y, b.y);
}
bool Same(const eng::Rect& a, const eng::Rect& b) {
    return Same(a.x, b.x) && Same(a.y, b.y) && Same(a.width, b.width) && Same(a.height, b.height);
}
// Compares the whole of HeroView. A field added there has to be added here too, or a change in it
// would leave the version as it was and let stale answers be reused. The same goes for the
// overloads below.
bool Same(const HeroView& a, const HeroView& b) {
    return a.present == b.present && a.kind == b.kind && Same(a.position, b.position) &&
           Same(a.box, b.box) && Same(a.velocity, b.velocity) && Same(a.gravity, b.gravity) &&
           Same(a.runSpeed, b.runSpeed) && Same(a.runTarget, b.runTarget) &&
           Same(a.jumpSpeed, b.jumpSpeed) && a.jumpReady == b.jumpReady &&
           Same(a.energyLeft, b.energyLeft) && Same(a.undyingLeft, b.undyingLeft) &&
           a.lives == b.lives;
}
bool Same(const RunnerView& a, const RunnerView& b) {
    return Same(a.runTarget, b.runTarget) && Same(a.jumpSpeed, b.jumpSpeed) &&
           Same(a.gravity, b.gravity);
}
bool Same(const Solid& a, const Solid& b) {
    return Same(a.box, b.box) && a.floor == b.floor;
}
// Lines of fire carry no object, so two of them are told apart by their boxes and the other
// fields.
bool Same(const Thing& a, const Thing& b) {
    return a.object == b.object && Same(a.box, b.box) && Same(a.velocity, b.velocity) &&
           Same(a.gravity, b.gravity) && a.harmful == b.harmful && Same(a.safeUntil, b.safeUntil) &&
           a.shootable == b.shootable && a.stopsBullets == b.stopsBullets &&
           a.shooter == b.shooter && a.boss == b.boss && a.shots == b.shots &&
           Same(a.worth, b.worth);
}
bool Same(const Good& a, const Good& b) {
    return a.object == b.object && Same(a.box, b.box) && Same(a.worth, b.worth);
}
// Compares position by position, so equal contents in a different order count as a change; Look
// sorts its lists before they get here. The element overloads are declared above so that the call
// inside finds them.
template <class T>
bool Same(const std::vector<T>& a, const std::vector<T>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!Same(a[i], b[i])) return false;
    return true;
}

// Versions are drawn from one count for every sight, so no two sights share one.
uint64_t NewVersion() {
    // Counting up before returning makes the first version 1, which leaves 0 free to mean that
    // nothing has been seen since construction or Forget.
    static uint64_t last = 0;
    return ++last;
}

}  // namespace

// Has to run on each way out of Look, once the lists and velocities are final. A version of 0
// forces a new one even if the sight equals the stored copies, so answers from before a Forget
// cannot carry over.
void LevelSight::Seen() {
    if (version_ != 0 && Same(hero_, lastHero_) && Same(blue_, lastBlue_) &&
        Same(green_, lastGreen_) && Same(solids_, lastSolids_) && Same(things_, lastThings_) &&
        Same(goods_, lastGoods_))
        return;
    version_ = NewVersion();
    lastHero_ = hero_;
    lastBlue_ = blue_;
    lastGreen_ = green_;
    lastSolids_ = solids_;
    lastThings_ = things_;
    lastGoods_ = goods_;
}

// Without a manager, a hero object or an active hierarchy this returns the default view, whose
// present is false; Look then leaves its lists empty.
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
    // Without a body collider a box of 0.7 by 0.9 centred on the position stands in: at (5, 2) it
    // spans 4.65 to 5.35 and 1.55 to 2.45.
    v.box = collider ? collider->Bounds()
                     : eng::Rect{v.position.x - 0.35f, v.position.y - 0.45f, 0.7f, 0.9f};
    if (auto* body = o->GetComponent<eng::Rigidbody>()) {
        v.velocity = body->Velocity();
        const eng::Runtime* rt = eng::Runtime::Current();
        // The sign is kept on purpose: with world gravity -9.81 a scale of 2 gives -19.62, and a
        // scale of -2 gives +19.62, a hero falling upwards.
        const float g = rt ? rt->Settings().gravity.y : -9.81f;
        v.gravity = g * body->GravityScale();
    }
    // The timers are read only while their flags are set, so a leftover value does not pass for
    // protection.
    if (pm->isPlayerEnergy) v.energyLeft = Left(pm->timeEffectEnergy);
    if (pm->isPlayerUndying) v.undyingLeft = Left(pm->timePlayerUndyingCurrent);
    if (GameLevelManager* level = GameLevelManager::instance.Get()) v.lives = level->lifeCurrent;
    switch (v.kind) {
        case CharacterHero::HeroRed:
            // The flyer's present speed is taken from its body, unlike the runners, which report
            // their own. jumpSpeed stays 0 here and for green.
            if (auto* red = o->GetComponent<HeroRedManager>()) {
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
                v.jumpReady = green->IsButtonJump();
            }
            break;
        case CharacterHero::Null:
            break;
    }
    return v;
}

// Dropping the sightings and setting the step time to -1 keeps the next look from measuring a
// speed across the jump to another place. The last-look copies may stay, because version 0 makes
// Seen ignore them. The hero and runner views also stay until the next Look.
void LevelSight::Forget() {
    version_ = 0;
    lastSeen_.clear();
    lastStep_ = -1;
    things_.clear();
    solids_.clear();
    goods_.clear();
    kinds_.clear();
    kindsRead_ = false;
}

// One try_emplace both finds and inserts: an entry that is not fresh is returned as it is, so
// absent components are remembered too. The reference survives later insertions into the map but
// not kinds_.clear(), which Look does before its loop and not inside it.
const LevelSight::Kinds& LevelSight::KindsOf(eng::Object* o) {
    auto [at, fresh] = kinds_.try_emplace(o->Id());
    Kinds& k = at->second;
    if (!fresh) return k;
    k.coin = o->GetComponent<ItemsCoin>();
    k.bullet = o->GetComponent<ItemsBullet>();
    k.energy = o->GetComponent<ItemEnergy>() != nullptr;
    k.halo = o->GetComponent<ItemsHaloUndying>();
    k.magnet = o->GetComponent<ItemsMagnet>();
    k.confine = o->GetComponent<ItemsConfineInCage>() != nullptr;
    k.cute = o->GetComponent<EnemyCute>();
    k.undergo = o->GetComponent<IUndergoPlayerAttack>() != nullptr;
    k.spring = o->GetComponent<TrapSpring>() != nullptr;
    k.enemy = o->GetComponent<EnemyManager>();
    k.trap = o->GetComponent<TrapManager>();
    k.rotation = o->GetComponent<TrapRotation>() != nullptr;
    k.boss = o->GetComponent<BossManager>();
    k.bossBullet = o->GetComponent<BulletOfBossManager>() != nullptr;
    k.cage = o->GetComponent<ItemsCage>() != nullptr;
    k.hover = o->GetComponent<EnemyHover>() != nullptr;
    k.killZone = IsKillZone(o);
    k.body = o->GetComponent<eng::Rigidbody>();
    return k;
}

// Takes the first kind that matches. On false, good is left untouched and Look goes on to test the
// object as a thing.
bool LevelSight::ReadGood(const Kinds& k, const eng::Collider* c, eng::Object* o,
                          Good& good) const {
    // Stays 0 for a pickup that would do nothing now, such as bullets for another hero or a magnet
    // while one is working, and the check at the end rejects it.
    float worth = 0;
    if (ItemsCoin* coin = k.coin) {
        worth = static_cast<float>(coin->NumberCoin());
    } else if (ItemsBullet* bullet = k.bullet) {
        // Only the hero it is meant for takes it.
        if (bullet->BulletHero() == hero_.kind) worth = kBulletWorth;
    } else if (k.energy) {
        worth = kPowerWorth;
    } else if (ItemsHaloUndying* halo = k.halo) {
        if (!halo->IsEffect()) worth = kPowerWorth;
    } else if (ItemsMagnet* magnet = k.magnet) {
        if (!magnet->IsMagnet()) worth = kPowerWorth;
    } else if (k.confine) {
        // With two lives it is worth 30, with three nothing.
        if (hero_.lives < 3) worth = kLifeWorth;
    } else if (EnemyCute* cute = k.cute) {
        if (cute->IsOnceAction()) worth = static_cast<float>(cute->Point());
    }
    if (worth <= 0) return false;
    good.object = o;
    good.box = c->Bounds();
    good.worth = worth;
    return true;
}

// Depends on hero_ from this same look. Box, object and pull are left to Look; defaults not
// overwritten here mean harmful, not shootable, and worth nothing.
void LevelSight::ReadThing(const Kinds& k, eng::Object* o, Thing& t) const {
    t.stopsBullets = k.undergo;
    // Touching the harmless creature pays and shooting it costs; the spring only throws.
    if (k.cute || k.spring) {
        t.harmful = false;
        return;
    }
    // The protection lets nothing on these layers reach the hero.
    const int layer = o->Layer();
    // A kill zone on another layer, or an enemy bullet on its own layer, keeps safeUntil at 0 and
    // so hurts at once, even under protection.
    if (layer == LayerManager::iLayerEnemy || layer == LayerManager::iLayerBoss ||
        layer == LayerManager::iLayerTrap)
        t.safeUntil = hero_.undyingLeft;
    if (EnemyManager* enemy = k.enemy) {
        // An enemy without hit points is no target, yet it stays harmful to touch.
        t.shootable = enemy->HpEnemy() > 0;
        t.shots = ShotsFor(enemy->HpEnemy());
        t.worth = static_cast<float>(enemy->Point());
    } else if (TrapManager* trap = k.trap) {
        // The spinning trap shrugs bullets off, but an energised body stops its harm.
        t.shootable = !k.rotation && trap->HpTrap() > 0;
        t.shots = ShotsFor(trap->HpTrap());
        // The longer of the two protections counts: 1.9 s of protection and 4.9 s of energy give
        // 4.9 against a trap of 100 hit points or fewer, but 1.9 against one of 150.
        if (trap->HpTrap() <= kEnergyDamage) t.safeUntil = std::max(t.safeUntil, hero_.energyLeft);
    } else if (BossManager* boss = k.boss) {
        t.shootable = boss->HpBoss() > 0;
        t.shots = ShotsFor(boss->HpBoss());
        t.worth = kBossWorth;
        t.shooter = true;
        t.boss = true;
    } else if (k.bossBullet) {
        // A boss bullet eats the hero's bullets: never worth one.
        t.shootable = false;
    } else if (k.cage) {
        // Shot open, it frees a life; it harms nobody.
        t.harmful = false;
        // With three lives the cage is not worth a bullet, though its worth is still filled in.
        t.shootable = hero_.lives < 3;
        t.worth = kLifeWorth;
    }
}

// The order matters: hero, runners, colliders, sorting, velocities, then Seen. The old lists are
// emptied before the early return, so a missing hero cannot leave stale ones behind.
void LevelSight::Look() {
    hero_ = ReadHero();
    // Cleared first, so a runner that cannot be found reads as zeros and not as it was in the last
    // look.
    blue_ = green_ = {};
    const eng::Runtime* rt = eng::Runtime::Current();
    const float g = rt ? rt->Settings().gravity.y : -9.81f;
    if (PlayerManager* pm = PlayerManager::instance.Get()) {
        // The absolute value drops a reversed scale, so the views show a runner taking over with
        // gravity pointing the way the world's does.
        auto gravityOf = [g](const eng::Behaviour* hero) {
            const eng::Rigidbody* body =
                hero ? hero->GetObject()->GetComponent<eng::Rigidbody>() : nullptr;
            return body ? g * std::fabs(body->GravityScale()) : g;
        };
        if (HeroBlueManager* blue = pm->Hero<HeroBlueManager>()) {
            blue_.runTarget = blue->SpeedMoveLandCurrent();
            blue_.jumpSpeed = blue->ForceJumpCurrent();
            blue_.gravity = gravityOf(blue);
        }
        if (HeroGreenManager* green = pm->Hero<HeroGreenManager>()) {
            green_.runTarget = green->SpeedMoveLandCurrent();
            green_.gravity = gravityOf(green);
        }
    }
    solids_.clear();
    things_.clear();
    goods_.clear();
    // Seen still runs here, so the hero's disappearance renews the version.
    if (!hero_.present) {
        Seen();
        return;
    }
    // The cached pointers are raw and hold only for one structure of the world, so the whole cache
    // goes as soon as the structure version moves.
    if (!kindsRead_ || kindsVersion_ != eng::Object::StructureVersion()) {
        kinds_.clear();
        kindsVersion_ = eng::Object::StructureVersion();
        kindsRead_ = true;
    }
    const eng::Vec2 p = hero_.position;
    // Lopsided because the heroes travel to the right: a hero at (10, 0) sees x from 8 to 24 and y
    // from -12 to 12.
    const eng::Rect window{p.x - kBehind, p.y - kBelow, kBehind + kAhead, kBelow + kAbove};
    const int solidMask = LayerManager::iLayerMaskFloor | LayerManager::iLayerMaskWall;
    const int dangerMask = LayerManager::iLayerMaskEnemy | LayerManager::iLayerMaskBoss |
                           LayerManager::iLayerMaskTrap | EnemyBulletMask();
    for (eng::Collider* c :
         eng::Physics::OverlapBoxAll(CentreOf(window), {window.width, window.height}, 0)) {
        eng::Object* o = c->GetObject();
        const Kinds& k = KindsOf(o);
        const int bit = MaskOf(o->Layer());
        // Triggers on the floor and wall layers are no ground, and apart from a cage they are
        // skipped altogether.
        if (bit & solidMask) {
            if (!c->IsTrigger())
                solids_.push_back({c->Bounds(), o->Layer() == LayerManager::iLayerFloor});
            // A cage stands in the way as a wall and is shot open as a thing.
            if (!k.cage) continue;
        }
        Good good;
        // An object with several triggers is listed once, with the box of the first one reported.
        // A good on a danger layer goes on to become a thing as well, so that shots at it and
        // bullets bursting on it can be judged.
        if (c->IsTrigger() && ReadGood(k, c, o, good)) {
            auto same = std::find_if(goods_.begin(), goods_.end(),
                                     [o](const Good& g) { return g.object.Get() == o; });
            if (same == goods_.end()) goods_.push_back(good);
            if (!(bit & dangerMask)) continue;
        }
        // Kill zones may sit on any layer; everything else off the danger layers is scenery,
        // pickups or the hero itself.
        if (!(bit & dangerMask) && !k.killZone && !k.cage) continue;
        auto same = std::find_if(things_.begin(), things_.end(),
                                 [o](const Thing& t) { return t.object.Get() == o; });
        // An object with several colliders stays one thing whose box covers them; ReadThing has
        // already run for it. A line of fire has no object and so cannot match here.
        if (same != things_.end()) {
            same->box = Union(same->box, c->Bounds());
            continue;
        }
        Thing t;
        t.object = o;
        t.box = c->Bounds();
        ReadThing(k, o, t);
        // A thrown bullet falls as it flies.
        if (c->IsTrigger())
            if (eng::Rigidbody* body = k.body; body && body->Type() == eng::BodyType::Dynamic)
                t.gravity = g * body->GravityScale();
        // A hovering shooter sends its bullets along its line: the line is no place to be.
        if (k.hover) {
            t.shooter = true;
            // A separate thing without an object, so it is not followed and its velocity stays 0.
            // It keeps the default harm but takes over the shooter's safeUntil, and is no target.
            Thing fire;
            const float line = t.box.y + t.box.height * 0.5f;
            // The band ends at the shooter's left edge: a box at x = 20, y = 3 and 1 high has its
            // line at 3.5, so the band covers x 8 to 20 and y 3.2 to 3.8.
            fire.box = {t.box.x - kFireReach, line - kFireHalf, kFireReach, 2 * kFireHalf};
            fire.safeUntil = t.safeUntil;
            things_.push_back(fire);
        }
        things_.push_back(t);
    }
    // A fixed order, whatever order the world reports them in.
    auto byPlace = [](const eng::Rect& a, const eng::Rect& b) {
        // Left edge first, then bottom edge.
        return a.x != b.x ? a.x < b.x : a.y < b.y;
    };
    std::sort(solids_.begin(), solids_.end(),
              [&](const Solid& a, const Solid& b) { return byPlace(a.box, b.box); });
    std::sort(things_.begin(), things_.end(),
              [&](const Thing& a, const Thing& b) { return byPlace(a.box, b.box); });
    std::sort(goods_.begin(), goods_.end(),
              [&](const Good& a, const Good& b) { return byPlace(a.box, b.box); });
    // Things move in physics steps, and a frame may hold none: velocities are measured over
    // the steps between two looks, and kept through looks with no step between them.
    const double step = eng::Time::fixedTime;
    // Subtracted as doubles and narrowed afterwards, so a small step keeps its precision late in a
    // long game.
    const float dt = static_cast<float>(step - lastStep_);
    // False on the first look after Forget, when no step has passed, and when the clock has gone
    // back; the division by dt below is then not reached.
    const bool stepped = lastStep_ >= 0 && dt > 0;
    // Filled afresh and swapped in below, which reuses both buffers. A thing missing from this
    // look is dropped, so if it comes back it starts at velocity 0.
    seen_.clear();
    for (Thing& t : things_) {
        if (!t.object) continue;
        const eng::Vec2 at = CentreOf(t.box);
        const uint64_t id = t.object->Id();
        auto last = std::find_if(lastSeen_.begin(), lastSeen_.end(),
                                 [id](const Sighting& s) { return s.id == id; });
        // A centre that went from x = 12 to 11.9 over a step of 0.02 s gives -5 units per second.
        // A thing seen for the first time keeps 0.
        if (last != lastSeen_.end())
            t.velocity = stepped ? (at - last->at) * (1 / dt) : last->velocity;
        // Without a step the old position is kept, so the next measurement starts where the last
        // step left the thing and does not lose movement made between steps.
        seen_.push_back({id, stepped || last == lastSeen_.end() ? at : last->at, t.velocity});
    }
    std::swap(lastSeen_, seen_);
    lastStep_ = step;
    // Comes after the velocities, because they are part of what is compared.
    Seen();
}

// Searches the solids of the last look, so ground outside its window is not found. With tops at 0
// and 3, a range of -1 to 2 gives 0 and -1 to 4 gives 3. On false, top is left as the caller had
// it.
bool LevelSight::FloorTopAt(float x, float yLow, float yHigh, float& top) const {
    bool found = false;
    for (const Solid& s : solids_) {
        // Both ends of the span count, so a point exactly on the seam between two floors is over
        // both.
        if (!s.floor || x < s.box.x || x > s.box.x + s.box.width) continue;
        const float t = s.box.y + s.box.height;
        if (t < yLow || t > yHigh) continue;
        // The first match is taken without comparing, since top may hold anything on entry.
        if (!found || t > top) top = t;
        found = true;
    }
    return found;
}
