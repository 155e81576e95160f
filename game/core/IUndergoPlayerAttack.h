#pragma once
// What the player's bullets and the active hero's body can damage. Callers find it on the
// object that was hit with GetComponent<IUndergoPlayerAttack>(); no component, no attack.

class IUndergoPlayerAttack {
public:
    virtual ~IUndergoPlayerAttack() = default;
    /// Hit by one of the player's bullets carrying that damage.
    virtual void UndergoBulletPlayerAttack(int damage) = 0;
    /// Touched by the active hero's body, whose damage at that moment is damageCollision.
    virtual void UndergoCollisionPlayerAttack(int damageCollision) = 0;
};
