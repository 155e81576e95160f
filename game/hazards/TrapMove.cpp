/*
 * Moves a platform to its target after the player touches it. The collision callback sets isMove,
 * and FixedUpdate steps towards the target and clears the flag on arrival or when there is no
 * target.
 */
#include "game/hazards/TrapMove.h"

#include "engine/base/Behaviour.h"
#include "engine/base/Time.h"
#include "engine/data/Fields.h"
#include "game/core/LayerManager.h"

namespace {
// Closer than this counts as arrived.
constexpr float kArrived = 0.00001f;
}  // namespace

void TrapMove::Describe(eng::TypeTable<TrapMove>& t) {
    t.Field("speedMove", &TrapMove::speedMove).Field("tfTarget", &TrapMove::tfTarget);
}

void TrapMove::Start() {
    isMove = false;
}

void TrapMove::FixedUpdate() {
    if (!isMove) return;
    eng::Object* target = tfTarget.Get();
    if (!target) {
        isMove = false;  // nowhere to go
        return;
    }
    eng::Object* self = GetObject();
    const eng::Vec2 goal = target->Position().xy();
    const eng::Vec2 next =
        eng::MoveTowards(self->Position().xy(), goal, speedMove * eng::Time::fixedDeltaTime);
    self->SetPosition(eng::Vec3(next, 0));
    if (eng::Distance(next, goal) < kArrived) isMove = false;
}

// A contact after arrival sets the flag again, which moves the platform only if its target has
// moved away since.
void TrapMove::OnCollisionEnter(const eng::Collision& collision) {
    if (collision.other && collision.other->Layer() == LayerManager::iLayerPlayer) isMove = true;
}
