#pragma once
// A one-shot trigger line of the Duzid Orazo boss: the first body tagged "Player" to cross its
// own edge calls the boss of the scene to tfPointPlayerAppear; then the line switches itself
// off.
#include "engine/base/Behaviour.h"
#include "engine/base/Object.h"
#include "engine/base/Ref.h"
#include "engine/data/TypeRegistry.h"

namespace eng {
class Collider;
class EdgeCollider;
}  // namespace eng

class PointCheckPlayerBossNinja : public eng::Behaviour {
public:
    static void Describe(eng::TypeTable<PointCheckPlayerBossNinja>& t);

    /// Finds its own line.
    void Awake() override;
    void OnTriggerEnter(eng::Collider* other) override;

private:
    eng::Ref<eng::EdgeCollider> edgeLine;
    eng::Ref<eng::Object> tfPointPlayerAppear;
};
