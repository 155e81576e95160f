#pragma once
// The built-in player's decisions during play, frame by frame, from what it sees (LevelSight):
//   - the red flyer flaps when, followed a moment ahead, a flap now fares better than none and
//     than a later one: it meets less trouble (sinking below the far side of a gap, running
//     into a wall, touching something harmful) or, with no trouble either way, takes more on
//     its way (goods it touches, enemies its line of fire crosses);
//   - the blue runner jumps and the green runner switches its gravity at the last moment that
//     still clears what lies ahead, found by trying the leap in a model of its run (RunModel),
//     and leaps for goods within reach when the leap is safe;
//   - a runner that no leap can take past what lies ahead hands over to the red flyer, and a
//     flyer whose flap does not come back (it died in the middle of one) hands over to the
//     blue runner, which hands back when it has to: switching in again readies the flap;
//   - an enemy worth points that the active hero's line of fire cannot reach (a walker under
//     the flyer, a flier over a runner), or that it has no bullets for, makes it hand over to
//     a hero that can shoot it, where the ground allows;
//   - the flyer out of bullets with a boss in sight wants bullets from the shop;
//   - any hero shoots at what it can damage in its line of fire while its stock allows: at
//     enemies and bosses, at traps in its way, at a cage while a life is missing; it does not
//     fire more bullets at a thing than the thing takes while they are still on their way, nor
//     through a boss bullet, which eats them. It counts on what it shoots at being gone by the
//     time it gets there.
// It decides only; the player presses the buttons.
#include <array>
#include <cstdint>
#include <unordered_map>

#include "game/core/EnumManager.h"
#include "players/FlyModel.h"
#include "players/RunModel.h"

class LevelSight;
struct HeroView;
struct Thing;

struct PilotChoice {
    bool jump = false;
    bool attack = false;
    /// The hero to switch to; Null for none.
    CharacterHero hero = CharacterHero::Null;
    /// A hero to buy bullets for in the shop (the flyer, out of bullets with a boss in sight,
    /// which only bullets stop); Null for none.
    CharacterHero restock = CharacterHero::Null;
};

/// Bullet stocks by hero (indexed by the CharacterHero value; Null's entry is unused).
using Stocks = std::array<int, 4>;

class HeroPilot {
public:
    /// Frames from a tap's decision to the hero acting on it: the touch goes down in one
    /// frame (jump and attack act on touch down), and the physics feels it from the next.
    static constexpr int kTapFrames = 1;
    /// How far ahead, in seconds of running, a runner looks for trouble.
    static constexpr float kRunLook = 1.3f;
    /// How long the flyer waits for a flap that does not come back before it hands over.
    static constexpr float kFlapStuck = 1;
    /// A bullet leaves a moment into the attack animation and flies at least this fast.
    static constexpr float kShotDelay = 0.1f;
    static constexpr float kBulletSpeed = 10;
    /// How far off its line a bullet (a quarter unit high) surely still hits.
    static constexpr float kLineSlack = 0.08f;
    /// How far its bullets are worth firing, world units ahead of the hero.
    static constexpr float kShotRange = 12;
    /// The least time between two shots, seconds of game time: a press while the last attack
    /// animation (0.3 s) still plays is lost.
    static constexpr float kShotInterval = 0.4f;
    /// A hero handed over to is kept at least this long (seconds) unless trouble forces a
    /// change: a person does not flick between heroes.
    static constexpr float kHeroKeep = 1.5f;
    /// Seconds between two wishes for the shop.
    static constexpr float kRestockEvery = 5;

    /// What to press now; stocks are the heroes' bullet stocks, frameTime the game time a
    /// frame takes, now the game time.
    PilotChoice Decide(const LevelSight& sight, const Stocks& stocks, float frameTime, double now);
    /// Forgets what it remembered of the level (a new level).
    void Reset();

private:
    /// Flap now (true) or not; sets stuck when a flap is needed but has not come back.
    bool ShouldFlap(const LevelSight& sight, float frameTime, double now, bool& stuck);
    /// What the flyer's model needs to know beyond the sight: its flap, its ground, its
    /// bullets and those on their way.
    FlyState Flight(const LevelSight& sight, double now) const;
    /// The height of the line of the next enemy above the flyer that it climbs to shoot ; NaN for
    /// none.
    float AimLine(const LevelSight& sight, double now) const;
    /// Leap now (true), wait (false); sets incapable when no leap clears what lies ahead.
    bool ShouldLeap(const LevelSight& sight, float frameTime, bool& incapable) const;
    bool Shoot(const LevelSight& sight, float frameTime, double now);
    /// A runner taking over at the floor whose top is floorTop would find that floor all the
    /// way to toX and nothing harmful it cannot shoot on the way (target aside).
    bool RunnerWayClear(const LevelSight& sight, float floorTop, float toX,
                        const Thing* target) const;
    /// The runner that, taking over now, meets no trouble; Null for none.
    CharacterHero RunnerEscape(const LevelSight& sight) const;
    /// The blue runner's jump would line it up with an enemy ahead worth a bullet.
    bool JumpForShot(const LevelSight& sight) const;
    /// A hero to hand over to for an enemy ahead that the active hero cannot shoot; Null for
    /// none.
    CharacterHero HeroForTargets(const LevelSight& sight) const;
    /// A thing the hero is about to shoot: harmless by the time the hero gets there.
    bool WillBeShot(const Thing& thing, const HeroView& hero) const;
    /// Bullets fired at the thing that are still on their way.
    int ShotsOnTheWay(const Thing& thing, double now) const;
    /// Keeps the flyer's flap speed as it turns out (the first flaps after a tap).
    void LearnFlap(const HeroView& hero, double now);

    struct Aim {
        int shots = 0;
        double until = -1e9;  ///< when the last of them should have met it
    };

    Stocks stocks_{};
    double now_ = 0;
    float frameTime_ = 0;
    int bullets_ = 0;  ///< the active hero's stock
    double lastShot_ = -1e9;
    std::unordered_map<uint64_t, Aim> aims_;  ///< by object id: bullets fired at it lately
    double lastSwitch_ = -1e9;
    double lastRestock_ = -1e9;
    bool calm_ = true;             ///< the flyer meets no trouble without a flap
    bool harmEverywhere_ = false;  ///< every choice of the flyer touches something harmful
    bool hasGround_ = false;
    float groundTop_ = 0;     ///< the top of the floor the flyer last flew over
    float flapSpeed_ = 3;     ///< what a flap gives, until seen
    float flapSeen_ = 0;      ///< the highest rise seen since the last flap
    double lastFlap_ = -1e9;  ///< when the last flap was decided
    float flapWait_ = 0;      ///< how long a needed flap has not been ready
    // The models, kept from frame to frame for the room their lists have grown.
    FlyModel flyModel_;
    mutable RunModel runModel_;
};
