#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/AnimatorController.h"
#include "engine/base/Log.h"
#include "engine/base/Object.h"
#include "engine/base/Runtime.h"
#include "engine/data/Fields.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"

namespace eng {

namespace {
// State times are sums of frame times: an event a hair beyond the time reached counts as
// reached, and the next pass starts the same hair later, so each event fires exactly once.
constexpr double kEventSlack = 1e-5;
// A runaway speed on a tiny looping clip could fire events without end in one frame.
constexpr int kMaxLoopsPerAdvance = 1000;
}  // namespace

void Animator::Describe(TypeTable<Animator>& t) {
    t.Field("controller", &Animator::controller)
        .Field("speed", &Animator::speed)
        .Field("updateMode", &Animator::updateMode);
}

// --- lifecycle --------------------------------------------------------------------------------

void Animator::Awake() {
    if (speed < 0) speed = 0;
    Bind();
}

void Animator::OnEnable() {
    if (Runtime* rt = Runtime::Current()) {
        system_ = rt->GetSystem<AnimationSystem>();
        if (system_) system_->Add(this);
    }
    Bind();
    if (controller) Enter(controller->defaultState, 0);
}

void Animator::OnDisable() {
    if (system_) system_->Remove(this);
    system_ = nullptr;
}

// --- controller and parameters ----------------------------------------------------------------

void Animator::Bind() {
    if (bound_ == controller) return;
    bound_ = controller;
    state_ = -1;
    time_ = 0;
    ++entries_;
    settled_ = false;
    values_.clear();
    if (!controller) return;
    for (auto& p : controller->parameters) values_.push_back(p.defaultValue);
}

void Animator::SetController(const AnimatorController* c) {
    controller = c;
    Bind();
    if (controller && ActiveAndEnabled()) Enter(controller->defaultState, 0);
}

int Animator::Parameter(std::string_view name) const {
    if (controller) {
        int i = controller->FindParameter(name);
        if (i >= 0) return i;
    }
    std::string key(name);
    if (std::find(reported_.begin(), reported_.end(), key) == reported_.end()) {
        reported_.push_back(key);
        std::string where = GetObject() ? GetObject()->Path() : std::string("?");
        Log::Warning(controller ? "Animator on \"" + where + "\": no parameter \"" + key +
                                      "\" in " + controller->name
                                : "Animator on \"" + where + "\" has no controller (parameter \"" +
                                      key + "\")");
    }
    return -1;
}

bool Animator::HasParameter(std::string_view name) const {
    return controller && controller->FindParameter(name) >= 0;
}

void Animator::SetBool(std::string_view name, bool value) {
    Bind();
    int i = Parameter(name);
    if (i < 0 || (values_[i] != 0) == value) return;
    values_[i] = value;
    settled_ = false;
}

bool Animator::GetBool(std::string_view name) const {
    if (!controller || bound_ != controller) return false;
    int i = Parameter(name);
    return i >= 0 && values_[i];
}

// --- states -----------------------------------------------------------------------------------

void Animator::Play(std::string_view state, float normalizedTime) {
    Bind();
    int s = controller ? controller->FindState(state) : -1;
    if (s < 0) {
        std::string where = GetObject() ? GetObject()->Path() : std::string("?");
        Log::Warning("Animator on \"" + where + "\": no state \"" + std::string(state) + "\"" +
                     (controller ? " in " + controller->name : std::string(" (no controller)")));
        return;
    }
    Enter(s, std::max(0.0f, normalizedTime) * double(controller->states[s].clip->length));
}

const std::string& Animator::CurrentStateName() const {
    static const std::string none;
    if (!controller || bound_ != controller || state_ < 0) return none;
    return controller->states[state_].name;
}

bool Animator::IsInState(std::string_view state) const {
    return state_ >= 0 && bound_ == controller && CurrentStateName() == state;
}

const AnimationClip* Animator::CurrentClip() const {
    if (!controller || bound_ != controller || state_ < 0) return nullptr;
    return controller->states[state_].clip;
}

float Animator::NormalizedTime() const {
    const AnimationClip* clip = CurrentClip();
    if (!clip || clip->length <= 0) return 0;
    return static_cast<float>(time_ / clip->length);
}

void Animator::Enter(int state, double time) {
    state_ = state;
    time_ = time;
    fresh_ = true;
    ++entries_;
    settled_ = false;
    ShowFrame();
}

void Animator::ShowFrame() {
    ShowFrame(CurrentClip());
}

void Animator::ShowFrame(const AnimationClip* clip) {
    if (!clip || clip->frames.empty() || !GetObject()) return;
    const Sprite* sprite = clip->SpriteAt(time_, frameHint_);
    if (!renderer_) renderer_ = GetObject()->GetComponent<SpriteRenderer>();
    if (SpriteRenderer* r = renderer_.Get()) {
        r->SetSprite(sprite);
        return;
    }
    if (!image_) image_ = GetObject()->GetComponent<Image>();
    if (Image* i = image_.Get()) i->SetSprite(sprite);
}

bool Animator::TakeTransition() {
    // Worked out only for a transition that waits for its exit time: most animators ask every
    // step and take none.
    const auto& all = controller->transitions;
    if (openFor_ != controller || openState_ != state_ || openList_ != all.data() ||
        openCount_ != all.size()) {
        open_.clear();
        for (bool fromAny : {true, false})
            for (const AnimatorTransition& t : all) {
                if (fromAny ? t.from != AnimatorTransition::kAnyState : t.from != state_) continue;
                if (fromAny && t.to == state_ && !t.canTransitionToSelf) continue;
                open_.push_back(&t);
            }
        openFor_ = controller;
        openState_ = state_;
        openList_ = all.data();
        openCount_ = all.size();
        settled_ = false;
    }
    // Nothing a try reads changed since one that found every transition closed for good: the
    // same state and parameters, and none waiting for the state to play on.
    if (settled_) return false;
    double normalized = -1;
    bool waiting = false;
    for (const AnimatorTransition* open : open_) {
        const AnimatorTransition& t = *open;
        if (t.hasExitTime && normalized < 0) normalized = NormalizedTime();
        if (t.hasExitTime && normalized + kEventSlack < t.exitTime) {
            waiting = true;
            continue;
        }
        bool hold = true;
        for (const AnimatorCondition& c : t.conditions)
            hold = hold && (values_[c.parameter] != 0) == c.value;
        if (!hold) continue;
        Enter(t.to, 0);
        return true;
    }
    settled_ = !waiting;
    return false;
}

// --- advancing --------------------------------------------------------------------------------

void Animator::Advance(float dt) {
    if (dt <= 0 || !controller) return;
    // Most advances move on in a state whose transitions are settled, on a clip without
    // events, within the frame shown last: the steps below, in the same order, would do only
    // this.
    if (bound_ == controller && state_ >= 0 && !fresh_ && settled_ && openFor_ == controller &&
        openState_ == state_) {
        const auto& all = controller->transitions;
        const AnimatorState& state = controller->states[state_];
        const AnimationClip* clip = state.clip;
        if (openList_ == all.data() && openCount_ == all.size() && clip && clip->events.empty()) {
            time_ += double(dt) * speed * state.speed;
            SpriteRenderer* r = renderer_.Get();
            if (r && !clip->frames.empty() && GetObject()) {
                r->SetSprite(clip->SpriteAt(time_, frameHint_));
                return;
            }
            ShowFrame(clip);
            return;
        }
    }
    AdvanceFully(dt);
}

void Animator::AdvanceFully(float dt) {
    Bind();
    if (state_ < 0) Enter(controller->defaultState, 0);
    if (fresh_) {
        // Entered by Play or by enabling since the last advance: its events at the entry time
        // fire even if a transition leaves it at once.
        fresh_ = false;
        if (!FireEvents(time_, time_, true)) return;
    }
    // Most advances find the transitions as closed as the last try left them.
    const auto& all = controller->transitions;
    if (!settled_ || openFor_ != controller || openState_ != state_ || openList_ != all.data() ||
        openCount_ != all.size())
        TakeTransition();
    const AnimatorState& state = controller->states[state_];
    double from = time_;
    time_ += double(dt) * speed * state.speed;
    bool includeFrom = fresh_;
    fresh_ = false;
    ShowFrame(state.clip);
    if (state.clip && !state.clip->events.empty()) FireEvents(from, time_, includeFrom);
}

bool Animator::FireEvents(double from, double to, bool includeFrom) {
    const AnimationClip* clip = CurrentClip();
    if (!clip || clip->events.empty() || clip->length <= 0) return true;
    // An event at u fires when lo < u <= hi; successive passes tile the time line.
    const double length = clip->length;
    const double lo = includeFrom ? from - kEventSlack : from + kEventSlack;
    const double hi = to + kEventSlack;
    long long firstLoop = 0, lastLoop = 0;
    if (clip->loop) {
        // Occurrences are loop x length + event time; none before loop floor(lo / length) is
        // above lo.
        firstLoop = std::max(0LL, static_cast<long long>(std::floor(lo / length)));
        lastLoop = static_cast<long long>(std::floor(hi / length));
        firstLoop = std::max(firstLoop, lastLoop - kMaxLoopsPerAdvance);
    }
    // What the events may change under our feet: the object, this animator, its state.
    Ref<Animator> self(this);
    const uint64_t entry = entries_;
    const AnimatorController* ctrl = controller;
    for (long long loop = firstLoop; loop <= lastLoop; ++loop) {
        for (const ClipEvent& e : clip->events) {
            double at = loop * length + e.time;
            if (at <= lo) continue;
            if (at > hi) break;
            if (system_) {
                system_->Dispatch(*this, *clip, e);
            } else if (!GetObject()->SendMessage(e.operation, e.arg)) {
                Log::Warning("animation event \"" + e.operation + "\" of " + clip->name +
                             " has no receiver on \"" + GetObject()->Path() + "\"");
            }
            if (!self || !ActiveAndEnabled() || entries_ != entry || controller != ctrl)
                return false;
        }
    }
    return true;
}

}  // namespace eng
