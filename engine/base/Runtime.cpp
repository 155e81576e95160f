#include "engine/base/Runtime.h"

#include <algorithm>

#include "engine/base/Behaviour.h"
#include "engine/base/Input.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"

namespace eng {
namespace {
Runtime* current = nullptr;
}

Runtime::Runtime(ProjectSettings settings) : settings_(std::move(settings)) {
    current = this;
    Time::Reset(settings_.fixedStep);
    Input::Reset();
    active_ = std::make_unique<Scene>("Untitled");
    persistent_ = std::make_unique<Scene>("DontDestroyOnLoad");
}

Runtime::~Runtime() {
    routines_.Clear();
    // Objects go before the subsystems they may still talk to in their destructors.
    for (Scene* s : {active_.get(), persistent_.get()}) {
        while (!s->roots_.empty()) RemoveImmediate(s->roots_.back().get());
    }
    graveyard_.clear();
    componentGraveyard_.clear();
    active_.reset();
    persistent_.reset();
    systems_.clear();
    current = nullptr;
}

Runtime& Runtime::Get() {
    return *current;
}
Runtime* Runtime::Current() {
    return current;
}

// --- objects ----------------------------------------------------------------------------------

Object* Runtime::CreateObject(std::string name, Object* parent) {
    std::unique_ptr<Object> o(new Object(this, std::move(name)));
    Object* raw = o.get();
    if (parent && !parent->Removed()) {
        raw->parent_ = parent;
        raw->scene_ = parent->scene_;
        parent->children_.push_back(std::move(o));
    } else {
        raw->scene_ = active_.get();
        active_->roots_.push_back(std::move(o));
    }
    if (batchDepth_ > 0) {
        batched_.push_back(raw);
        raw->awoken_ = false;  // joins when the batch closes
        raw->activeInHierarchy_ = false;
    } else {
        raw->awoken_ = true;
        raw->UpdateActiveInHierarchy(raw->parent_ ? raw->parent_->activeInHierarchy_ : true);
    }
    return raw;
}

void Runtime::BeginBatch() {
    ++batchDepth_;
}

void Runtime::EndBatch() {
    if (batchDepth_ == 0 || --batchDepth_ > 0) return;
    auto batch = std::move(batched_);
    batched_.clear();
    for (auto& ref : batch)
        if (Object* o = ref.Get()) o->awoken_ = true;
    // The whole batch is active in the hierarchy before the first Awake runs, as in a loaded
    // scene: a parent's Awake finds its active children. Parents come before their children
    // in creation order, so one pass top down settles every flag.
    // Flags set here without a call that counts them: what was gathered from the tree is old.
    Object::StructureChanged();
    for (auto& ref : batch)
        if (Object* o = ref.Get())
            o->activeInHierarchy_ =
                o->activeSelf_ && o->scene_ && (o->parent_ ? o->parent_->activeInHierarchy_ : true);
    for (auto& ref : batch) {
        Object* o = ref.Get();
        // An earlier Awake may have switched it off or removed it.
        if (o && o->activeInHierarchy_) ObjectActivated(o);
    }
}

void Runtime::ComponentAttached(Component* c) {
    if (auto* b = ComponentCast<Behaviour>(c)) {
        b->stepIndex_ = static_cast<int>(steps_.size());
        steps_.push_back(b);
        fixedSteps_.push_back(b);
        updateSteps_.push_back(b);
    }
    Object* o = c->object_;
    if (o->awoken_ && o->activeInHierarchy_) {
        AwakenComponent(c);
        EnableComponent(c);
    }
}

void Runtime::ComponentEnabledChanged(Component* c) {
    Object::StructureChanged();
    Object* o = c->object_;
    if (!o->awoken_ || !o->activeInHierarchy_) return;
    if (c->enabled_)
        EnableComponent(c);
    else
        DisableComponent(c);
}

void Runtime::AwakenComponent(Component* c) {
    if (c->awoken_ || c->Removed()) return;
    c->awoken_ = true;
    c->Awake();
}

void Runtime::EnableComponent(Component* c) {
    if (c->Removed() || !c->enabled_ || c->enabledCalled_ || !c->object_->activeInHierarchy_)
        return;
    c->enabledCalled_ = true;
    c->OnEnable();
    if (auto* b = ComponentCast<Behaviour>(c); b && !b->started_) pendingStarts_.push_back(b);
}

void Runtime::DisableComponent(Component* c) {
    if (!c->enabledCalled_) return;
    c->enabledCalled_ = false;
    c->OnDisable();
}

void Runtime::ObjectActivated(Object* o) {
    if (!o->awoken_) return;
    // Index loop: Awake may add components.
    for (size_t i = 0; i < o->components_.size(); ++i) {
        Component* c = o->components_[i].get();
        AwakenComponent(c);
        if (o->Removed() || !o->activeInHierarchy_) return;
        EnableComponent(c);
        if (o->Removed() || !o->activeInHierarchy_) return;
    }
}

void Runtime::ObjectDeactivated(Object* o) {
    for (size_t i = 0; i < o->components_.size(); ++i) {
        Component* c = o->components_[i].get();
        DisableComponent(c);
        // Deactivating an object ends its routines; disabling a behaviour alone does not.
        if (auto* b = ComponentCast<Behaviour>(c)) StopRoutines(b);
    }
}

void Runtime::LayerChanged(Object* o) {
    for (auto& s : systems_) s->OnLayerChanged(o);
}

void Runtime::Remove(Object* object) {
    if (!object || object->Removed() || object->removePending_) return;
    object->removePending_ = true;
    pendingRemovals_.push_back(object);
}

void Runtime::RemoveComponent(Component* component) {
    if (!component || component->Removed()) return;
    pendingComponentRemovals_.push_back(component);
}

void Runtime::DestroyTree(Object* o) {
    Object::StructureChanged();
    // Children first would be the reverse of creation; removal order follows the tree top down
    // for OnDisable and OnDestroy, matching what behaviours expect of their parents.
    if (o->activeInHierarchy_) {
        o->activeInHierarchy_ = false;
        ObjectDeactivated(o);
    }
    for (auto& c : o->components_) {
        if (c->awoken_ && !c->Removed()) c->OnDestroy();
        if (auto* b = ComponentCast<Behaviour>(c.get())) {
            StopRoutines(b);
            if (b->stepIndex_ >= 0 && b->stepIndex_ < static_cast<int>(steps_.size()) &&
                steps_[b->stepIndex_] == b)
                steps_[b->stepIndex_] = nullptr;
            stepsDirty_ = true;
            stepListsDirty_ = true;
        }
        c->life_.Expire();
    }
    for (auto& ch : o->children_) DestroyTree(ch.get());
    o->life_.Expire();
}

std::unique_ptr<Object> Runtime::Detach(Object* o) {
    auto take = [&](std::vector<std::unique_ptr<Object>>& list) -> std::unique_ptr<Object> {
        auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == o; });
        if (it == list.end()) return nullptr;
        auto owned = std::move(*it);
        list.erase(it);
        return owned;
    };
    if (o->parent_) return take(o->parent_->children_);
    if (o->scene_) return take(o->scene_->roots_);
    return nullptr;
}

