#pragma once
// What the built-in player sees of a level, as a person sees the screen: where the active hero
// is and how it moves, the solid ground, walls and ceilings around it, the things in its way
// (enemies, bosses, traps, hazards, enemy and boss bullets) with where they are heading, and the
// goods worth touching (coins, pickups, the harmless creature). It only reads: public positions
// and readings of the heroes and of what it sees, and physics queries with the game's layer
// masks.
//
// Things are followed from physics step to physics step by their object, so their velocity is
// known even when they move by their transform rather than by a body.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "game/core/EnumManager.h"

namespace eng {
class Collider;
class Object;
class Rigidbody;
}  // namespace eng
class BossManager;
class EnemyCute;
class EnemyManager;
class ItemEnergy;
class ItemsBullet;
class ItemsConfineInCage;
class ItemsCoin;
class ItemsHaloUndying;
class ItemsMagnet;
class TrapManager;

/// The active hero as the player reads it.
struct HeroView {
    bool present = false;
    CharacterHero kind = CharacterHero::Null;
    eng::Vec2 position;  ///< its object's position
    eng::Rect box;       ///< its body's bounds in the world
    eng::Vec2 velocity;  ///< the body's velocity
    /// Signed vertical acceleration gravity gives the body (negative: it falls down).
    float gravity = 0;
    /// Horizontal speed now and the speed it is heading for (the runners move by their own
    /// speed, not by the body's velocity).
    float runSpeed = 0;
    float runTarget = 0;
    /// Blue: the vertical speed a jump gives.
    float jumpSpeed = 0;
    /// The hero would act on the jump button now: red's flap is ready, blue stands on a floor,
    /// green has touched a floor since it became active.
    bool jumpReady = false;
    /// Seconds of energy and of protection (blinking, halo) still to come; 0 for none.
    float energyLeft = 0;
    float undyingLeft = 0;
    /// Lives left (a life pickup is worth nothing at the most).
    int lives = 0;
};

/// How a runner would move if it took over now (it starts from standstill).
struct RunnerView {
    float runTarget = 0;
    float jumpSpeed = 0;  ///< blue only
    float gravity = 0;
};

/// A solid piece of the level (floor, wall, ceiling): its bounds.
struct Solid {
    eng::Rect box;
    bool floor = false;  ///< on the "Floor" layer (the heroes' own probes see only these)
};

/// Something on the enemy, boss, trap or enemy-bullet layers.
struct Thing {
    eng::Ref<eng::Object> object;
    eng::Rect box;
    eng::Vec2 velocity;   ///< from its last two sightings
    float gravity = 0;    ///< pulls it while it flies (a thrown bullet)
    bool harmful = true;  ///< touching it costs a life
    /// Touching it is harmless until then (seconds from now): the hero's protection, or its
    /// energy against a trap that an energised body breaks.
    float safeUntil = 0;
    bool shootable = false;     ///< a bullet damages it, and damaging it is worth a bullet
    bool stopsBullets = false;  ///< a bullet bursts on it (whatever it does to it)
    bool shooter = false;       ///< it fires along its line (a hovering enemy, a boss)
    bool boss = false;          ///< worn down over many shots, by whichever hero has bullets
    int shots = 1;              ///< bullets it takes to end it
    /// What ending it is worth in points: what it earns, or for a boss and a cage the danger
    /// or the life it ends in; 0 for a trap, shot only when in the way.
    float worth = 0;
    /// Where it will be t seconds from now, as it moves now.
    eng::Rect At(float t) const {
        return {XAt(t), box.y + velocity.y * t + 0.5f * gravity * t * t, box.width, box.height};
    }
    /// At(t).x alone.
    float XAt(float t) const { return box.x + velocity.x * t; }
    bool HurtsAt(float t) const { return harmful && t >= safeUntil; }
};

