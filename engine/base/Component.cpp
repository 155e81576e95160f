/*
 * Holds the out-of-line parts of Component and Behaviour, which mostly forward to the current
 * Runtime.
 */
#include "engine/base/Component.h"

#include <mutex>
#include <typeindex>
#include <unordered_map>

#include "engine/base/Behaviour.h"
#include "engine/base/Object.h"
#include "engine/base/Runtime.h"

namespace eng {

int Component::NumberOfType(const std::type_info& type) {
    static std::mutex mutex;
    static std::unordered_map<std::type_index, int> numbers;
    std::lock_guard lock(mutex);
    // The size is read before the insertion, so new types get 0, 1, 2 and so on; a known type
    // keeps its number.
    auto [it, added] = numbers.try_emplace(type, static_cast<int>(numbers.size()));
    return it->second;
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled || Removed()) return;
    enabled_ = enabled;
    if (object_ && Runtime::Current()) Runtime::Get().ComponentEnabledChanged(this);
}

Behaviour::~Behaviour() {
    // The runtime may already be gone when a behaviour is destroyed, hence Current() with a null
    // check rather than Get().
    if (auto* rt = Runtime::Current()) rt->StopRoutines(this);
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    return Runtime::Get().StartRoutine(this, std::move(routine));
}

void Behaviour::StopRoutine(RoutineHandle handle) {
    Runtime::Get().StopRoutine(handle);
}

void Behaviour::StopAllRoutines() {
    Runtime::Get().StopRoutines(this);
}

}  // namespace eng
