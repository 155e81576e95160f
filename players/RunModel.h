#pragma once
// How a running hero (blue or green) moves, so the player can try a leap in its head before it
// makes one. The model steps a box through the level as seen (solids and moving things) with the
// game's fixed physics step: the running speed ramps up to its target, gravity pulls, the box
// stops on any solid face it meets from above or below, and a side face it runs into blocks it.
// A leap is the blue hero's jump (an upward speed, only with a floor under its feet) or the
// green hero's gravity switch (only with a floor surface within one unit on the side it is
// pulled to).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/base/Math.h"

class LevelSight;
struct HeroView;
struct Thing;

struct RunBody {
    eng::Vec2 centre;
    eng::Vec2 half{0.35f, 0.45f};  ///< half the box's width and height
    float speed = 0;               ///< running speed now
    float target = 0;              ///< the speed it ramps up (or down) to
    float vy = 0;                  ///< vertical speed
    float gravity = -19.62f;       ///< signed vertical acceleration

    /// A body standing where box is, at rest.
    static RunBody At(const eng::Rect& box);
    /// The hero as it runs now: its box, running speed and target, vertical speed and gravity.
    static RunBody Of(const HeroView& hero);
};

enum class Leap { None, Jump, Flip };

enum class RunOutcome {
    Safe,     ///< nothing went wrong within the horizon
    Fell,     ///< dropped out of the level (no surface to land on)
    Blocked,  ///< ran into a wall
    Hurt,     ///< touched something harmful
    NoLeap,   ///< the leap was not possible at its moment
};

struct RunResult {
    RunOutcome outcome = RunOutcome::Safe;
    float time = 0;  ///< when it went wrong (the horizon when safe)
    float gain = 0;  ///< the worth of the goods touched on the way
    bool Safe() const { return outcome == RunOutcome::Safe; }
};

class RunModel {
public:
    static constexpr float kStep = 0.02f;
    /// The green hero's gravity switch sends it off at this speed.
    static constexpr float kFlipSpeed = 2;
    /// Kept from harmful things, on every side.
    static constexpr float kHarmMargin = 0.12f;
    /// How long a body still in the air at the horizon is followed further.
    static constexpr float kFallWatch = 1.5f;

    RunModel() = default;
    /// ignore: harmful things to leave out (those about to be shot).
    explicit RunModel(const LevelSight& sight, std::function<bool(const Thing&)> ignore = {}) {
        Reset(sight, std::move(ignore));
    }
    /// The same for another look, keeping the room its plan has grown.
    void Reset(const LevelSight& sight, std::function<bool(const Thing&)> ignore = {});

    /// Runs body for horizon seconds, leaping once at leapAt (seconds from now); jumpSpeed is
    /// the blue hero's jump.
    RunResult Run(RunBody body, Leap leap, float leapAt, float jumpSpeed, float horizon) const;

    /// The most the goods can bring a run of body for horizon seconds, however it leaps: the
    /// worth of every good its course along x meets within the horizon.
    double ReachableWorth(const RunBody& body, float horizon) const;

private:
    bool CanLeap(const RunBody& b, Leap leap) const;

    // The course along x does not hang on the leap or the height, so every run of one body
    // meets the same things across its span at each step: picked out once, for the longest
    // run asked so far, and kept while the runs start from the same body.
    struct Step {
        std::size_t solidsBegin, solidsEnd;  // solids across the box before it moves along
        std::size_t blocksBegin, blocksEnd;  // solids across the box after it moves along
        std::size_t hurtsBegin, hurtsEnd;    // harmful things across it then
        std::size_t goodsBegin, goodsEnd;    // goods across it then
        float x;                             // the centre after moving along
    };
    /// A solid's lower and upper face, as its box has them.
    struct Faces {
        float bottom, top;
    };
    /// A good across the course: its index in the sight's goods, and its box's faces.
    struct GoodFaces {
        std::size_t good;
        float bottom, top;
    };
    /// Starts the plan afresh unless it is for a body on the same course.
    void PlanFor(const RunBody& b) const;
    /// Extends the plan to lastStep.
    void PlanTo(int lastStep) const;
    /// Moves b through step st, vertically and then along; says what went wrong
    /// there (Safe for nothing).
    RunOutcome Move(RunBody& b, const Step& st, float startY, bool& standing) const;

    // The run without a leap, kept step by step: a run that leaps goes as it does until the
    // leap, and one that does not is it. It takes goods to any length; a run counts them to
    // its horizon.
    struct Ghost {
        float y, vy;
        float gain;         // the worth taken up to and with this step
        std::size_t taken;  // ghostTaken_[0, taken): the goods taken by then
        bool standing;
    };
    /// Starts the ghost afresh unless it is of the same body.
    void GhostFor(const RunBody& b) const;
    /// Follows the ghost to step (or to where it goes wrong).
    void GhostTo(int step) const;
    mutable bool ghosted_ = false;
    mutable RunBody ghostBody_, ghostAt_;
    mutable bool ghostStanding_ = true;
    mutable float ghostGain_ = 0;
    mutable std::vector<Ghost> ghost_;  // ghost_[i - 1] is the body after step i
    mutable std::vector<std::size_t> ghostTaken_;
    mutable std::vector<char> ghostMarks_;
    mutable int ghostEnd_ = 0;  // the step where it went wrong; 0 while it has not
    mutable RunOutcome ghostOutcome_ = RunOutcome::Safe;
    // The leaps of the ghost's body run so far, by the step they leap after and the last
    // step they go to.
    struct LeapAnswer {
        Leap leap;
        int follow, steps;
        float jumpSpeed;
        bool atHorizon;  // the result's time is the horizon's
        RunResult result;
    };
    mutable std::vector<LeapAnswer> leaps_;

    // The runs answered for this sight's version with the same things left out, kept into
    // the next look while it sees the same (a frame with no physics step in it).
    struct Answer {
        RunBody body;
        Leap leap;
        float leapAt, jumpSpeed, horizon;
        RunResult result;
    };
    const Answer* Answered(const RunBody& b, Leap leap, float leapAt, float jumpSpeed,
                           float horizon) const;
    mutable std::vector<Answer> answers_;
    mutable std::size_t keptAnswers_ = 0;  // answers_[0, keptAnswers_) came from the last look
    mutable std::size_t nextAnswer_ = 0;   // where the next run asked was answered then
    uint64_t version_ = 0;                 // of the sight the model was set up for

    const LevelSight* sight_ = nullptr;
    std::function<bool(const Thing&)> ignore_;
    mutable bool planned_ = false;
    mutable float planX_ = 0, planHalf_ = 0, planSpeed_ = 0, planTarget_ = 0;
    mutable float pathSpeed_ = 0, pathX_ = 0;  // where the plan's last step left the body
    mutable std::vector<Step> steps_;          // steps_[i - 1] is step i
    mutable std::vector<Faces> solids_, blocks_;
    mutable std::vector<GoodFaces> goods_;
    mutable std::vector<Faces> hurts_;   // the harmful things' faces where they are then
    std::vector<char> ignored_, asked_;  // ignore_ by thing, asked at setting up
    std::vector<std::size_t> harmful_;   // the harmful things not ignored
    // The goods a run has taken: those marked with its own number.
    mutable std::vector<unsigned> taken_;
    mutable unsigned run_ = 0;
};
