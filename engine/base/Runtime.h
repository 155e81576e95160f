#pragma once
// The runtime: scenes, objects, the frame loop, routines and subsystems.
//
// One frame (Frame):
//   1. as many physics steps as the scaled time calls for; each: pending Starts, every
//      behaviour's FixedUpdate, then the subsystems' PhysicsStep (the physics world steps and
//      dispatches contact and trigger callbacks);
//   2. input is latched, subsystems' Input (the interface handles the pointer);
//   3. pending Starts, every behaviour's Update;
//   4. routines resume;
//   5. subsystems' Animate (animators advance and fire clip events);
//   6. subsystems' Visibility;  7. subsystems' Draw;
//   8. deferred removals happen and a finished scene load is activated.
// Time scale 0 runs no physics step and halts game-time waits; Update still runs with a
// frame time of 0.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/base/ProjectSettings.h"
#include "engine/base/Routine.h"
#include "engine/base/Scene.h"
#include "engine/base/Subsystem.h"

namespace eng {

class Behaviour;

/// An asynchronous scene load as its requester sees it.
class SceneLoad {
public:
    const std::string& SceneName() const { return name_; }
    /// 0 to 1; reaches 1 only once the scene is active.
    float Progress() const { return progress_; }
    /// True only after the new scene has been activated.
    bool IsDone() const { return done_; }
    bool Failed() const { return failed_; }
    const std::string& Error() const { return error_; }

private:
    friend class Runtime;
    std::string name_;
    float progress_ = 0;
    bool done_ = false;
    bool failed_ = false;
    std::string error_;
    int stage_ = 0;
    std::shared_ptr<void> prepared_;
};

/// How scenes are found and built from data (the scene loader installs one).
struct SceneSource {
    /// Reads and checks a scene's data; returns nullptr and sets error when it cannot.
    std::function<std::shared_ptr<void>(const std::string& name, std::string& error)> prepare;
    /// Builds a prepared scene's objects into the runtime's (new, empty) active scene.
    std::function<bool(const std::shared_ptr<void>& prepared, std::string& error)> build;
};

class Runtime {
public:
    explicit Runtime(ProjectSettings settings = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    /// The runtime of this process (exactly one exists at a time).
    static Runtime& Get();
    static Runtime* Current();

    const ProjectSettings& Settings() const { return settings_; }
    ProjectSettings& MutableSettings() { return settings_; }

    // --- subsystems -----------------------------------------------------------------------
    template <class T>
    T* AddSystem(std::unique_ptr<T> system) {
        T* raw = system.get();
        systems_.push_back(std::move(system));
        return raw;
    }
    template <class T>
    T* GetSystem() const {
        for (auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    // --- scenes ---------------------------------------------------------------------------
    Scene* ActiveScene() const { return active_.get(); }
    Scene* PersistentScene() const { return persistent_.get(); }
    /// Replaces the active scene by an empty one of that name (the old one is removed now).
    Scene* NewScene(std::string name);
    void SetSceneSource(SceneSource source) { source_ = std::move(source); }
    /// Starts loading a scene by name; it replaces the active scene when done (a few frames).
    std::shared_ptr<SceneLoad> LoadSceneAsync(const std::string& name);
    /// Loads and activates a scene now. False (and the old scene kept) on failure.
    bool LoadScene(const std::string& name, std::string* error = nullptr);

    // --- objects --------------------------------------------------------------------------
    /// A new object in the active scene (or under parent). It is awoken at once unless a
    /// batch is open.
    Object* CreateObject(std::string name, Object* parent = nullptr);
    /// Removes at the end of the frame.
    void Remove(Object* object);
    /// Removes now: disabled, destroyed, and every Ref to it and its subtree is empty.
    void RemoveImmediate(Object* object);
    void RemoveComponent(Component* component);
    /// Moves a root object into the persistent scene, which survives scene changes.
    void KeepAcrossScenes(Object* object);
    /// First active object of that name among the active and persistent scenes' roots and
    /// their descendants.
    Object* FindObject(std::string_view name) const;
    std::vector<Object*> FindObjectsWithTag(std::string_view tag) const;

    /// While a batch is open, new objects wait; closing the outermost batch awakes and enables
    /// them in creation order. Loaders fill fields inside a batch so Awake sees them filled.
    void BeginBatch();
    void EndBatch();

    // --- frame loop -----------------------------------------------------------------------
    /// Runs one frame of unscaledDt real seconds.
    void Frame(float unscaledDt);
    /// Physics steps taken in the last frame.
    int StepsLastFrame() const { return stepsLastFrame_; }
    /// How far the frame's time has run past the latest physics step, in steps (0 to 1): the
    /// drawing places what physics steps move this far between their last two states.
    float StepFraction() const;

    // --- app lifecycle --------------------------------------------------------------------
    /// The app went away (true) or came back (false): OnApplicationPause reaches every active
    /// behaviour and every subsystem once per change; a repeat of the current state (two
    /// sources reporting one away) is dropped.
    void ApplicationPause(bool paused);
    bool ApplicationPaused() const { return appPaused_; }
    void ApplicationQuit();

    // --- routines (Behaviour::StartRoutine uses these) ------------------------------------
    RoutineHandle StartRoutine(Behaviour* owner, Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopRoutines(Behaviour* owner);
    bool RoutineRunning(RoutineHandle handle) const;
    size_t RoutineCount() const;

    /// Calls fn for every live behaviour in step order.
    void ForEachBehaviour(const std::function<void(Behaviour*)>& fn);

    // Internal: objects and components report their state changes here.
    void ComponentAttached(Component* c);
    void ComponentEnabledChanged(Component* c);
    void ObjectActivated(Object* o);
    void ObjectDeactivated(Object* o);
    void LayerChanged(Object* o);
    uint64_t NextObjectId() { return ++lastObjectId_; }

private:
    void FixedStep();
    void RunStarts();
    void StepBehaviours(std::vector<Behaviour*>& list, void (Behaviour::*step)(), uint8_t bit);
    /// Drops removed behaviours (still in memory) and those left out from the step lists.
    void TidyStepLists();
    void Awaken(Object* o);
    void AwakenComponent(Component* c);
    void EnableComponent(Component* c);
    void DisableComponent(Component* c);
    void DestroyTree(Object* o);
    void FlushRemovals();
    void AdvanceSceneLoads();
    bool ActivatePrepared(SceneLoad& load);
    void UnloadActiveScene();
    void CompactSteps();
    std::unique_ptr<Object> Detach(Object* o);

    ProjectSettings settings_;
    std::vector<std::unique_ptr<Subsystem>> systems_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    SceneSource source_;
    std::vector<std::shared_ptr<SceneLoad>> loads_;

    std::vector<Behaviour*> steps_;  // step order; nullptr where removed
    // The behaviours that take part in each step, in step order: a behaviour is left out once
    // it has reached the default of that step (nullptr until the lists are tidied).
    std::vector<Behaviour*> fixedSteps_;
    std::vector<Behaviour*> updateSteps_;
    bool stepListsDirty_ = false;
    std::vector<Behaviour*> pendingStarts_;
    int iterating_ = 0;
    bool stepsDirty_ = false;
    bool appPaused_ = false;

    std::vector<Ref<Object>> pendingRemovals_;
    std::vector<Ref<Component>> pendingComponentRemovals_;
    std::vector<std::unique_ptr<Object>> graveyard_;
    std::vector<std::unique_ptr<Component>> componentGraveyard_;

    int batchDepth_ = 0;
    std::vector<Ref<Object>> batched_;

    RoutineScheduler routines_;
    uint64_t lastObjectId_ = 0;

    double accumulator_ = 0;
    int stepsLastFrame_ = 0;
};

}  // namespace eng
