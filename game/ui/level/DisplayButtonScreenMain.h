#pragma once
// The level's control panel: jump, attack, pause, shop and one button per hero. Jump and attack
// go to the input hub, pause and shop open their screens, the hero buttons switch heroes
// through the player hub. The active hero's button is drawn half transparent, the attack
// button only while bullets are there, and the hero buttons stay locked for
// timeDelayChangeHero seconds of game time after each change of hero.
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

    /// Half: the active hero's button. Full: the others.
    static constexpr eng::Color kColorHalf{1, 1, 1, 0.5f};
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
    /// Marks the given hero's button half and the others full; Null marks all full; any
    /// other value changes nothing.
    void EffectButtonSelectionHero(CharacterHero characterSelection);

    /// Seconds of game time the hero buttons stay locked after a change of hero.
    float timeDelayChangeHero = 0;
    eng::Ref<eng::Image> BT_SelectionHeroRed;
    eng::Ref<eng::Image> BT_SelectionHeroBlue;
    eng::Ref<eng::Image> BT_SelectionHeroGreen;
    eng::Ref<eng::Image> BT_Attack;
    /// The hero buttons are locked.
    bool isTimeDelay = false;
    /// Game time spent in the current lock.
    float timeDelayChangeHeroCurrent = 0;

    eng::WidgetGroup* Group() const { return canvasGroup.Get(); }

private:
    /// The steps every hero button runs with its own hero.
    void SelectionHero(CharacterHero hero);
    void TimeDelayChangeHero();
    void OnEffectImage(eng::Image* image);
    void OffEffectImage(eng::Image* image);

    eng::Ref<eng::WidgetGroup> canvasGroup;
};
