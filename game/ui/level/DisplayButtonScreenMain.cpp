/*
 * Passes button presses on to the input hub, the player hub and the pause and shop screens, and
 * redraws the attack and hero buttons when told to. A hero press goes through SelectionHero, which
 * raises isTimeDelay if the hero really changed; FixedUpdate then counts the lock down and clears
 * the flag. The other managers are looked up at each press, so they need not exist when this panel
 * wakes. Awake has to run before the panel is shown or hidden, since it fetches the widget group.
 */
#include "game/ui/level/DisplayButtonScreenMain.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/base/Object.h"
#include "engine/base/Time.h"
#include "engine/data/Fields.h"
#include "game/level/GameLevelManager.h"
#include "game/player/PlayerControlManager.h"
#include "game/player/PlayerManager.h"
#include "game/ui/level/DisplayGameLevelManager.h"
#include "game/ui/level/DisplayOtherManager.h"
#include "game/ui/level/DisplayPanel.h"

void DisplayButtonScreenMain::Describe(eng::TypeTable<DisplayButtonScreenMain>& t) {
    t.Field("timeDelayChangeHero", &DisplayButtonScreenMain::timeDelayChangeHero)
        .Field("BT_SelectionHeroRed", &DisplayButtonScreenMain::BT_SelectionHeroRed)
        .Field("BT_SelectionHeroBlue", &DisplayButtonScreenMain::BT_SelectionHeroBlue)
        .Field("BT_SelectionHeroGreen", &DisplayButtonScreenMain::BT_SelectionHeroGreen)
        .Field("BT_Attack", &DisplayButtonScreenMain::BT_Attack)
        .Field("ringSelectionHeroRed", &DisplayButtonScreenMain::ringSelectionHeroRed)
        .Field("ringSelectionHeroBlue", &DisplayButtonScreenMain::ringSelectionHeroBlue)
        .Field("ringSelectionHeroGreen", &DisplayButtonScreenMain::ringSelectionHeroGreen)
        .Op("EventButtonJump", &DisplayButtonScreenMain::EventButtonJump)
        .Op("EventButtonAttack", &DisplayButtonScreenMain::EventButtonAttack)
        .Op("EventButtonPauseGame", &DisplayButtonScreenMain::EventButtonPauseGame)
        .Op("EventButtonShop", &DisplayButtonScreenMain::EventButtonShop)
        .Op("EventButtonSelectionHeroRed", &DisplayButtonScreenMain::EventButtonSelectionHeroRed)
        .Op("EventButtonSelectionHeroBlue", &DisplayButtonScreenMain::EventButtonSelectionHeroBlue)
        .Op("EventButtonSelectionHeroGreen",
            &DisplayButtonScreenMain::EventButtonSelectionHeroGreen)
        .Op("OnDisplayButtonScreenMain", &DisplayButtonScreenMain::OnDisplayButtonScreenMain)
        .Op("OffDisplayButtonScreenMain", &DisplayButtonScreenMain::OffDisplayButtonScreenMain)
        .Op("EffectButtonAttack", &DisplayButtonScreenMain::EffectButtonAttack);
}

void DisplayButtonScreenMain::Awake() {
    canvasGroup = GetObject()->GetComponent<eng::WidgetGroup>();
}

void DisplayButtonScreenMain::Start() {
    timeDelayChangeHeroCurrent = 0;
    isTimeDelay = false;
}

void DisplayButtonScreenMain::FixedUpdate() {
    TimeDelayChangeHero();
}

void DisplayButtonScreenMain::EventButtonJump() {
    if (auto* control = PlayerControlManager::instance.Get()) control->EventButtonJump();
}

void DisplayButtonScreenMain::EventButtonAttack() {
    if (auto* control = PlayerControlManager::instance.Get()) control->EventButtonAttack();
}

void DisplayButtonScreenMain::EventButtonPauseGame() {
    // The screen is reached through two links, the hub and its holder of other screens; if one of
    // them or the screen itself is missing, the press ends here quietly.
    if (auto* hub = DisplayGameLevelManager::instance.Get())
        if (auto* other = hub->displayOtherManager.Get())
            if (auto* pause = other->displayGamePause.Get()) pause->OnDisplayGamePause();
}

