/*
 * Drives the simulated advert once per Animate phase by real elapsed time; other phases do
 * nothing.
 */
#include "engine/platform/AdsSystem.h"

#include "engine/base/Runtime.h"
#include "engine/base/Time.h"

namespace eng {

// simulator_ is declared first and so built first, which matters because the presenter's
// constructor argument dereferences it.
AdsSystem::AdsSystem(AdsSimulatorSettings settings)
    : simulator_(std::make_unique<AdsSimulator>(settings)),
      presenter_(std::make_unique<AdsPresenter>(*simulator_)) {}

AdsSystem::~AdsSystem() = default;

AdsSystem* AdsSystem::Current() {
    Runtime* rt = Runtime::Current();
    return rt ? rt->GetSystem<AdsSystem>() : nullptr;
}

void AdsSystem::Run(Phase phase, float) {
    if (phase != Phase::Animate) return;
    simulator_->Advance(Time::unscaledDeltaTime);
    presenter_->Sync(simulator_->Screen());
}

}  // namespace eng
