#pragma once
// The advertising subsystem: owns the advertising service of this build and, once per frame on
// the game thread, moves the shown advert on by the frame's real time and puts it on screen.
//
// Desktop and test builds use the simulated service (AdsSimulator). Its callbacks come on its
// own thread; whoever registers them hands them over to the game thread (see AdsService).
// Headless runs set closeByItself so every advert ends by itself.
#include <memory>

#include "engine/base/Subsystem.h"
#include "engine/platform/AdsPresenter.h"
#include "engine/platform/AdsSimulator.h"

namespace eng {

class AdsSystem : public Subsystem {
public:
    explicit AdsSystem(AdsSimulatorSettings settings = {});
    ~AdsSystem() override;
    AdsSystem(const AdsSystem&) = delete;
    AdsSystem& operator=(const AdsSystem&) = delete;

    /// The current runtime's advertising system, or nullptr when none is installed.
    static AdsSystem* Current();

    AdsService& Service() { return *simulator_; }
    AdsSimulator& Simulator() { return *simulator_; }
    AdsPresenter& Presenter() { return *presenter_; }

    /// Animate phase: the shown advert runs on by Time::unscaledDeltaTime (adverts run while
    /// the game's time is stopped), then the widgets follow.
    void Run(Phase phase, float dt) override;

private:
    std::unique_ptr<AdsSimulator> simulator_;  // declared first: the presenter goes before it
    std::unique_ptr<AdsPresenter> presenter_;
};

}  // namespace eng
