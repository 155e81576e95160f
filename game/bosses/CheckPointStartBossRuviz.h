#pragma once
// A boss's wake-up trigger: each time a body tagged "Player" enters its trigger area it sends
// "ActionBoss" to the object of bossScript (every behaviour there with that operation answers:
// the Ruviz and the Zedi Dore bosses) and logs "start Boss ruviz". It stays armed.
#include "engine/base/Behaviour.h"
#include "engine/base/Ref.h"
#include "engine/data/TypeRegistry.h"

namespace eng {
class Collider;
}

class CheckPointStartBossRuviz : public eng::Behaviour {
public:
    static void Describe(eng::TypeTable<CheckPointStartBossRuviz>& t);

    void OnTriggerEnter(eng::Collider* other) override;

private:
    eng::Ref<eng::Behaviour> bossScript;
};
