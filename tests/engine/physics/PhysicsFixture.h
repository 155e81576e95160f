#pragma once
// A runtime with a physics world, small builders for bodies and colliders, and a behaviour
// that writes down every contact and trigger call it hears.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Behaviour.h"
#include "engine/base/Object.h"
#include "engine/base/Runtime.h"
#include "engine/base/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/EdgeCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace physics_test {

using namespace eng;

/// Every call as "Kind:otherObjectName" (the other party as the runtime reports it).
struct Listener : Behaviour {
    std::vector<std::string> calls;
    std::vector<Collision> collisions;
    std::vector<Collider*> triggers;
    void OnCollisionEnter(const Collision& c) override { Note("CollisionEnter", c); }
    void OnCollisionStay(const Collision& c) override { Note("CollisionStay", c); }
    void OnCollisionExit(const Collision& c) override { Note("CollisionExit", c); }
    void OnTriggerEnter(Collider* other) override { Note("TriggerEnter", other); }
    void OnTriggerStay(Collider* other) override { Note("TriggerStay", other); }
    void OnTriggerExit(Collider* other) override { Note("TriggerExit", other); }

    int Count(const std::string& kind) const {
        int n = 0;
        for (auto& c : calls) n += c.rfind(kind + ":", 0) == 0;
        return n;
    }
    void Clear() {
        calls.clear();
        collisions.clear();
        triggers.clear();
    }

private:
    void Note(const char* kind, const Collision& c) {
        calls.push_back(std::string(kind) + ":" + (c.other ? c.other->Name() : "?"));
        collisions.push_back(c);
    }
    void Note(const char* kind, Collider* other) {
        calls.push_back(std::string(kind) + ":" + other->GetObject()->Name());
        triggers.push_back(other);
    }
};

inline ProjectSettings NoGravity() {
    ProjectSettings s;
    s.gravity = {0, 0};
    return s;
}

struct PhysicsFixture : ::testing::Test {
    explicit PhysicsFixture(ProjectSettings settings = {}) : rt(std::move(settings)) {
        world = rt.AddSystem(std::make_unique<PhysicsWorld>(rt));
    }

    /// Frames of exactly one physics step each.
    void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i) rt.Frame(Time::fixedDeltaTime);
    }

    /// position: local to the parent, if any.
    Object* Make(const std::string& name, Vec2 position, Object* parent = nullptr) {
        Object* o = rt.CreateObject(name, parent);
        o->SetLocalPosition(Vec3(position, 0));
        return o;
    }
    /// An object with a body (unless none) and a box collider.
    Object* Box(const std::string& name, Vec2 position, Vec2 size, bool body = true,
                BodyType type = BodyType::Dynamic, bool trigger = false) {
        Object* o = Make(name, position);
        if (body) o->AddComponent<Rigidbody>()->SetType(type);
        auto* box = o->AddComponent<BoxCollider>();
        box->SetSize(size);
        box->SetTrigger(trigger);
        return o;
    }

    Runtime rt;
    PhysicsWorld* world = nullptr;
};

}  // namespace physics_test
