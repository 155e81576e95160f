#pragma once
// A walker: patrols back and forth between the horizontal coordinates of two check points,
// on the floor under normal gravity or, with isBoolMoveBelow off, upside down along a ceiling
// (its body falls upwards). Its art faces left at horizontal scale 1. Nothing but the two
// points bounds the patrol: there is no floor or wall test.
#include "engine/base/Ref.h"
#include "game/enemies/EnemyManager.h"

namespace eng {
class Rigidbody;
}

class EnemyMoveLand : public EnemyManager {
public:
    static void Describe(eng::TypeTable<EnemyMoveLand>& t);

    /// Finds its own body.
    void Awake() override;
    /// Gravity scale 1 on the floor or -1 on the ceiling; the patrol starts.
    void Start() override;
    /// One patrol step towards the current check point; at the point it turns round.
    void FixedUpdate() override;

    bool IsMoveRight() const { return isMoveRight; }
    bool IsLife() const { return isLife; }

private:
    bool isBoolMoveBelow = true;
    float speedMoveLand = 2;
    eng::Ref<eng::Object> tfCheckPointRight;
    eng::Ref<eng::Object> tfCheckPointLeft;
    bool isMoveRight = false;
    eng::Ref<eng::Rigidbody> body;
    bool isLife = false;
};
