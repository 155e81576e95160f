#pragma once
// The status bar: coins, points, each hero's bullet stock, the active hero's portrait and up to
// three life markers. It owns no value: the level state and the player hub push every number
// and picture into it. It is only ever drawn, never touched: showing it raises its opacity and
// leaves it inert. A marker whose life is lost pops (swells and shrinks back about its centre)
// so that the loss is seen.
#include "engine/base/Behaviour.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetGroup.h"
#include "game/core/EnumManager.h"

class DisplayAttributePlayer : public eng::Behaviour {
public:
    static void Describe(eng::TypeTable<DisplayAttributePlayer>& t);

    /// Takes the widget group and draws numberHealthMax markers, leaving the panel hidden.
    void Awake() override;
    /// Runs the markers' pops.
    void Update() override;

    /// How long a lost life's marker pops, seconds of game time, and how much it swells.
    static constexpr float kTimePopHealth = 0.35f;
    static constexpr float kScalePopHealth = 1.6f;

    void ShowCoin(int numberCoin);
    void ShowPoint(int numberPoint);
    /// Draws the attack button when numberBullet is above 0, whichever hero it belongs to,
    /// then writes the hero's stock label (no label for Null or any other value).
    void ShowBullet(int numberBullet, CharacterHero character);
    void ShowSurfaceCharacterRed();
    void ShowSurfaceCharacterBlue();
    void ShowSurfaceCharacterGreen();
    /// The portrait of that hero; Null and any other value change nothing.
    void ShowSurfaceCharacter(CharacterHero character);
    /// Tints the first numberHealth markers full and the rest lost, for 0 to 3; any other
    /// count logs "quit" and changes nothing. The markers of lives lost since the last count
    /// shown pop.
    void ShowHealth(int numberHealth);
    /// A marker (0 to 2) is popping now.
    bool HealthPopping(int marker) const { return marker >= 0 && marker < 3 && pops_[marker].on; }
    /// Opacity 1 only: the bar never becomes interactable and never blocks touches.
    void OnDisplayAttributePlayer();
    void OffDisplayAttributePlayer();

    eng::Ref<eng::Text> textCoin;
    eng::Ref<eng::Text> textPoint;
    eng::Ref<eng::Text> textBulletRed;
    eng::Ref<eng::Text> textBulletBlue;
    eng::Ref<eng::Text> textBulletGreen;
    eng::Ref<eng::Image> imageCharacter;
    const eng::Sprite* spriteCharacterPlayerRed = nullptr;
    const eng::Sprite* spriteCharacterPlayerBlue = nullptr;
    const eng::Sprite* spriteCharacterPlayerGreen = nullptr;
    /// How many life markers this scene's bar uses (1 to 3).
    int numberHealthMax = 3;
    eng::Ref<eng::Image> imageHealth_1;
    eng::Ref<eng::Image> imageHealth_2;
    eng::Ref<eng::Image> imageHealth_3;
    eng::Color colorHealthFull = eng::Color::White();
    eng::Color colorHealthEffete{0.25f, 0.25f, 0.25f, 0.6f};

    eng::WidgetGroup* Group() const { return canvasGroup.Get(); }

private:
    /// Draws the first numberHealth markers (1 to 3) and not the others, then hides the panel.
    void UpdateImageHealth(int numberHealth);

    struct Pop {
        bool on = false;
        float elapsed = 0;
        eng::Vec2 size;  // the marker's own size and place, given back at the end
        eng::Vec2 position;
    };
    void StartPop(int marker);
    void EndPop(int marker);
    eng::RectLayout* MarkerLayout(int marker) const;

    eng::Ref<eng::WidgetGroup> canvasGroup;
    int healthShown_ = -1;  // the count last shown; -1 before the first
    Pop pops_[3];
};
