/*
 * Takes one hint's panel through Waiting, Showing and Done, never backwards. Awake hides the panel
 * and goes straight to Done when the hint's bit is already stored. Update otherwise waits for play
 * and the hero, stores the bit, and from then on works out the panel's alpha from the time
 * elapsed. All hints share one stored integer.
 */
#include "game/level/TeachingHint.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/Object.h"
#include "engine/base/Time.h"
#include "engine/data/Fields.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/WidgetGroup.h"
#include "game/level/GameLevelManager.h"
#include "game/player/PlayerManager.h"

namespace {
bool ValidBit(int bit) {
    // Bit 31 is the sign bit of a 32-bit int, and a negative shift is undefined, so 0 to 30 are
    // the usable places.
    return bit >= 0 && bit <= 30;
}
}  // namespace

void TeachingHint::Describe(eng::TypeTable<TeachingHint>& t) {
    t.Field("positionX", &TeachingHint::positionX)
        .Field("hintBit", &TeachingHint::hintBit)
        .Field("timeShow", &TeachingHint::timeShow)
        .Field("timeFade", &TeachingHint::timeFade);
}

bool TeachingHint::WasShown(int hintBit) {
    if (!ValidBit(hintBit)) return true;  // a hint without a place in the record never shows
    // A stored 5 is binary 101: hints 0 and 2 have been shown, hint 1 has not.
    return (eng::Platform::Prefs().GetInt(kPreference, 0) >> hintBit) & 1;
}

void TeachingHint::Awake() {
    group = GetObject()->GetComponent<eng::WidgetGroup>();
    if (eng::WidgetGroup* g = group.Get()) {
        // Whatever the scene data says: a hint never stands between the player and the game.
        g->SetBlocksInput(false);
        g->SetInteractable(false);
    }
    SetAlpha(0);
    if (WasShown(hintBit)) phase = Phase::Done;
}

void TeachingHint::Update() {
    switch (phase) {
        case Phase::Done:
            return;
        case Phase::Waiting: {
            if (!GameLevelManager::isPlayGame) return;
            PlayerManager* player = PlayerManager::instance.Get();
            eng::Object* hero = player ? player->tfHeroPlay.Get() : nullptr;
            if (!hero || hero->Position().x < positionX) return;
            if (WasShown(hintBit)) {  // another copy of the hint came first
                phase = Phase::Done;
                return;
            }
            // Recorded as the hint appears, not when it ends, so leaving the level halfway through
            // does not bring it back.
            MarkShown();
            phase = Phase::Showing;
            timeCurrent = 0;
            [[fallthrough]];
        }
        case Phase::Showing: {
            timeCurrent += eng::Time::deltaTime;
            const float fade = std::max(timeFade, 0.0f);
            // Negative times count as 0. With a fade of 0.5 and 4 seconds shown, the end is at 5
            // seconds.
            const float end = fade + std::max(timeShow, 0.0f) + fade;
            if (timeCurrent >= end) {
                SetAlpha(0);
                phase = Phase::Done;
                return;
            }
            float alpha = 1;
            // The test for a fade above 0 prevents a division by zero; without a fade the panel is
            // at full alpha at once. With a fade of 0.5 and the end at 5, alpha is 0.5 both at
            // 0.25 and at 4.75 seconds.
            if (fade > 0 && timeCurrent < fade) alpha = timeCurrent / fade;
            if (fade > 0 && timeCurrent > end - fade) alpha = (end - timeCurrent) / fade;
            SetAlpha(alpha);
            return;
        }
    }
}

void TeachingHint::SetAlpha(float alpha) {
    if (eng::WidgetGroup* g = group.Get()) g->SetAlpha(std::clamp(alpha, 0.0f, 1.0f));
}

void TeachingHint::MarkShown() const {
    eng::Preferences& prefs = eng::Platform::Prefs();
    // The new bit is added to the value just read, so the marks of other hints stay.
    prefs.SetInt(kPreference, prefs.GetInt(kPreference, 0) | (1 << hintBit));
    // A hint lost with the store is shown again next time; nothing more is at stake.
    if (!prefs.Save()) eng::Log::Info("cannot store the hints shown: " + prefs.LastError());
}
