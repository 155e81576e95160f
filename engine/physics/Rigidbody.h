#pragma once
// A physics body for its object. Dynamic bodies move under gravity, forces and contacts;
// kinematic ones move only by their velocity (or their transform) and push dynamic ones;
// static ones stay where their object is. The kind may change at any time.
//
// The body follows its object: when code moves the object (SetPosition, Translate, a parent
// moving) the body is put there before the next step; after each step dynamic and kinematic
// bodies write their position and rotation back into the transform.
//
// The body exists while the component is enabled and its object active; in between, the values
// set here are kept and given to the body when it comes back. Colliders on the object and its
// descendants (down to the next body) are its shapes. Units: world units, seconds, degrees.
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/base/Component.h"
#include "engine/base/Math.h"

class b2Body;

namespace eng {

class Collider;
class PhysicsWorld;
template <class T>
class TypeTable;
template <class E>
struct EnumNames;

enum class BodyType { Dynamic, Kinematic, Static };

/// Force: added to the forces of the coming step (units: mass * units / s^2).
/// Impulse: changes the velocity at once by impulse / mass.
enum class ForceMode { Force, Impulse };

template <>
struct EnumNames<BodyType> {
    static constexpr std::array<std::pair<const char*, BodyType>, 3> values{{
        {"Dynamic", BodyType::Dynamic},
        {"Kinematic", BodyType::Kinematic},
        {"Static", BodyType::Static},
    }};
};

template <>
struct EnumNames<ForceMode> {
    static constexpr std::array<std::pair<const char*, ForceMode>, 2> values{{
        {"Force", ForceMode::Force},
        {"Impulse", ForceMode::Impulse},
    }};
};

class Rigidbody : public Component {
public:
    static void Describe(TypeTable<Rigidbody>& t);

    BodyType Type() const { return bodyType; }
    void SetType(BodyType type);

    /// Units per second.
    Vec2 Velocity() const;
    void SetVelocity(Vec2 velocity);
    /// Degrees per second, counter-clockwise.
    float AngularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);

    /// Acts on dynamic bodies only; wakes a sleeping body.
    void AddForce(Vec2 force, ForceMode mode = ForceMode::Force);
    void AddTorque(float torque, ForceMode mode = ForceMode::Force);

    /// Multiplies the world's gravity for this body (negative: it falls upwards).
    float GravityScale() const { return gravityScale; }
    void SetGravityScale(float scale);

    /// The body's mass: the mass field, or with useAutoMass the colliders' area times density.
    float Mass() const;
    void SetMass(float value);
    bool UseAutoMass() const { return useAutoMass; }
    void SetUseAutoMass(bool automatic);

    /// Velocity damping per second (0: none).
    float LinearDrag() const { return linearDrag; }
    void SetLinearDrag(float drag);
    float AngularDrag() const { return angularDrag; }
    void SetAngularDrag(float drag);

    bool FixedRotation() const { return fixedRotation; }
    void SetFixedRotation(bool fixed);

    /// Off: the body and its colliders take no part in the world (no motion, contacts,
    /// triggers or queries) until switched on again.
    bool Simulated() const { return simulated; }
    void SetSimulated(bool on);

    /// Moves the body to position during the coming step, sweeping through what lies between
    /// (meant for kinematic bodies: it arrives exactly there and keeps its own velocity).
    void MovePosition(Vec2 position);
    /// Turns the body to degrees during the coming step.
    void MoveRotation(float degrees);

    /// The body's position and rotation as the world has them.
    Vec2 Position() const;
    float Rotation() const;
    bool IsAwake() const;
    void WakeUp();

    /// In the world now (enabled, active, with a world installed).
    bool InWorld() const { return body_ != nullptr; }
    const std::vector<Collider*>& AttachedColliders() const { return colliders_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend class Collider;

    // Applies the mass field (or the automatic mass) to the body after its shapes changed.
    void ApplyMass();

    BodyType bodyType = BodyType::Dynamic;
    float gravityScale = 1;
    float mass = 1;
    bool useAutoMass = false;
    float linearDrag = 0;
    float angularDrag = 0.05f;
    bool fixedRotation = false;
    bool simulated = true;

    Vec2 velocity_;              // kept while there is no body
    float angularVelocity_ = 0;  // degrees per second

    PhysicsWorld* world_ = nullptr;
    b2Body* body_ = nullptr;
    std::vector<Collider*> colliders_;
    int depth_ = 0;  // hierarchy depth: parents write back before their children

    uint64_t syncedVersion_ = 0;  // transform version the body was last placed from or wrote
    float lastX_ = 0, lastY_ = 0, lastAngle_ = 0;  // pose last placed or written (radians)

    bool moving_ = false;  // a MovePosition or MoveRotation waits for the coming step
    bool hasMovePosition_ = false, hasMoveRotation_ = false;
    Vec2 moveTarget_;
    float moveAngle_ = 0;  // radians
    Vec2 keptVelocity_;
    float keptAngularVelocity_ = 0;
};

}  // namespace eng
