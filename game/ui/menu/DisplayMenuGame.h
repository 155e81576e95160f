#pragma once
// The menu panel of the main menu: a start button that leads to the level selection and a
// sound button whose picture follows the sound switch.
#include "engine/base/Behaviour.h"
#include "engine/base/Ref.h"
#include "engine/data/TypeRegistry.h"

namespace eng {
class Image;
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

    eng::WidgetGroup* Group() const { return canvasGroup.Get(); }
    eng::Image* ImageBTSound() const { return imageBTSound.Get(); }

private:
    void OnPanelMenuGame();
    void OffPanelMenuGame();
    /// The picture for the switch, and OnSound or OffSound of the sound manager to match.
    void UpdateSound();

    eng::Ref<eng::WidgetGroup> canvasGroup;
    eng::Ref<eng::Image> imageBTSound;
    const eng::Sprite* spriteOnSound = nullptr;
    const eng::Sprite* spriteOffSound = nullptr;
};
