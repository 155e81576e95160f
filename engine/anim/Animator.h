#pragma once
// Runs an AnimatorController on its object: holds the parameter values and the current state,
// shows the current frame through the object's SpriteRenderer (or, on an interface object, its
// Image) and, advanced by the AnimationSystem, takes transitions and fires clip events.
//
// Each advance: (1) at most one transition, tried from any state first, then from the current
// state, in the controller's order; (2) the state's time moves on by dt x speed x the state's
// speed; (3) every clip event passed on the way is sent, in time order, once per pass (a
// looping clip fires its events again on every loop; the events at the time a state is
// entered fire on the first advance in it, also when a transition leaves it at once). A halted
// clock (dt 0: time scale 0 for game-time animators) changes nothing. Enabling the animator
// (re)starts it in the default state; parameters keep their values.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/base/Component.h"
#include "engine/base/Ref.h"

namespace eng {

struct AnimatorTransition;

class AnimationClip;
class AnimationSystem;
class AnimatorController;
class Image;
class SpriteRenderer;
template <class T>
class TypeTable;
template <class E>
struct EnumNames;

enum class AnimatorUpdateMode {
    GameTime,      ///< the frame's game time: follows the time scale, halts at 0
    UnscaledTime,  ///< real time, for interface animations that play while the game is paused
};

template <>
struct EnumNames<AnimatorUpdateMode> {
    static constexpr std::array<std::pair<const char*, AnimatorUpdateMode>, 2> values{{
        {"GameTime", AnimatorUpdateMode::GameTime},
        {"UnscaledTime", AnimatorUpdateMode::UnscaledTime},
    }};
};

class Animator : public Component {
public:
    static void Describe(TypeTable<Animator>& t);

    const AnimatorController* Controller() const { return controller; }
    /// Replaces the controller: parameters take its defaults and its default state starts.
    void SetController(const AnimatorController* c);

    bool HasParameter(std::string_view name) const;
    /// Unknown names change nothing and are reported once per name.
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;

    /// Starts a state now at a normalised time (0: its beginning), even the current one.
    /// An unknown state is reported and changes nothing.
    void Play(std::string_view state, float normalizedTime = 0);
    /// Empty without a controller.
    const std::string& CurrentStateName() const;
    bool IsInState(std::string_view state) const;
    /// Time in the current state over its clip's length: 1 after one pass, growing on (also
    /// past a non-looping clip's end, which holds its last frame).
    float NormalizedTime() const;
    const AnimationClip* CurrentClip() const;

    /// Multiplies every state's speed; 0 or more.
    float Speed() const { return speed; }
    void SetSpeed(float s) { speed = s < 0 ? 0 : s; }
    AnimatorUpdateMode UpdateMode() const { return updateMode; }
    void SetUpdateMode(AnimatorUpdateMode mode) { updateMode = mode; }

    /// Moves the animator on by dt seconds of its clock. The AnimationSystem calls this in
    /// Phase::Animate; events may deactivate or remove the object while it runs.
    void Advance(float dt);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AnimationSystem;

    void Bind();
    /// Advance's every step, apart from its common case (kept lean).
    [[gnu::noinline]] void AdvanceFully(float dt);
    void Enter(int state, double time);
    bool TakeTransition();
    /// False when an event changed the state or stopped the animator: nothing more this pass.
    bool FireEvents(double from, double to, bool includeFrom);
    void ShowFrame();
    void ShowFrame(const AnimationClip* clip);
    int Parameter(std::string_view name) const;

    const AnimatorController* controller = nullptr;
    float speed = 1;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::GameTime;

    const AnimatorController* bound_ = nullptr;  // the controller values_ belong to
    std::vector<char> values_;
    int state_ = -1;
    double time_ = 0;       // clip seconds since the state was entered
    bool fresh_ = false;    // the next advance includes the events at the entry time
    uint64_t entries_ = 0;  // counts state entries, so an event that changes state is noticed
    FrameHint frameHint_;   // the frame shown last and how long it holds
    Ref<SpriteRenderer> renderer_;
    Ref<Image> image_;
    AnimationSystem* system_ = nullptr;
    int systemSlot_ = -1;
    mutable std::vector<std::string> reported_;  // unknown names already reported
    // The transitions the current state may take, in priority order (from any state first,
    // then its own), worked out when the state or the controller's list changes.
    std::vector<const AnimatorTransition*> open_;
    const AnimatorController* openFor_ = nullptr;
    const AnimatorTransition* openList_ = nullptr;
    size_t openCount_ = 0;
    int openState_ = -1;
    bool settled_ = false;  // the last try found no transition that could open without a change
};

}  // namespace eng
