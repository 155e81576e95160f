#pragma once
// How the red flyer moves, so the player can try a flap in its head before it makes one. The
// model steps the flyer's box through the level as seen with the game's fixed physics step: its
// speed ramps up to its target, a floor within its probe's reach holds it up (its hover),
// elsewhere it sinks, a ceiling within reach stops its rise, and a flap sets its rise outright.
// On the way it shoots what it can damage whenever its line crosses it, and it takes the goods
// it touches. A try is scored: trouble (time too low over a gap or against the side of a solid,
// the sooner the more, and far more for touching something harmful) less a share of what it
// takes, plus how far it stays off a line it climbs for.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/base/Math.h"

class LevelSight;
struct Good;
struct Solid;

/// What the player knows of the flyer beyond what it sees.
struct FlyState {
    float flapSpeed = 3;     ///< the rise a flap gives
    bool hasGround = false;  ///< it has flown over a floor in this level
    float groundTop = 0;     ///< the top of the floor it last flew over
    int bullets = 0;         ///< its stock
    float nextShot = 0;      ///< seconds until it can shoot again
    /// Seconds until each thing seen (in the sight's order) is ended by bullets already on
    /// their way; missing or huge for none.
    std::vector<float> goneAt;
};

class FlyModel {
public:
    /// How far ahead it is followed, seconds.
    static constexpr float kLook = 1.2f;
    static constexpr float kStep = 0.02f;
    /// Its floor probe reaches this far below its centre (and its ceiling probe as far above).
    static constexpr float kProbe = 1.0f;
    /// The flap's push comes a little into the jump animation.
    static constexpr float kFlapDelay = 0.08f;
    /// Its jump and attack animations each take this long, and neither starts while the other
    /// plays: a shot holds up a flap, and a flap a shot.
    static constexpr float kClip = 0.3f;
    /// Touching something harmful outweighs any time spent too low.
    static constexpr float kHarmTrouble = 100;

    FlyModel() = default;
    /// Picks out once what the flyer can meet within kLook, whichever try is scored.
    FlyModel(const LevelSight& sight, FlyState state) { Reset(sight, std::move(state)); }
    /// The same for another look, keeping the room its lists have grown.
    void Reset(const LevelSight& sight, FlyState state);

    /// Follows the flyer for kLook, flapping at flapAt (seconds from now; never when negative);
    /// aim is the height of a line worth coming near (NaN for none). Lower is better; trouble
    /// gets the trouble alone.
    float Score(float flapAt, float aim, float& trouble) const;

private:
    // One step of the look as every try meets it: its horizontal course does not hang on the
    // flap, so what lies across its way at each step is picked out once for all tries.
    struct Near {
        std::size_t thing;  // index into the sight's things
        eng::Rect at;       // where it is then
        float ahead;        // how far ahead of the flyer's front
        bool hurts;         // harmful then, and across the flyer's span (touched if in line)
        bool inRange;       // shootable and ahead within range
    };
    struct Step {
        float t;
        float x;                                 // the centre at the step
        float next;                              // the centre after it
        std::size_t solidsBegin, solidsEnd;      // solids_ across the body's span (by index)
        std::size_t floorsBegin, floorsEnd;      // floors holding next (inclusive edges)
        std::size_t ceilingsBegin, ceilingsEnd;  // floors strictly across next
        std::size_t nearBegin, nearEnd;
        std::size_t goodsBegin, goodsEnd;  // goods across the body's span
    };
    void Plan();
    /// Scores a try afresh.
    float Try(float flapAt, float aim, float& trouble) const;

    const LevelSight* sight_ = nullptr;
    FlyState state_;
    // The solids, things and goods of the sight within reach of any try (a conservative span
    // around the flyer's path), in the sight's order; what lies outside it cannot change a
    // score. margin_ is per reachable solid, things_ holds indices into the sight's things.
    std::vector<const Solid*> solids_;
    std::vector<float> margin_;
    std::vector<std::size_t> things_;
    std::vector<const Good*> goods_;
    // The steps, and the lists they index.
    std::vector<Step> steps_;
    std::vector<std::size_t> stepSolids_;
    std::vector<const Solid*> stepFloors_, stepCeilings_;
    std::vector<Near> near_;
    std::vector<std::size_t> stepGoods_;
    // The tries scored for this sight's version and state, kept into the next look while it
    // sees the same (a frame with no physics step in it).
    struct Answer {
        float flapAt, aim, score, trouble;
    };
    mutable std::vector<Answer> answers_;
    mutable std::size_t keptAnswers_ = 0;  // answers_[0, keptAnswers_) came from the last look
    uint64_t version_ = 0;                 // of the sight the model was set up for
    // A try's own record of what it ended and took.
    mutable std::vector<float> goneAt_;
    mutable std::vector<char> taken_;
};
