#pragma once
// The built-in player's decisions during play, frame by frame, from what it sees (LevelSight):
//   - the red flyer flaps when, followed a moment ahead without a flap, it would meet trouble
//     (sink below the far side of a gap, run into a wall, touch something harmful) and a flap
//     puts that trouble off;
//   - the blue runner jumps and the green runner switches its gravity at the last moment that
//     still clears what lies ahead, found by trying the leap in a model of its run (RunModel);
//   - a runner that no leap can take past what lies ahead hands over to the red flyer, and a
//     flyer whose flap does not come back (it died in the middle of one) hands over to the
//     blue runner, which hands back when it has to: switching in again readies the flap;
//   - any hero shoots at what it can damage in its line of fire while its stock allows, and
//     counts on what it shoots at being gone by the time it gets there.
// It decides only; the player presses the buttons.
#include "game/core/EnumManager.h"

class LevelSight;
struct HeroView;
struct Thing;

struct PilotChoice {
    bool jump = false;
    bool attack = false;
    /// The hero to switch to; Null for none.
    CharacterHero hero = CharacterHero::Null;
};

class HeroPilot {
public:
    /// Frames from a tap's decision to the hero acting on it: the touch goes down in one
    /// frame, is lifted (the click) in the next, and the physics feels it from the one after.
    static constexpr int kTapFrames = 2;
    /// How far ahead, in seconds of running, a runner looks for trouble.
    static constexpr float kRunLook = 1.3f;
    /// The red flyer's look ahead, seconds.
    static constexpr float kFlyLook = 0.8f;
    /// How long the flyer waits for a flap that does not come back before it hands over.
    static constexpr float kFlapStuck = 1;
    /// How far its bullets are worth firing, world units ahead of the hero.
    static constexpr float kShotRange = 9;
    /// The least time between two shots, seconds of game time.
    static constexpr float kShotInterval = 0.3f;

    /// What to press now; bullets is the active hero's stock, frameTime the game time a frame
    /// takes, now the game time.
    PilotChoice Decide(const LevelSight& sight, int bullets, float frameTime, double now);
    /// Forgets what it remembered of the level (a new level).
    void Reset();

private:
    /// Flap now (true) or not; sets stuck when a flap is needed but has not come back.
    bool ShouldFlap(const LevelSight& sight, float frameTime, double now, bool& stuck);
    /// How much trouble the flyer meets within kFlyLook, flapping at flapAt (never when
    /// negative) and shooting what crosses its line: time spent below the height it must
    /// keep, sooner counting more, and far more for touching something harmful; 0 for none.
    float FlyTrouble(const LevelSight& sight, float flapAt, double now) const;
    /// Leap now (true), wait (false); sets incapable when no leap clears what lies ahead.
    bool ShouldLeap(const LevelSight& sight, float frameTime, bool& incapable) const;
    bool Shoot(const LevelSight& sight, float frameTime, double now);
    /// A thing the hero is about to shoot: harmless by the time the hero gets there.
    bool WillBeShot(const Thing& thing, const HeroView& hero) const;
    /// Keeps the flyer's flap speed as it turns out (the first flaps after a tap).
    void LearnFlap(const HeroView& hero, double now);

    int bullets_ = 0;
    double lastShot_ = -1e9;
    bool hasGround_ = false;
    float groundTop_ = 0;     ///< the top of the floor the flyer last flew over
    float flapSpeed_ = 3;     ///< what a flap gives, until seen
    float flapSeen_ = 0;      ///< the highest rise seen since the last flap
    double lastFlap_ = -1e9;  ///< when the last flap was decided
    float flapWait_ = 0;      ///< how long a needed flap has not been ready
};
