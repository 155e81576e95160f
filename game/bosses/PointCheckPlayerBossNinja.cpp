/*
 * Passes the player's crossing to the boss recorded in BossDuzidOrazo::instance, which receives
 * the x and y of the appearance point. Awake must have found the edge first, because
 * OnTriggerEnter switches it off through edgeLine.
 */
#include "game/bosses/PointCheckPlayerBossNinja.h"

#include "engine/data/Fields.h"
#include "engine/physics/Collider.h"
#include "engine/physics/EdgeCollider.h"
#include "game/bosses/BossDuzidOrazo.h"

void PointCheckPlayerBossNinja::Describe(eng::TypeTable<PointCheckPlayerBossNinja>& t) {
    t.Field("tfPointPlayerAppear", &PointCheckPlayerBossNinja::tfPointPlayerAppear);
}

void PointCheckPlayerBossNinja::Awake() {
    edgeLine = GetObject()->GetComponent<eng::EdgeCollider>();
}

void PointCheckPlayerBossNinja::OnTriggerEnter(eng::Collider* other) {
    eng::Object* met = other ? other->BodyObject() : nullptr;
    // Other bodies leave here, before the switch-off, so they do not use up the line.
    if (!met || !met->CompareTag("Player")) return;
    BossDuzidOrazo* boss = BossDuzidOrazo::instance.Get();
    if (boss && tfPointPlayerAppear) boss->PlayerAppear(tfPointPlayerAppear->Position().xy());
    // One call per line: the line goes out even when nothing answered it.
    if (eng::EdgeCollider* line = edgeLine.Get()) line->SetEnabled(false);
}