void Runtime::RemoveImmediate(Object* object) {
    if (!object || object->Removed()) return;
    DestroyTree(object);
    // Memory is freed at the end of the frame: the caller may be running inside one of the
    // removed object's own steps.
    if (auto owned = Detach(object)) graveyard_.push_back(std::move(owned));
}

void Runtime::KeepAcrossScenes(Object* object) {
    if (!object || object->Removed()) return;
    Object* root = object->Root();
    if (root->scene_ == persistent_.get()) return;
    auto owned = Detach(root);
    if (!owned) return;
    root->SetSceneRecursive(persistent_.get());
    persistent_->roots_.push_back(std::move(owned));
}

Object* Runtime::FindObject(std::string_view name) const {
    std::function<Object*(Object*)> search = [&](Object* o) -> Object* {
        if (o->Removed() || !o->activeInHierarchy_) return nullptr;
        if (o->name_ == name) return o;
        for (auto& c : o->children_)
            if (Object* f = search(c.get())) return f;
        return nullptr;
    };
    for (Scene* s : {active_.get(), persistent_.get()})
        for (auto& r : s->roots_)
            if (Object* f = search(r.get())) return f;
    return nullptr;
}

std::vector<Object*> Runtime::FindObjectsWithTag(std::string_view tag) const {
    std::vector<Object*> out;
    std::function<void(Object*)> search = [&](Object* o) {
        if (o->Removed() || !o->activeInHierarchy_) return;
        if (o->tag_ == tag) out.push_back(o);
        for (auto& c : o->children_) search(c.get());
    };
    for (Scene* s : {active_.get(), persistent_.get()})
        for (auto& r : s->roots_) search(r.get());
    return out;
}

void Runtime::ForEachBehaviour(const std::function<void(Behaviour*)>& fn) {
    ++iterating_;
    size_t n = steps_.size();
    for (size_t i = 0; i < n; ++i)
        if (Behaviour* b = steps_[i]; b && !b->Removed()) fn(b);
    --iterating_;
}

void Runtime::CompactSteps() {
    if (!stepsDirty_ || iterating_ > 0) return;
    std::erase(steps_, nullptr);
    for (size_t i = 0; i < steps_.size(); ++i) steps_[i]->stepIndex_ = static_cast<int>(i);
    stepsDirty_ = false;
}