/// Something worth touching: a coin, a pickup the active hero can take, a freed creature, the
/// harmless creature that pays for a touch.
struct Good {
    eng::Ref<eng::Object> object;
    eng::Rect box;
    float worth = 0;  ///< in points; a coin is worth one
};

class LevelSight {
public:
    /// How far around the hero the player looks, in world units.
    static constexpr float kBehind = 2;
    static constexpr float kAhead = 14;
    static constexpr float kBelow = 12;
    static constexpr float kAbove = 12;

    /// Looks at the level around the active hero. Without an active hero only hero.present is
    /// false.
    void Look();
    /// Forgets the things seen (a new level, or a revival far from the last sighting).
    void Forget();

    const HeroView& Hero() const { return hero_; }
    /// The blue and the green runner as they would take over (read even while parked).
    const RunnerView& Blue() const { return blue_; }
    const RunnerView& Green() const { return green_; }
    const std::vector<Solid>& Solids() const { return solids_; }
    const std::vector<Thing>& Things() const { return things_; }
    const std::vector<Good>& Goods() const { return goods_; }

    /// Names what the looks have seen: it changes whenever a look sees anything at all (the
    /// hero, the runners, a solid, thing or good, to the bit) other than the look before it,
    /// and is never the same for two sights that saw differently. What is worked out from
    /// one look holds for another with the same version.
    uint64_t Version() const { return version_; }

    /// The top of the highest floor-layer solid whose span holds x and whose top lies within
    /// [yLow, yHigh]; false when none.
    bool FloorTopAt(float x, float yLow, float yHigh, float& top) const;

    /// Builds the view of a hero from its object (public for tests of the pilot).
    static HeroView ReadHero();

private:
    /// What an object is made of, as far as the sight cares: the components it asks about.
    /// They change only with the world's structure, so they are read once per object and kept
    /// while Object::StructureVersion() stays the same; what they say is read at every look.
    struct Kinds {
        ItemsCoin* coin = nullptr;
        ItemsBullet* bullet = nullptr;
        bool energy = false;
        ItemsHaloUndying* halo = nullptr;
        ItemsMagnet* magnet = nullptr;
        bool confine = false;
        EnemyCute* cute = nullptr;
        bool undergo = false;
        bool spring = false;
        EnemyManager* enemy = nullptr;
        TrapManager* trap = nullptr;
        bool rotation = false;
        BossManager* boss = nullptr;
        bool bossBullet = false;
        bool cage = false;
        bool hover = false;
        bool killZone = false;
        eng::Rigidbody* body = nullptr;
    };
    const Kinds& KindsOf(eng::Object* o);
    /// Reads a pickup (or the harmless creature) seen through its trigger c; false when it is
    /// worth nothing to the active hero.
    bool ReadGood(const Kinds& k, const eng::Collider* c, eng::Object* o, Good& good) const;
    /// What touching and shooting the thing on o does.
    void ReadThing(const Kinds& k, eng::Object* o, Thing& t) const;

    HeroView hero_;
    RunnerView blue_, green_;
    std::vector<Solid> solids_;
    std::vector<Thing> things_;
    std::vector<Good> goods_;
    struct Sighting {
        uint64_t id;  // the object's
        eng::Vec2 at;
        eng::Vec2 velocity;
    };
    std::vector<Sighting> lastSeen_, seen_;      // where and how the things moved, by object
    double lastStep_ = -1;                       // the physics step time of the last look
    std::unordered_map<uint64_t, Kinds> kinds_;  // by object id
    uint64_t kindsVersion_ = 0;                  // the structure they were read in
    bool kindsRead_ = false;
    // What the last look saw, to tell whether this one saw the same.
    HeroView lastHero_;
    RunnerView lastBlue_, lastGreen_;
    std::vector<Solid> lastSolids_;
    std::vector<Thing> lastThings_;
    std::vector<Good> lastGoods_;
    uint64_t version_ = 0;
    void Seen();
};
