#pragma once
// A behaviour is a component with steps that the frame loop calls. Defaults do nothing.
//
// Frame order (see Runtime): physics steps (FixedUpdate of every behaviour, then the physics
// world, then contact and trigger callbacks), input, Update, routines, animators and their clip
// events, visibility, drawing. A behaviour created mid-frame is awoken and enabled at once and
// gets Start before its first FixedUpdate or Update.
#include <cstdint>

#include "engine/base/Component.h"
#include "engine/base/Math.h"
#include "engine/base/Routine.h"

namespace eng {

class Object;
class Collider;

/// A solid contact as a behaviour sees it: the other party and where they touch.
struct Collision {
    Object* other = nullptr;  ///< the object carrying the other body (or collider)
    Collider* otherCollider = nullptr;
    Collider* collider = nullptr;  ///< this side's collider
    Vec2 normal;                   ///< from this side toward the other, in world space
    Vec2 point;                    ///< a contact point in world space
    Vec2 relativeVelocity;
};

class Behaviour : public Component {
public:
    ~Behaviour() override;

    virtual void Start() {}
    /// The frame loop leaves a behaviour out of the step whose default it reaches once (they do
    /// nothing), so an override never calls these.
    virtual void Update() { defaultSteps_ |= kDefaultUpdate; }
    virtual void FixedUpdate() { defaultSteps_ |= kDefaultFixedUpdate; }
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    /// other is the other collider; other's own object is the party met.
    virtual void OnTriggerEnter(Collider* other) { (void)other; }
    virtual void OnTriggerStay(Collider* other) { (void)other; }
    virtual void OnTriggerExit(Collider* other) { (void)other; }
    virtual void OnBecameVisible() {}
    virtual void OnBecameInvisible() {}
    /// The app went to the background (true) or came back (false).
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationQuit() {}

    /// Starts a routine owned by this behaviour; it runs at once up to its first wait.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    bool Started() const { return started_; }

protected:
    bool IsBehaviour() const override { return true; }

private:
    friend class Runtime;
    static constexpr uint8_t kDefaultUpdate = 1, kDefaultFixedUpdate = 2;
    bool started_ = false;
    uint8_t defaultSteps_ = 0;  // the steps whose default (empty) body has run
    int stepIndex_ = -1;        // place in the runtime's step list
};

}  // namespace eng
