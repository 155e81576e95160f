/*
 * Works in two stages that share listObjMeteors: Start creates the meteors and records them, and
 * the first entry of the player walks that list and launches each one. The meteors then fly by
 * their own fixed step.
 */
#include "game/traps/TrapMeteors.h"

#include "engine/base/Random.h"
#include "engine/data/Fields.h"
#include "engine/physics/BoxCollider.h"
#include "game/traps/ElementMeteors.h"

void TrapMeteors::Describe(eng::TypeTable<TrapMeteors>& t) {
    t.Field("numberMeteors", &TrapMeteors::numberMeteors)
        .Field("speedMoveMeteors", &TrapMeteors::speedMoveMeteors)
        .Field("directionMeteorsDrop", &TrapMeteors::directionMeteorsDrop)
        .Field("distanceIns", &TrapMeteors::distanceIns)
        .Field("objMeteors", &TrapMeteors::objMeteors)
        .Field("tfPoinAttackMeteors", &TrapMeteors::tfPoinAttackMeteors);
}

void TrapMeteors::Awake() {
    boxColl = GetObject()->GetComponent<eng::BoxCollider>();
}

void TrapMeteors::Start() {
    eng::Object* centre = tfPoinAttackMeteors.Get();
    // Without a centre or a template no cloud is placed, and a later launch finds an empty list.
    if (!centre || objMeteors.Empty()) return;
    for (int i = 0; i < numberMeteors; ++i) {
        // dx first, then dy, from the same range.
        const float dx = eng::Random::Range(distanceIns.x, distanceIns.y);
        const float dy = eng::Random::Range(distanceIns.x, distanceIns.y);
        // With the centre at (10, 5) and distanceIns (-2, 2), x falls between 8 and 12 and y
        // between 3 and 7; depth is 0 whatever the centre's.
        const eng::Vec3 at{centre->Position().x + dx, centre->Position().y + dy, 0};
        if (eng::Object* meteor = eng::Instantiate(objMeteors, at, 0, centre))
            listObjMeteors.emplace_back(meteor);
    }
}

void TrapMeteors::OnTriggerEnter(eng::Collider* other) {
    eng::Object* met = other ? other->BodyObject() : nullptr;
    if (isLaunched || !met || !met->CompareTag("Player")) return;
    // Off first: the cloud is launched only once.
    isLaunched = true;
    if (boxColl) boxColl->SetEnabled(false);
    for (const eng::Ref<eng::Object>& ref : listObjMeteors) {
        // Drawn before the check below, so a meteor that is gone still uses up its draw and the
        // speeds of the later ones do not shift.
        const float speed = eng::Random::Range(speedMoveMeteors.x, speedMoveMeteors.y);
        eng::Object* meteor = ref.Get();
        if (!meteor) continue;
        // A meteor shot down is launched too; being inactive, it does nothing with it.
        if (ElementMeteors* m = meteor->GetComponent<ElementMeteors>())
            m->ActionMeteors(speed, directionMeteorsDrop);
    }
}
