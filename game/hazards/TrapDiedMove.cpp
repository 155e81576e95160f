#include "game/hazards/TrapDiedMove.h"

#include "engine/base/Time.h"
#include "engine/data/Fields.h"
#include "engine/physics/Collider.h"
#include "game/core/LayerManager.h"
#include "game/level/GameLevelManager.h"

namespace {
// Closer than this counts as arrived.
constexpr float kArrived = 0.00001f;
}  // namespace

void TrapDiedMove::Describe(eng::TypeTable<TrapDiedMove>& t) {
    t.Field("speedMove", &TrapDiedMove::speedMove)
        .Field("tfPointTarget", &TrapDiedMove::tfPointTarget);
}

void TrapDiedMove::Awake() {
    localEntry = GetObject()->Position().xy();
    // Read once: the far end stays put even if the marker moves later. Without a marker the
    // shuttle has nowhere to go and stands still.
    eng::Object* target = tfPointTarget.Get();
    localTarget = target ? target->Position().xy() : localEntry;
}

void TrapDiedMove::FixedUpdate() {
    const float step = speedMove * eng::Time::fixedDeltaTime;
    const eng::Vec2 end = isMove ? localTarget : localEntry;
    const eng::Vec2 next = eng::MoveTowards(GetObject()->Position().xy(), end, step);
    GetObject()->SetPosition(eng::Vec3(next, 0));
    if (eng::Distance(next, end) < kArrived) isMove = !isMove;
}

void TrapDiedMove::OnTriggerEnter(eng::Collider* other) {
    eng::Object* met = other ? other->BodyObject() : nullptr;
    if (!met || met->Layer() != LayerManager::iLayerPlayer) return;
    if (GameLevelManager* level = GameLevelManager::instance.Get()) level->PlayerDie();
}