void DisplayButtonScreenMain::EventButtonShop() {
    eng::Log::Info("Open Shop");
    if (auto* hub = DisplayGameLevelManager::instance.Get())
        if (auto* other = hub->displayOtherManager.Get())
            if (auto* shop = other->displayShopGame.Get()) shop->OnDisplayShopGame();
}

void DisplayButtonScreenMain::EventButtonSelectionHeroRed() {
    SelectionHero(CharacterHero::HeroRed);
}

void DisplayButtonScreenMain::EventButtonSelectionHeroBlue() {
    SelectionHero(CharacterHero::HeroBlue);
}

void DisplayButtonScreenMain::EventButtonSelectionHeroGreen() {
    SelectionHero(CharacterHero::HeroGreen);
}

void DisplayButtonScreenMain::SelectionHero(CharacterHero hero) {
    if (isTimeDelay) return;  // dropped, not queued
    PlayerManager* player = PlayerManager::instance.Get();
    if (!player) return;
    // Kept so that the result of ChangeHero can be judged by comparing the hero before and after
    // the call.
    const CharacterHero before = player->characterHero;
    player->ChangeHero(hero);
    if (auto* level = GameLevelManager::instance.Get())
        EffectButtonAttack(level->GetBullet(hero) > 0);
    // A press that leaves the hero as it was starts no lock, so the next press is taken at once.
    if (player->characterHero != before) isTimeDelay = true;
}

void DisplayButtonScreenMain::TimeDelayChangeHero() {
    if (!isTimeDelay) return;
    // The lock ends on a whole fixed step, the first one to pass the limit: with steps of 0.02 and
    // a delay of 0.05 the sums are 0.02, 0.04 and 0.06, so the third step unlocks. A delay of 0
    // still locks until the next fixed step.
    timeDelayChangeHeroCurrent += eng::Time::fixedDeltaTime;
    if (timeDelayChangeHeroCurrent > timeDelayChangeHero) {
        isTimeDelay = false;
        // SelectionHero only raises the flag, so the count must be back at zero here or the next
        // lock would be cut short.
        timeDelayChangeHeroCurrent = 0;
    }
}

void DisplayButtonScreenMain::OnDisplayButtonScreenMain() {
    DisplayPanel::Show(canvasGroup.Get());
}

void DisplayButtonScreenMain::OffDisplayButtonScreenMain() {
    DisplayPanel::Hide(canvasGroup.Get());
}

// Both SelectionHero and the status bar's ShowBullet call this, and the last call decides what is
// drawn.
void DisplayButtonScreenMain::EffectButtonAttack(bool isEffect) {
    if (BT_Attack) BT_Attack->SetEnabled(isEffect);
}

void DisplayButtonScreenMain::EffectButtonSelectionHero(CharacterHero characterSelection) {
    // Without this gate an unknown value would match no hero below and switch all the rings off,
    // just as Null does on purpose.
    switch (characterSelection) {
        case CharacterHero::Null:
        case CharacterHero::HeroRed:
        case CharacterHero::HeroBlue:
        case CharacterHero::HeroGreen:
            break;
        default:
            return;
    }
    const std::pair<CharacterHero, std::pair<eng::Image*, eng::Image*>> heroes[] = {
        {CharacterHero::HeroRed, {BT_SelectionHeroRed.Get(), ringSelectionHeroRed.Get()}},
        {CharacterHero::HeroBlue, {BT_SelectionHeroBlue.Get(), ringSelectionHeroBlue.Get()}},
        {CharacterHero::HeroGreen, {BT_SelectionHeroGreen.Get(), ringSelectionHeroGreen.Get()}}};
    // All three buttons are set on each call, so the previous selection need not be remembered.
    // Null matches no row, which turns each ring off.
    for (const auto& [hero, images] : heroes) {
        if (hero == characterSelection)
            OnEffectImage(images.first, images.second);
        else
            OffEffectImage(images.first, images.second);
    }
}

// The button's colour is the same here as in OffEffectImage; only the ring tells the selected hero
// apart.
void DisplayButtonScreenMain::OnEffectImage(eng::Image* image, eng::Image* ring) {
    if (image) image->SetColor(kColorFull);
    if (ring) ring->SetEnabled(true);
}

void DisplayButtonScreenMain::OffEffectImage(eng::Image* image, eng::Image* ring) {
    if (image) image->SetColor(kColorFull);
    if (ring) ring->SetEnabled(false);
}
