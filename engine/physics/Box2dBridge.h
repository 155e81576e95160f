#pragma once
// Conversions between the runtime's values and Box2D's. Only the physics folder's .cpp files
// include this: the rest of the runtime and the game never see Box2D.
#include <box2d/box2d.h>

#include "engine/base/Math.h"
#include "engine/physics/Rigidbody.h"

namespace eng {

class Collider;

inline b2Vec2 ToB2(Vec2 v) {
    return {v.x, v.y};
}
inline Vec2 FromB2(const b2Vec2& v) {
    return {v.x, v.y};
}

inline b2BodyType ToB2(BodyType type) {
    switch (type) {
        case BodyType::Dynamic:
            return b2_dynamicBody;
        case BodyType::Kinematic:
            return b2_kinematicBody;
        case BodyType::Static:
            return b2_staticBody;
    }
    return b2_staticBody;
}

/// Every fixture of the world carries the collider it was made for.
inline Collider* ColliderOf(const b2Fixture* fixture) {
    return reinterpret_cast<Collider*>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer);
}

/// What rested on a body that was put elsewhere (or lost a shape) must feel that it is gone.
inline void WakeTouching(b2Body* body) {
    for (b2ContactEdge* e = body->GetContactList(); e; e = e->next) e->other->SetAwake(true);
}

}  // namespace eng
