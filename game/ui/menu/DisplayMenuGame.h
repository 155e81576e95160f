#pragma once
// The menu panel of the main menu: a start button that leads to the level selection, a
// sound button whose picture follows the sound switch and, where the platform lets an app end
// itself (the desktop), a quit button.
#include "engine/base/Behaviour.h"
#include "engine/base/Ref.h"
#include "engine/data/TypeRegistry.h"

namespace eng {
class Image;
class Object;
class WidgetGroup;
struct Sprite;
}  // namespace eng

class DisplayMenuGame : public eng::Behaviour {
public:
    static void Describe(eng::TypeTable<DisplayMenuGame>& t);

    /// Takes the panel's widget group from its own object.
    void Awake() override;
    /// The panel shows itself and applies the sound switch.
    void Start() override;

    /// Shows the panel, then applies the sound switch (picture and music).
    void UpdateDisplayerMenuGame();
    /// Sound button: flips the switch of the sound manager, then applies it.
    void EventButtonSound();
    /// Start button: hides this panel, shows the level selection, hides the banner advert.
    void EventBTStart();
    /// Quit button: ends the program as closing the window does (only where it may quit).
    void EventButtonQuit();

    eng::WidgetGroup* Group() const { return canvasGroup.Get(); }
    eng::Image* ImageBTSound() const { return imageBTSound.Get(); }
    eng::Object* ObjBTQuit() const { return objBTQuit.Get(); }

private:
    void OnPanelMenuGame();
    void OffPanelMenuGame();
    /// The picture for the switch, and OnSound or OffSound of the sound manager to match.
    void UpdateSound();
    /// The quit button is offered only where the platform can quit.
    void UpdateQuit();

    eng::Ref<eng::WidgetGroup> canvasGroup;
    eng::Ref<eng::Image> imageBTSound;
    const eng::Sprite* spriteOnSound = nullptr;
    const eng::Sprite* spriteOffSound = nullptr;
    eng::Ref<eng::Object> objBTQuit;
};
