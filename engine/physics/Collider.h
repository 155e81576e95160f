#pragma once
// The shape of an object in the physics world: solid (it touches and is pushed) or a trigger
// (it only reports overlaps). A collider rides the nearest Rigidbody on its object or its
// ancestors; without one it rides a static body of its own. Sizes follow the object's world
// scale; the object's layer decides what it meets (the project's collision matrix).
//
// Solid contacts call OnCollisionEnter/Stay/Exit and trigger overlaps OnTriggerEnter/Stay/Exit
// on the behaviours of both parties: those on the collider's object and, when the body sits
// on another object, those on the body's object.
#include <cstdint>
#include <vector>

#include "engine/base/Component.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"

class b2Body;
class b2Fixture;

namespace eng {

class Behaviour;
class Object;
class Rigidbody;
class PhysicsWorld;
class ContactTracker;
template <class T>
class TypeTable;

/// Where a collider's object sits in the frame of the body it rides.
struct ShapeFrame {
    Vec2 position;       ///< the object's origin in body space
    float rotation = 0;  ///< degrees, relative to the body
    Vec2 scale{1, 1};    ///< the object's world scale
    bool operator==(const ShapeFrame&) const = default;
    /// A point given in the object's own space, in body space.
    Vec2 Point(Vec2 local) const {
        return position + eng::Rotate({local.x * scale.x, local.y * scale.y}, rotation);
    }
};

/// One primitive of a collider, in body space.
struct ColliderShape {
    enum class Kind { Box, Circle, Segment } kind = Kind::Box;
    Vec2 center;       ///< box and circle
    Vec2 half;         ///< box half extents
    float angle = 0;   ///< box rotation, degrees
    float radius = 0;  ///< circle
    Vec2 a, b;         ///< segment ends
};

class Collider : public Component {
public:
    static void Describe(TypeTable<Collider>& t);

    bool IsTrigger() const { return isTrigger; }
    void SetTrigger(bool trigger);
    /// Centre of the shape in the object's own space (scaled with it).
    Vec2 Offset() const { return offset; }
    void SetOffset(Vec2 value);
    /// 0: slides freely; mixed with the other collider's as sqrt(a * b).
    float Friction() const { return friction; }
    void SetFriction(float value);
    /// 0: no bounce, 1: full; the larger of the two colliders' values applies.
    float Bounciness() const { return bounciness; }
    void SetBounciness(float value);
    /// Mass per unit area, for bodies with automatic mass (triggers weigh nothing).
    float Density() const { return density; }
    void SetDensity(float value);

    /// The Rigidbody this collider rides; nullptr when it rides a static body of its own.
    Rigidbody* AttachedRigidbody() const { return rigidbody_; }
    /// The object that carries the body: the attached Rigidbody's object, else its own.
    Object* BodyObject() const;
    /// Taking part in the world now.
    bool InWorld() const { return world_ != nullptr && !fixtures_.empty(); }

    /// World bounds of the shape; empty at the object's position when not in the world.
    Rect Bounds() const;
    bool OverlapPoint(Vec2 point) const;
    /// True while this collider touches (solid) or overlaps (trigger) the other.
    bool IsTouching(const Collider* other) const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    /// The primitives of this collider for a given frame, appended to out.
    virtual void BuildShapes(const ShapeFrame& frame, std::vector<ColliderShape>& out) const = 0;
    /// A field that shapes the collider changed: rebuild at once when in the world.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    friend class ContactTracker;

    // Behaviours of one object, refreshed only when that object's component list changes.
    struct BehaviourCache {
        const Object* object = nullptr;
        size_t count = 0;
        Ref<Component> last;
        std::vector<Behaviour*> list;
        bool valid = false;
        const std::vector<Behaviour*>& Of(const Object* o);
    };
    /// Some behaviour hears about this collider's contacts.
    bool HasReceivers();
    /// Where its object sits in the frame of the body it rides now.
    ShapeFrame FrameNow() const;
    /// Builds (or drops) its Box2D fixtures on the body it rides.
    void MakeFixtures(ContactTracker& tracker);
    void DropFixtures(ContactTracker& tracker);
    static uint64_t NextSerial();

    bool isTrigger = false;
    Vec2 offset;
    float friction = 0.4f;
    float bounciness = 0;
    float density = 1;

    PhysicsWorld* world_ = nullptr;
    Rigidbody* rigidbody_ = nullptr;
    b2Body* body_ = nullptr;  // the body ridden: the Rigidbody's or its own static one
    bool ownBody_ = false;
    std::vector<b2Fixture*> fixtures_;
    ShapeFrame frame_;
    uint64_t shapeVersion_ = 0;  // transform version the shape was last checked at
    uint64_t changedEpoch_ = 0;  // placed, rebuilt or refiltered in this tracker epoch
    bool inTriggers_ = false;    // listed among the tracker's triggers
    uint64_t activeStamp_ = 0;   // the tracker's collection in which its body may have moved
    uint32_t activeIndex_ = 0;   // its body's place among the moving ones in that collection
    int looseIndex_ = -1;        // place among colliders not on their body's own object
    int index_ = -1;             // place in the world's collider list
    // Counts colliders made, so the parties of a pair take turns in the same order every run.
    const uint64_t serial_ = NextSerial();
    // The world's NearestBody answer as last worked out, with what it was worked out under.
    Rigidbody* nearest_ = nullptr;
    uint64_t nearestStructure_ = 0, nearestBodies_ = 0;

    BehaviourCache ownReceivers_, bodyReceivers_;
};

}  // namespace eng
