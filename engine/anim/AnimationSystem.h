#pragma once
// Advances every enabled Animator once per frame in Phase::Animate, after routines: game-time
// animators by the frame's game time, unscaled ones by its real time. Animators join when they
// are enabled and leave when they are disabled; one enabled during the pass starts moving on the
// next frame.
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Subsystem.h"

namespace eng {

class Animator;
class AnimationClip;
struct ClipEvent;

class AnimationSystem : public Subsystem {
public:
    void Run(Phase phase, float dt) override;
    /// Enabled animators.
    size_t AnimatorCount() const;

private:
    friend class Animator;
    void Add(Animator* a);
    void Remove(Animator* a);
    /// Sends a clip event to the animator's object; an event that no behaviour receives is
    /// reported once per clip and operation.
    void Dispatch(Animator& a, const AnimationClip& clip, const ClipEvent& e);

    std::vector<Animator*> animators_;  // nullptr where one left during a pass
    bool running_ = false;
    bool holes_ = false;
    std::set<std::pair<const AnimationClip*, std::string>> unreceived_;
};

}  // namespace eng
