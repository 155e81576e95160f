#pragma once
// The pause screen: stops the game clock and shows the banner advert while open, and offers
// resume, home, restart and the sound switch. Its sound button shows the switch's state.
#include "engine/base/Behaviour.h"
#include "engine/base/Ref.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/WidgetGroup.h"

class DisplayGamePause : public eng::Behaviour {
public:
    static void Describe(eng::TypeTable<DisplayGamePause>& t);

    /// Takes the panel's widget group from its own object.
    void Awake() override;
    /// The app going away while the level runs opens this screen, so nothing of the level
    /// runs until the player resumes; coming back leaves it open.
    void OnApplicationPause(bool paused) override;

    /// Stops the game clock, shows the banner, shows the panel, then applies the sound switch.
    void OnDisplayGamePause();
    /// Restores the game clock, hides the banner and the panel.
    void OffDisplayGamePause();
    /// Resume.
    void EventButtonExitPause();
    /// Closes the screen and loads the main menu.
    void EventButtonHome();
    /// Flips the sound switch and applies it.
    void EventButtonSound();
    /// Closes the screen, stops play and input, and loads the same level again behind the
    /// loading screen.
    void EventButtonRessetLevel();

    eng::Ref<eng::Image> imageBTSound;
    const eng::Sprite* spriteOnSound = nullptr;
    const eng::Sprite* spriteOffSound = nullptr;

    eng::WidgetGroup* Group() const { return canvasGroup.Get(); }

private:
    /// Shows the switch's state on the sound button and applies it again (OnSound even when
    /// the sound is already on).
    void UpdateBtSound();

    eng::Ref<eng::WidgetGroup> canvasGroup;
    /// The time scale in force when the screen opened (slow motion included), given back at
    /// closing.
    float timeScaleBefore = 1;
    bool holdsClock = false;
};