// --- scenes -----------------------------------------------------------------------------------

void Runtime::UnloadActiveScene() {
    while (!active_->roots_.empty()) RemoveImmediate(active_->roots_.front().get());
}

Scene* Runtime::NewScene(std::string name) {
    UnloadActiveScene();
    active_->name_ = std::move(name);
    for (auto& s : systems_) s->OnSceneChanged(active_.get());
    return active_.get();
}

std::shared_ptr<SceneLoad> Runtime::LoadSceneAsync(const std::string& name) {
    auto load = std::make_shared<SceneLoad>();
    load->name_ = name;
    loads_.push_back(load);
    return load;
}

bool Runtime::LoadScene(const std::string& name, std::string* error) {
    SceneLoad load;
    load.name_ = name;
    std::string err;
    if (!source_.prepare) err = "no scene source installed";
    if (err.empty()) load.prepared_ = source_.prepare(name, err);
    if (load.prepared_ && ActivatePrepared(load)) return true;
    if (err.empty()) err = load.error_;
    if (error) *error = err;
    return false;
}

bool Runtime::ActivatePrepared(SceneLoad& load) {
    NewScene(load.name_);
    std::string err;
    if (!source_.build(load.prepared_, err)) {
        load.failed_ = true;
        load.error_ = err;
        return false;
    }
    return true;
}

void Runtime::AdvanceSceneLoads() {
    // A load reads its data on the frame after the request, is ready the frame after, and is
    // activated on the third, so requesters see it in progress for a few frames.
    std::vector<std::shared_ptr<SceneLoad>> loads;
    loads.swap(loads_);
    for (auto& load : loads) {
        if (load->stage_ == 0) {
            std::string err;
            if (!source_.prepare) err = "no scene source installed";
            if (err.empty()) load->prepared_ = source_.prepare(load->name_, err);
            if (!load->prepared_) {
                Log::Error("cannot load scene \"" + load->name_ + "\": " + err);
                load->failed_ = true;
                load->error_ = err;
                load->done_ = true;
                continue;
            }
            load->progress_ = 0.5f;
            load->stage_ = 1;
            loads_.push_back(load);
        } else if (load->stage_ == 1) {
            load->progress_ = 0.9f;
            load->stage_ = 2;
            loads_.push_back(load);
        } else {
            if (!ActivatePrepared(*load))
                Log::Error("cannot build scene \"" + load->name_ + "\": " + load->error_);
            load->prepared_.reset();
            load->progress_ = 1;
            load->done_ = true;
        }
    }
}

// --- frame loop -------------------------------------------------------------------------------

void Runtime::RunStarts() {
    for (int guard = 0; guard < 64 && !pendingStarts_.empty(); ++guard) {
        auto starts = std::move(pendingStarts_);
        pendingStarts_.clear();
        for (Behaviour* b : starts) {
            // Removed behaviours were freed only at a frame's end, after this list was drained.
            if (b->Removed() || b->started_ || !b->ActiveAndEnabled()) continue;
            b->started_ = true;
            b->Start();
        }
    }
}

void Runtime::StepBehaviours(std::vector<Behaviour*>& list, void (Behaviour::*step)(),
                             uint8_t bit) {
    // Index loop up to the count at entry: behaviours added meanwhile wait for the next step.
    ++iterating_;
    size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = list[i];
        if (!b || !b->ActiveAndEnabled()) continue;
        if (!b->started_) {
            // Added since the last Starts ran: it starts first, and skips the step if its
            // Start switched it off.
            b->started_ = true;
            b->Start();
            if (!b->ActiveAndEnabled()) continue;
        }
        (b->*step)();
        // The default does nothing: the behaviour is left out of this step from now on.
        if (b->defaultSteps_ & bit) {
            list[i] = nullptr;
            stepListsDirty_ = true;
        }
    }
    --iterating_;
}

void Runtime::TidyStepLists() {
    if (!stepListsDirty_ || iterating_ > 0) return;
    for (auto* list : {&fixedSteps_, &updateSteps_})
        std::erase_if(*list, [](Behaviour* b) { return !b || b->Removed(); });
    stepListsDirty_ = false;
}

void Runtime::FixedStep() {
    ++Time::fixedStepCount;
    Time::inFixedStep = true;
    Time::deltaTime = Time::fixedDeltaTime;
    RunStarts();
    StepBehaviours(fixedSteps_, &Behaviour::FixedUpdate, Behaviour::kDefaultFixedUpdate);
    for (auto& s : systems_) s->Run(Phase::PhysicsStep, Time::fixedDeltaTime);
    Time::fixedTime += Time::fixedDeltaTime;
    Time::inFixedStep = false;
}

