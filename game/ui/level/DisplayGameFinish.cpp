/*
 * Opens the end-of-level panel along with a banner ad, reveals the earned stars one by one in a
 * routine, and leaves for the main menu, the same level or the next. The button handlers wrap
 * their steps in a closure for LeaveBy, which hands it to a notification manager found through the
 * hierarchy or, if there is none, runs it on the spot. Each closure closes the panel first, which
 * also stops the reveal and hides the banner, and then asks for the load.
 */
#include "game/ui/level/DisplayGameFinish.h"

#include <string>
#include <utility>

#include "engine/audio/AudioClip.h"
#include "engine/base/Log.h"
#include "engine/base/Object.h"
#include "engine/base/Runtime.h"
#include "engine/base/Time.h"
#include "engine/data/Fields.h"
#include "game/core/LevelManager.h"
#include "game/core/LoadingScenes.h"
#include "game/services/AdmobManager.h"
#include "game/services/SoundManager.h"
#include "game/ui/level/DisplayNotificationManager.h"
#include "game/ui/level/DisplayPanel.h"

void DisplayGameFinish::Describe(eng::TypeTable<DisplayGameFinish>& t) {
    t.Field("imageStar_1", &DisplayGameFinish::imageStar_1)
        .Field("imageStar_2", &DisplayGameFinish::imageStar_2)
        .Field("imageStar_3", &DisplayGameFinish::imageStar_3)
        .Field("spriteStarFull", &DisplayGameFinish::spriteStarFull)
        .Field("spriteStarFail", &DisplayGameFinish::spriteStarFail)
        .Field("textPoint", &DisplayGameFinish::textPoint)
        .Field("imageButtonLoadNextLevel", &DisplayGameFinish::imageButtonLoadNextLevel)
        .Field("acStar", &DisplayGameFinish::acStar)
        .Field("volumeStar", &DisplayGameFinish::volumeStar)
        .Field("textGameComplete", &DisplayGameFinish::textGameComplete)
        .Op("OffDisplayGameFinish", &DisplayGameFinish::OffDisplayGameFinish)
        .Op("EventButtonHome", &DisplayGameFinish::EventButtonHome)
        .Op("EventButtonResetLevel", &DisplayGameFinish::EventButtonResetLevel)
        .Op("EventButtonNextLevel", &DisplayGameFinish::EventButtonNextLevel);
}

void DisplayGameFinish::Awake() {
    canvasGroup = GetObject()->GetComponent<eng::WidgetGroup>();
}

void DisplayGameFinish::ShowDisplayFinish(int numberStar, int point) {
    if (auto* admob = AdmobManager::instance.Get()) admob->ShowBanner();
    OnDisplayGameFinish();
    // Two reveals at once would share starCurrent and timeCurrent and disturb each other's count,
    // so an earlier one is stopped first.
    StopRoutine(revealRoutine);
    revealRoutine = StartRoutine(WaitShowStarAndPoint(numberStar, point));
    // After the catalogue's last level there is no next level to offer.
    if (auto* levels = LevelManager::instance.Get())
        if (levels->indexLevelLoadScene == static_cast<int>(levels->allLevelGame.size()))
            if (imageButtonLoadNextLevel) {
                // The index counts from one here: in a catalogue of 10 levels this branch runs at
                // index 10.
                imageButtonLoadNextLevel->SetEnabled(false);
                if (textGameComplete) textGameComplete->SetEnabled(true);
            }
}

void DisplayGameFinish::OffDisplayGameFinish() {
    if (auto* admob = AdmobManager::instance.Get()) admob->HideBanner();
    DisplayPanel::Hide(canvasGroup.Get());
    // Otherwise the stars and their sounds would carry on behind the hidden panel.
    StopRoutine(revealRoutine);
    revealRoutine = {};
}

void DisplayGameFinish::EventButtonHome() {
    LeaveBy([this] {
        OffDisplayGameFinish();
        if (auto* loading = LoadingScenes::instance.Get()) loading->ShowLoadingMainMenu();
    });
}

void DisplayGameFinish::EventButtonResetLevel() {
    LeaveBy([this] {
        OffDisplayGameFinish();
        if (auto* levels = LevelManager::instance.Get()) levels->LoadingLevelCurrentPlayGame();
    });
}

// The manager takes over the closure, so whatever must happen on leaving belongs inside it; code
// placed after a LeaveBy call could not count on those steps having run.
void DisplayGameFinish::LeaveBy(std::function<void()> leave) {
    if (auto* notes = GetObject()->GetComponentInParent<DisplayNotificationManager>())
        notes->Leave(std::move(leave));
    else
        leave();
}

void DisplayGameFinish::EventButtonNextLevel() {
    LeaveBy([this] {
        OffDisplayGameFinish();
        if (auto* levels = LevelManager::instance.Get()) levels->LoadingNextLevelPlayGame();
        eng::Log::Info("Button Next Level");
    });
}

bool DisplayGameFinish::Revealing() const {
    // The handle stays set when the reveal finishes by itself, so the runtime has to be asked as
    // well.
    return revealRoutine && eng::Runtime::Get().RoutineRunning(revealRoutine);
}

void DisplayGameFinish::OnDisplayGameFinish() {
    DisplayPanel::Show(canvasGroup.Get());
}

// Stars are numbered from one; any other number gives null, which the reveal skips.
eng::Image* DisplayGameFinish::Star(int number) const {
    switch (number) {
        case 1:
            return imageStar_1.Get();
        case 2:
            return imageStar_2.Get();
        case 3:
            return imageStar_3.Get();
        default:
            return nullptr;
    }
}

eng::Routine DisplayGameFinish::WaitShowStarAndPoint(int numberStar, int point) {
    // The counters are members and keep their values from an earlier reveal, so each run resets
    // them.
    starCurrent = 0;
    timeCurrent = 0;
    timeEffect = 0.5f;
    if (textPoint) textPoint->SetText(std::to_string(point));
    // All three stars start out empty, so a result of 0 stars shows three empty ones and skips the
    // loop below.
    for (int i = 1; i <= 3; ++i)
        if (eng::Image* star = Star(i)) star->SetSprite(spriteStarFail);
    while (starCurrent < numberStar) {
        timeCurrent += eng::Time::deltaTime;
        // With frames of 0.2 seconds the sums are 0.2, 0.4 and 0.6, so a star appears on every
        // third frame and three stars take nine.
        if (timeCurrent > timeEffect) {
            timeCurrent = 0;  // the time beyond the interval is dropped
            ++starCurrent;
            if (eng::Image* star = Star(starCurrent)) star->SetSprite(spriteStarFull);
            if (SoundManager* sound = SoundManager::instance.Get())
                sound->PlaySfx(acStar, volumeStar);
        }
        // Gives the frame back: without it the loop would add the same deltaTime over and over and
        // fill all the stars at once.
        co_await eng::NextFrame{};
    }
}
