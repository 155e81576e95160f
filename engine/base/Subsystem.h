#pragma once
// A subsystem of the runtime (physics, animation, interface, audio, drawing). The frame loop
// calls each installed subsystem at its phases, in the order they were installed.

namespace eng {

class Object;
class Scene;

enum class Phase {
    PhysicsStep,  ///< once per physics step, after every behaviour's FixedUpdate
    Input,        ///< once per frame, after the input has been latched
    Animate,      ///< once per frame, after routines; dt is the frame's game time
    Visibility,   ///< once per frame, before drawing
    Draw,         ///< once per frame, last
};

class Subsystem {
public:
    virtual ~Subsystem() = default;
    /// dt: the physics step length for PhysicsStep, the frame's game time otherwise.
    virtual void Run(Phase phase, float dt) {
        (void)phase;
        (void)dt;
    }
    /// An object's layer changed (physics refilters its contacts at once).
    virtual void OnLayerChanged(Object* object) { (void)object; }
    /// The active scene was replaced.
    virtual void OnSceneChanged(Scene* scene) { (void)scene; }
    /// The app went to the background (true) or came back (false), after the behaviours heard.
    virtual void OnApplicationPause(bool paused) { (void)paused; }
};

}  // namespace eng
