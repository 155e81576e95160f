/*
 * Advances the registered animators in the Animate phase and delivers their clip events as
 * messages. Each animator stores its own index in the list, so it can be removed without a search.
 * A removal during the pass leaves a null in its place, which keeps the loop's indexes valid, and
 * the list is closed up once the pass ends.
 */
#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/base/Log.h"
#include "engine/base/Object.h"
#include "engine/base/Runtime.h"
#include "engine/base/Time.h"

namespace eng {

void AnimationSystem::Run(Phase phase, float dt) {
    if (phase != Phase::Animate) return;
    // Real time is bounded like game time, so a stall does not fire a flood of loops.
    float unscaled = Time::unscaledDeltaTime;
    if (Runtime* rt = Runtime::Current())
        unscaled = std::min(unscaled, rt->Settings().maxFrameStep);
    running_ = true;
    const size_t n = animators_.size();  // ones enabled during the pass wait for the next frame
    // Indexing still works if Advance leads to an Add that reallocates the list; an iterator would
    // not.
    for (size_t i = 0; i < n; ++i) {
        Animator* a = animators_[i];
        if (!a) continue;
        a->Advance(a->updateMode == AnimatorUpdateMode::UnscaledTime ? unscaled : dt);
    }
    running_ = false;
    if (holes_) {
        std::erase(animators_, nullptr);
        // Closing up shifts later entries: [A, null, C] becomes [A, C], and C's slot goes from 2
        // to 1.
        for (size_t i = 0; i < animators_.size(); ++i) animators_[i]->systemSlot_ = int(i);
        holes_ = false;
    }
}

size_t AnimationSystem::AnimatorCount() const {
    return animators_.size() - std::count(animators_.begin(), animators_.end(), nullptr);
}

void AnimationSystem::Add(Animator* a) {
    // A second Add changes nothing. The pointer is compared as well, so a slot number alone is not
    // taken as proof of membership.
    if (a->systemSlot_ >= 0 && a->systemSlot_ < int(animators_.size()) &&
        animators_[a->systemSlot_] == a)
        return;
    a->systemSlot_ = static_cast<int>(animators_.size());
    animators_.push_back(a);
}

void AnimationSystem::Remove(Animator* a) {
    int slot = a->systemSlot_;
    a->systemSlot_ = -1;
    if (slot < 0 || slot >= int(animators_.size()) || animators_[slot] != a) return;
    animators_[slot] = nullptr;
    holes_ = true;
    if (!running_) {
        std::erase(animators_, nullptr);
        for (size_t i = 0; i < animators_.size(); ++i) animators_[i]->systemSlot_ = int(i);
        holes_ = false;
    }
}

void AnimationSystem::Dispatch(Animator& a, const AnimationClip& clip, const ClipEvent& e) {
    Object* o = a.GetObject();
    if (o->SendMessage(e.operation, e.arg)) return;
    // The insertion succeeds once per clip and operation, so a looping clip does not repeat the
    // warning, even from another animator.
    if (unreceived_.emplace(&clip, e.operation).second)
        Log::Warning("animation event \"" + e.operation + "\" of " + clip.name +
                     " has no receiver on \"" + o->Path() + "\"");
}

}  // namespace eng
