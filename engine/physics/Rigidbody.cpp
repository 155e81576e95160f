/*
 * Keeps a body's settings in plain fields and mirrors them into a Box2D body while one exists.
 * Most setters store the value first and then pass it on, so a call made while disabled is not
 * lost; forces are the exception. Live state such as velocity and pose is read from Box2D when
 * possible. Enabling and disabling go through PhysicsWorld, which is also told of type and
 * simulation changes and receives the queue of requested moves.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/base/Object.h"
#include "engine/data/Fields.h"
#include "engine/physics/Box2dBridge.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

void Rigidbody::Describe(TypeTable<Rigidbody>& t) {
    t.Field("bodyType", &Rigidbody::bodyType)
        .Field("gravityScale", &Rigidbody::gravityScale, kWorldRange)
        .Field("mass", &Rigidbody::mass, kWorldRange)
        .Field("useAutoMass", &Rigidbody::useAutoMass)
        .Field("linearDrag", &Rigidbody::linearDrag, kWorldRange)
        .Field("angularDrag", &Rigidbody::angularDrag, kWorldRange)
        .Field("fixedRotation", &Rigidbody::fixedRotation)
        .Field("simulated", &Rigidbody::simulated);
}

void Rigidbody::OnEnable() {
    // With no world installed the component stays without a body, and setters merely store.
    if (auto* world = PhysicsWorld::ToJoin()) world->AddBody(this);
}

void Rigidbody::OnDisable() {
    if (world_) world_->RemoveBody(this);
}

void Rigidbody::SetType(BodyType type) {
    if (bodyType == type) return;
    bodyType = type;
    if (!body_) return;
    // Box2D drops the body's contacts here; the world finds them again before the next step.
    body_->SetType(ToB2(type));
    // Box2D recomputes mass from the shapes on a type change, so the mass field must be applied
    // again.
    ApplyMass();
    world_->BodyTypeChanged(this);
}

Vec2 Rigidbody::Velocity() const {
    return body_ ? FromB2(body_->GetLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(Vec2 velocity) {
    velocity_ = velocity;
    if (body_) body_->SetLinearVelocity(ToB2(velocity));
}

float Rigidbody::AngularVelocity() const {
    return body_ ? body_->GetAngularVelocity() * kRadToDeg : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(float degreesPerSecond) {
    angularVelocity_ = degreesPerSecond;
    if (body_) body_->SetAngularVelocity(degreesPerSecond * kDegToRad);
}

void Rigidbody::AddForce(Vec2 force, ForceMode mode) {
    // Without a body the push is dropped, not kept for later.
    if (!body_) return;
    if (mode == ForceMode::Force)
        body_->ApplyForceToCenter(ToB2(force), true);
    else
        body_->ApplyLinearImpulseToCenter(ToB2(force), true);
}

void Rigidbody::AddTorque(float torque, ForceMode mode) {
    if (!body_) return;
    if (mode == ForceMode::Force)
        body_->ApplyTorque(torque, true);
    else
        body_->ApplyAngularImpulse(torque, true);
}

void Rigidbody::SetGravityScale(float scale) {
    gravityScale = scale;
    if (!body_) return;
    body_->SetGravityScale(scale);
    body_->SetAwake(true);  // a resting body must feel its new gravity
}

float Rigidbody::Mass() const {
    // Box2D gives non-dynamic bodies zero mass, so those report the field instead.
    if (useAutoMass && body_ && bodyType == BodyType::Dynamic) return body_->GetMass();
    return mass;
}

void Rigidbody::SetMass(float value) {
    mass = value;
    ApplyMass();
}

void Rigidbody::SetUseAutoMass(bool automatic) {
    useAutoMass = automatic;
    ApplyMass();
}

void Rigidbody::ApplyMass() {
    if (!body_ || body_->GetType() != b2_dynamicBody) return;
    body_->ResetMassData();
    if (useAutoMass || mass <= 0) return;
    b2MassData md;
    // Box2D gives inertia about the body's origin, so the centre's share is removed before scaling
    // and added back for the new mass. With mass 4, centre (1, 0) and inertia 10, centred is 6;
    // asking for mass 2 gives scale 0.5 and inertia 3 + 2 = 5.
    body_->GetMassData(&md);
    // Keep the shapes' centre and their spread of inertia, scaled to the asked mass.
    float centred = md.I - md.mass * b2Dot(md.center, md.center);
    float scale = md.mass > 0 ? mass / md.mass : 0;
    md.I = centred * scale + mass * b2Dot(md.center, md.center);
    md.mass = mass;
    body_->SetMassData(&md);
}

void Rigidbody::SetLinearDrag(float drag) {
    linearDrag = drag;
    if (body_) body_->SetLinearDamping(drag);
}

void Rigidbody::SetAngularDrag(float drag) {
    angularDrag = drag;
    if (body_) body_->SetAngularDamping(drag);
}

void Rigidbody::SetFixedRotation(bool fixed) {
    fixedRotation = fixed;
    if (!body_) return;
    body_->SetFixedRotation(fixed);
    // Box2D resets the mass data when this flag changes, which would lose a mass set by hand.
    ApplyMass();
}

void Rigidbody::SetSimulated(bool on) {
    if (simulated == on) return;
    simulated = on;
    if (world_ && body_) world_->BodyEnabledChanged(this);
}

void Rigidbody::MovePosition(Vec2 position) {
    if (!body_ || bodyType == BodyType::Static) {
        // Nothing sweeps a static body: it is simply put there.
        GetObject()->SetPosition(position);
        return;
    }
    moveTarget_ = position;
    hasMovePosition_ = true;
    // The flag is shared with MoveRotation, so a body enters the queue once however many moves are
    // asked for; a later target replaces the earlier one.
    if (!moving_) {
        moving_ = true;
        world_->movers_.push_back(this);
    }
}

void Rigidbody::MoveRotation(float degrees) {
    if (!body_ || bodyType == BodyType::Static) {
        GetObject()->SetRotation(degrees);
        return;
    }
    moveAngle_ = degrees * kDegToRad;
    hasMoveRotation_ = true;
    if (!moving_) {
        moving_ = true;
        world_->movers_.push_back(this);
    }
}

Vec2 Rigidbody::Position() const {
    // After the object is moved by its transform, this still gives the old place until the world
    // syncs.
    return body_ ? FromB2(body_->GetPosition()) : GetObject()->Position().xy();
}

float Rigidbody::Rotation() const {
    return body_ ? body_->GetAngle() * kRadToDeg : GetObject()->Rotation();
}

bool Rigidbody::IsAwake() const {
    return body_ && body_->IsAwake();
}

void Rigidbody::WakeUp() {
    if (body_) body_->SetAwake(true);
}

}  // namespace eng
