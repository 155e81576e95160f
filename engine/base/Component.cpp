#include "engine/base/Component.h"

#include "engine/base/Behaviour.h"
#include "engine/base/Object.h"
#include "engine/base/Runtime.h"

namespace eng {

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled || Removed()) return;
    enabled_ = enabled;
    if (object_ && Runtime::Current()) Runtime::Get().ComponentEnabledChanged(this);
}

Behaviour::~Behaviour() {
    if (auto* rt = Runtime::Current()) rt->StopRoutines(this);
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    return Runtime::Get().StartRoutine(this, std::move(routine));
}

void Behaviour::StopRoutine(RoutineHandle handle) { Runtime::Get().StopRoutine(handle); }

void Behaviour::StopAllRoutines() { Runtime::Get().StopRoutines(this); }

}  // namespace eng
