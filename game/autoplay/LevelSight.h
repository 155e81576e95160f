#pragma once
// What the built-in player sees of a level, as a person sees the screen: where the active hero
// is and how it moves, the solid ground, walls and ceilings around it, and the things in its way
// (enemies, traps, hazards, enemy bullets) with where they are heading. It only reads: public
// positions and readings of the heroes, and physics queries with the game's layer masks.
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
class Object;
}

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
    eng::Vec2 velocity;      ///< from its last two sightings
    bool harmful = true;     ///< touching it costs a life
    bool shootable = false;  ///< a bullet damages it, and damaging it is worth a bullet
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
    const std::vector<Solid>& Solids() const { return solids_; }
    const std::vector<Thing>& Things() const { return things_; }

    /// The top of the highest floor-layer solid whose span holds x and whose top lies within
    /// [yLow, yHigh]; false when none.
    bool FloorTopAt(float x, float yLow, float yHigh, float& top) const;

    /// Builds the view of a hero from its object (public for tests of the pilot).
    static HeroView ReadHero();

private:
    HeroView hero_;
    std::vector<Solid> solids_;
    std::vector<Thing> things_;
    struct Sighting {
        eng::Vec2 at;
        eng::Vec2 velocity;
    };
    std::unordered_map<uint64_t, Sighting> lastSeen_;  // object id -> where and how it moved
    double lastStep_ = -1;                             // the physics step time of the last look
};
