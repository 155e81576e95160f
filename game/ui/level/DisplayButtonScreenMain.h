#pragma once
// The level's control panel: jump, attack, pause, shop and one button per hero. Jump and attack
// go to the input hub, pause and shop open their screens, the hero buttons switch heroes
// through the player hub. The active hero's button reads as selected (drawn in full with its
// highlight ring around it, the others in full without one), the attack button is drawn only
// while bullets are there, and the hero buttons stay locked for timeDelayChangeHero seconds of
// game time after each change of hero.
#include "engine/base/Behaviour.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/WidgetGroup.h"
#include "game/core/EnumManager.h"

class DisplayButtonScreenMain : public eng::Behaviour {
public:
    static void Describe(eng::TypeTable<DisplayButtonScreenMain>& t);

    /// Every hero button is drawn in full: a faded button would read as one that cannot be
    /// pressed. The selected one shows its ring.
    static constexpr eng::Color kColorFull{1, 1, 1, 1};

    /// Takes the panel's widget group from its own object.
    void Awake() override;
    /// Unlocks the hero buttons with a fresh lock count.
    void Start() override;
    /// Runs the lock timer.
    void FixedUpdate() override;

    // --- button handlers ---------------------------------------------------------------------
    void EventButtonJump();
    void EventButtonAttack();
    void EventButtonPauseGame();
    /// Logs "Open Shop", then opens the shop.
    void EventButtonShop();
    void EventButtonSelectionHeroRed();
    void EventButtonSelectionHeroBlue();
    void EventButtonSelectionHeroGreen();

    // --- for the level state, the status bar and the player hub ------------------------------
    void OnDisplayButtonScreenMain();
    void OffDisplayButtonScreenMain();
    /// Draws the attack button's image when isEffect is true, and stops drawing it otherwise.
    void EffectButtonAttack(bool isEffect);
    /// Marks the given hero's button selected (its ring drawn) and the others not; Null marks
    /// none; any other value changes nothing.
    void EffectButtonSelectionHero(CharacterHero characterSelection);

    /// Seconds of game time the hero buttons stay locked after a change of hero.
    float timeDelayChangeHero = 0;
    eng::Ref<eng::Image> BT_SelectionHeroRed;
    eng::Ref<eng::Image> BT_SelectionHeroBlue;
    eng::Ref<eng::Image> BT_SelectionHeroGreen;
    eng::Ref<eng::Image> BT_Attack;
    /// The highlight rings around the hero buttons, drawn only around the active hero's.
    eng::Ref<eng::Image> ringSelectionHeroRed;
    eng::Ref<eng::Image> ringSelectionHeroBlue;
    eng::Ref<eng::Image> ringSelectionHeroGreen;
    /// The hero buttons are locked.
    bool isTimeDelay = false;
    /// Game time spent in the current lock.
    float timeDelayChangeHeroCurrent = 0;

    eng::WidgetGroup* Group() const { return canvasGroup.Get(); }

private:
    /// The steps every hero button runs with its own hero.
    void SelectionHero(CharacterHero hero);
    void TimeDelayChangeHero();
    /// Marks one hero button selected or not.
    void OnEffectImage(eng::Image* image, eng::Image* ring);
    void OffEffectImage(eng::Image* image, eng::Image* ring);

    eng::Ref<eng::WidgetGroup> canvasGroup;
};
