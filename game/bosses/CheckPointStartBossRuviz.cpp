/*
 * Turns a hero's entry into the trigger area into an "ActionBoss" message. The message goes out by
 * name, so this trigger depends on no boss class.
 */
#include "game/bosses/CheckPointStartBossRuviz.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/base/Object.h"
#include "engine/data/Fields.h"
#include "engine/physics/Collider.h"

void CheckPointStartBossRuviz::Describe(eng::TypeTable<CheckPointStartBossRuviz>& t) {
    t.Field("bossScript", &CheckPointStartBossRuviz::bossScript);
}

void CheckPointStartBossRuviz::OnTriggerEnter(eng::Collider* other) {
    // The party met is the object carrying the entering body (a hero's root).
    eng::Object* met = other ? other->BodyObject() : nullptr;
    if (!met || !met->CompareTag("Player")) return;
    // A reference that yields nothing skips the message, but the line after this block is logged
    // all the same.
    if (eng::Behaviour* boss = bossScript.Get()) {
        eng::Object* target = boss->GetObject();
        if (!target->SendMessage("ActionBoss"))
            eng::Log::Warning("no receiver of \"ActionBoss\" on \"" + target->Name() + "\"");
    }
    eng::Log::Info("start Boss ruviz");
}
