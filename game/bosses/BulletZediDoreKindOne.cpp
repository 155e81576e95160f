/*
 * Advances the bullet on each physics step from the speed and direction stored by the base's
 * ActionBullet, and counts its age.
 */
#include "game/bosses/BulletZediDoreKindOne.h"

#include "engine/base/Object.h"
#include "engine/base/Time.h"
#include "engine/data/Fields.h"

void BulletZediDoreKindOne::Describe(eng::TypeTable<BulletZediDoreKindOne>& t) {
    t.Field("timeLife", &BulletZediDoreKindOne::timeLife);
}

void BulletZediDoreKindOne::FixedUpdate() {
    const float dt = eng::Time::fixedDeltaTime;
    timeLifeCurrent += dt;
    if (timeLifeCurrent > timeLife) GetObject()->SetActive(false);
    // Applied in the object's own axes, so a rotated bullet flies along its rotated direction.
    GetObject()->Translate(directionMove * speedMove * dt, eng::Space::Self);
}
