/*
 * Schedules the advert owed at a level's end around the two result screens. AdvertAfterResult
 * records the debt and the time; then either Update asks for the advert once the open screen has
 * settled, or Leave does so when the player goes first. The path that asks clears advertOwed_
 * beforehand, so the other one does not ask again. The waits are measured in game time, so a
 * stopped clock holds them too.
 */
#include "game/ui/level/DisplayNotificationManager.h"

#include <utility>

#include "engine/base/Object.h"
#include "engine/base/Ref.h"
#include "engine/base/Time.h"
#include "engine/data/Fields.h"
#include "game/services/AdmobManager.h"
#include "game/ui/level/DisplayGameFinish.h"
#include "game/ui/level/DisplayGameOver.h"
#include "game/ui/level/DisplayPanel.h"

void DisplayNotificationManager::Describe(eng::TypeTable<DisplayNotificationManager>& t) {
    t.Op("OffAllDisplayNotification", &DisplayNotificationManager::OffAllDisplayNotification)
        .Op("ShowDisplayGameOver", &DisplayNotificationManager::ShowDisplayGameOver);
}

void DisplayNotificationManager::Awake() {
    displayGameFinish = GetObject()->GetComponentInChildren<DisplayGameFinish>(true);
    displayGameOver = GetObject()->GetComponentInChildren<DisplayGameOver>(true);
}

void DisplayNotificationManager::OffAllDisplayNotification() {
    if (auto* finish = displayGameFinish.Get()) finish->OffDisplayGameFinish();
    if (auto* over = displayGameOver.Get()) over->OffDisplayGameOver();
}

void DisplayNotificationManager::ShowDisplayFinish(int numberStar, int point) {
    if (auto* finish = displayGameFinish.Get()) finish->ShowDisplayFinish(numberStar, point);
}

void DisplayNotificationManager::ShowDisplayGameOver(int point) {
    if (auto* over = displayGameOver.Get()) over->ShowDisplayGameOver(point);
}

void DisplayNotificationManager::AdvertAfterResult() {
    advertOwed_ = true;
    askedAt_ = eng::Time::time;
    // Reset so that a moment noted for an earlier result cannot count towards this one.
    revealedAt_ = -1;
}

bool DisplayNotificationManager::ScreenOpen(bool& revealing) const {
    revealing = false;
    // The finish screen is asked first, so it decides the answer if both panels are shown.
    if (auto* finish = displayGameFinish.Get(); finish && DisplayPanel::IsShown(finish->Group())) {
        revealing = finish->Revealing();
        return true;
    }
    if (auto* over = displayGameOver.Get(); over && DisplayPanel::IsShown(over->Group())) {
        revealing = over->Counting();
        return true;
    }
    return false;
}

void DisplayNotificationManager::Update() {
    if (!advertOwed_ || leaving_) return;
    bool revealing = false;
    if (!ScreenOpen(revealing)) return;
    const double now = eng::Time::time;
    if (revealing) {
        // Any movement starts the stillness wait afresh.
        revealedAt_ = -1;
        return;
    }
    if (revealedAt_ < 0) revealedAt_ = now;
    // Both waits must be over. Asked at 10.0 with the reveal ending at 11.4, the first wait is up
    // at 11.5 but the second runs to 11.65.
    if (now - askedAt_ < kAdvertDelay || now - revealedAt_ < kAdvertAfterReveal) return;
    advertOwed_ = false;
    if (AdmobManager* admob = AdmobManager::instance.Get()) admob->ShowInterstitialAd();
}

void DisplayNotificationManager::Leave(std::function<void()> leave) {
    if (leaving_) return;  // the first way out chosen is the one taken
    AdmobManager* admob = AdmobManager::instance.Get();
    if (!advertOwed_ || !admob) {
        if (leave) leave();
        return;
    }
    advertOwed_ = false;
    // Holds until the advert's answer arrives; meanwhile Update does nothing and further presses
    // return at the top.
    leaving_ = true;
    admob->HideBanner();
    // The answer may come after this screen is gone; the way out then goes with it.
    admob->ShowInterstitialAd(
        [self = eng::Ref<DisplayNotificationManager>(this), leave = std::move(leave)] {
            DisplayNotificationManager* notes = self.Get();
            if (!notes) return;
            notes->leaving_ = false;
            if (leave) leave();
        });
}
