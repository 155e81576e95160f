/*
 * Counts the points up in a per-frame routine that the show and hide methods start and stop.
 * Hiding also clears the handle, so Counting answers false afterwards. Both buttons hand their
 * closing and loading steps to LeaveBy, which lets the notification manager hold them back until
 * an owed advert has been dismissed.
 */
#include "game/ui/level/DisplayGameOver.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/base/Object.h"
#include "engine/base/Runtime.h"
#include "engine/base/Time.h"
#include "engine/data/Fields.h"
#include "game/core/LevelManager.h"
#include "game/core/LoadingScenes.h"
#include "game/services/AdmobManager.h"
#include "game/ui/level/DisplayNotificationManager.h"
#include "game/ui/level/DisplayPanel.h"

void DisplayGameOver::Describe(eng::TypeTable<DisplayGameOver>& t) {
    t.Field("textPoint", &DisplayGameOver::textPoint)
        .Op("ShowDisplayGameOver", &DisplayGameOver::ShowDisplayGameOver)
        .Op("OffDisplayGameOver", &DisplayGameOver::OffDisplayGameOver)
        .Op("EventButtonHome", &DisplayGameOver::EventButtonHome)
        .Op("EventButtonResetLevel", &DisplayGameOver::EventButtonResetLevel);
}

void DisplayGameOver::Awake() {
    canvasGroup = GetObject()->GetComponent<eng::WidgetGroup>();
}

void DisplayGameOver::ShowDisplayGameOver(int point) {
    if (auto* admob = AdmobManager::instance.Get()) admob->ShowBanner();
    OnDisplayGameOver();
    // A count left from an earlier showing would share pointCurrent with the new one, and both
    // would add to it in each frame.
    StopRoutine(countRoutine);
    countRoutine = StartRoutine(WaitShowPoint(point));
}

void DisplayGameOver::OffDisplayGameOver() {
    if (auto* admob = AdmobManager::instance.Get()) admob->HideBanner();
    DisplayPanel::Hide(canvasGroup.Get());
    StopRoutine(countRoutine);
    countRoutine = {};
}

void DisplayGameOver::EventButtonHome() {
    LeaveBy([this] {
        OffDisplayGameOver();
        if (auto* loading = LoadingScenes::instance.Get()) loading->ShowLoadingMainMenu();
    });
}

void DisplayGameOver::EventButtonResetLevel() {
    LeaveBy([this] {
        OffDisplayGameOver();
        if (auto* levels = LevelManager::instance.Get()) levels->LoadingLevelCurrentPlayGame();
    });
}

void DisplayGameOver::LeaveBy(std::function<void()> leave) {
    // Without a holder above this object there is no advert to wait for, so the way out runs at
    // once.
    if (auto* notes = GetObject()->GetComponentInParent<DisplayNotificationManager>())
        notes->Leave(std::move(leave));
    else
        leave();
}

bool DisplayGameOver::Counting() const {
    return countRoutine && eng::Runtime::Get().RoutineRunning(countRoutine);
}

void DisplayGameOver::OnDisplayGameOver() {
    DisplayPanel::Show(canvasGroup.Get());
}

eng::Routine DisplayGameOver::WaitShowPoint(int point) {
    pointCurrent = 0;
    if (textPoint) textPoint->SetText("0");
    // The count takes about kCountSeconds whatever the points: a long run is not made to wait
    // minutes for its number.
    const float target = static_cast<float>(point);
    // The floor of 1 keeps the rate above zero when there are no points. With 250 points the rate
    // is 250 per second, so a frame of 0.02 seconds adds 5.
    const float rate = std::max(target, 1.0f) / kCountSeconds;
    for (;;) {
        pointCurrent += eng::Time::deltaTime * rate;
        const bool done = pointCurrent >= target;
        // Clamped so that the last step cannot write more than was earned: 248 plus 5 is written
        // as 250.
        if (done) pointCurrent = target;
        if (textPoint) textPoint->SetText(std::to_string(static_cast<int>(pointCurrent)));
        // The wait comes before the exit, so the routine is still unfinished in the frame that
        // writes the final number.
        co_await eng::NextFrame{};
        if (done) break;
    }
}