void Runtime::Frame(float unscaledDt) {
    if (!(unscaledDt >= 0)) unscaledDt = 0;  // also not a number
    ++Time::frameCount;
    Time::unscaledDeltaTime = unscaledDt;
    Time::unscaledTime += unscaledDt;
    float scaled = std::min(unscaledDt * Time::timeScale, settings_.maxFrameStep);
    Time::time += scaled;

    // 1. physics steps
    stepsLastFrame_ = 0;
    accumulator_ += scaled;
    const double step = Time::fixedDeltaTime;
    while (step > 0 && accumulator_ + 1e-7 >= step) {
        if (stepsLastFrame_ == ProjectSettings::kMaxStepsPerFrame) {
            // A step too small for the frame (set by code): the game slows down instead of
            // stalling, as an engine's maximum allowed timestep does.
            accumulator_ = 0;
            break;
        }
        accumulator_ -= step;
        FixedStep();
        ++stepsLastFrame_;
    }
    if (accumulator_ < 0) accumulator_ = 0;
    Time::deltaTime = scaled;

    // 2. input
    Input::Latch();
    for (auto& s : systems_) s->Run(Phase::Input, scaled);

    // 3. frame step
    RunStarts();
    StepBehaviours(updateSteps_, &Behaviour::Update, Behaviour::kDefaultUpdate);

    // 4. routines
    routines_.Resume();

    // 5.-7. animation, visibility, drawing
    for (auto& s : systems_) s->Run(Phase::Animate, scaled);
    for (auto& s : systems_) s->Run(Phase::Visibility, scaled);
    for (auto& s : systems_) s->Run(Phase::Draw, scaled);

    // 8. end of frame
    FlushRemovals();
    AdvanceSceneLoads();
    FlushRemovals();
    CompactSteps();
}

void Runtime::FlushRemovals() {
    auto comps = std::move(pendingComponentRemovals_);
    pendingComponentRemovals_.clear();
    for (auto& ref : comps) {
        Component* c = ref.Get();
        if (!c) continue;
        Object* o = c->object_;
        DisableComponent(c);
        if (c->awoken_) c->OnDestroy();
        if (auto* b = ComponentCast<Behaviour>(c)) {
            StopRoutines(b);
            if (b->stepIndex_ >= 0 && steps_[b->stepIndex_] == b) steps_[b->stepIndex_] = nullptr;
            stepsDirty_ = true;
            stepListsDirty_ = true;
        }
        c->life_.Expire();
        Object::StructureChanged();
        auto it = std::find_if(o->components_.begin(), o->components_.end(),
                               [&](auto& p) { return p.get() == c; });
        if (it != o->components_.end()) {
            componentGraveyard_.push_back(std::move(*it));
            o->components_.erase(it);
        }
    }
    auto objs = std::move(pendingRemovals_);
    pendingRemovals_.clear();
    for (auto& ref : objs) RemoveImmediate(ref.Get());
    // Sweep stopped routines before their owners' memory goes.
    routines_.Sweep();
    if (iterating_ == 0) {
        // The step lists let go of removed behaviours before their memory goes.
        TidyStepLists();
        graveyard_.clear();
        componentGraveyard_.clear();
    }
}

// --- routines ---------------------------------------------------------------------------------

RoutineHandle Runtime::StartRoutine(Behaviour* owner, Routine routine) {
    return routines_.Start(owner, std::move(routine));
}

void Runtime::StopRoutine(RoutineHandle handle) {
    routines_.Stop(handle);
}

void Runtime::StopRoutines(Behaviour* owner) {
    routines_.StopAll(owner);
}

bool Runtime::RoutineRunning(RoutineHandle handle) const {
    return routines_.Running(handle);
}

size_t Runtime::RoutineCount() const {
    return routines_.Count();
}

// --- app lifecycle ----------------------------------------------------------------------------

float Runtime::StepFraction() const {
    const double step = Time::fixedDeltaTime;
    if (step <= 0) return 0;
    return static_cast<float>(std::clamp(accumulator_ / step, 0.0, 1.0));
}

void Runtime::ApplicationPause(bool paused) {
    if (paused == appPaused_) return;
    appPaused_ = paused;
    ForEachBehaviour([&](Behaviour* b) {
        if (b->GetObject()->ActiveInHierarchy()) b->OnApplicationPause(paused);
    });
    for (auto& s : systems_) s->OnApplicationPause(paused);
}

void Runtime::ApplicationQuit() {
    ForEachBehaviour([&](Behaviour* b) {
        if (b->GetObject()->ActiveInHierarchy()) b->OnApplicationQuit();
    });
}

}  // namespace eng
