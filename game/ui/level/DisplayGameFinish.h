#pragma once
// The finish screen: the level's points at once, then the earned stars one by one, half a
// second of game time apart. Its buttons lead home, to a retry and to the next level (hidden
// after the catalogue's last level). The banner advert is shown while it is open.
#include <functional>

#include "engine/base/Behaviour.h"
#include "engine/base/Ref.h"
#include "engine/base/Routine.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetGroup.h"

namespace eng {
class AudioClip;
}  // namespace eng

class DisplayGameFinish : public eng::Behaviour {
public:
    static void Describe(eng::TypeTable<DisplayGameFinish>& t);

    /// Takes the panel's widget group from its own object.
    void Awake() override;

    /// Shows the banner and the panel, starts revealing the stars (numberStar 1 to 3) with
    /// the points, and hides the next-level button after the catalogue's last level.
    void ShowDisplayFinish(int numberStar, int point);
    /// Hides the banner and the panel and stops the reveal.
    void OffDisplayGameFinish();
    void EventButtonHome();
    void EventButtonResetLevel();
    /// Logs "Button Next Level" after asking for the next level.
    void EventButtonNextLevel();

    /// Writes the points, sets every star to spriteStarFail, then shows one star per 0.5
    /// seconds of game time until numberStar are shown.
    eng::Routine WaitShowStarAndPoint(int numberStar, int point);

    eng::Ref<eng::Image> imageStar_1;
    eng::Ref<eng::Image> imageStar_2;
    eng::Ref<eng::Image> imageStar_3;
    const eng::Sprite* spriteStarFull = nullptr;
    const eng::Sprite* spriteStarFail = nullptr;
    eng::Ref<eng::Text> textPoint;
    eng::Ref<eng::Image> imageButtonLoadNextLevel;
    /// Played through the sound manager as each star is shown.
    const eng::AudioClip* acStar = nullptr;
    float volumeStar = 1;
    /// The line that says the whole game is done, shown instead of the next-level button.
    eng::Ref<eng::Text> textGameComplete;

    // The reveal's state.
    int starCurrent = 0;
    float timeEffect = 0.5f;
    float timeCurrent = 0;

    eng::WidgetGroup* Group() const { return canvasGroup.Get(); }
    bool Revealing() const;

private:
    /// Leaves through the holder, after the advert the level's end asked for, if any.
    void LeaveBy(std::function<void()> leave);
    void OnDisplayGameFinish();
    eng::Image* Star(int number) const;

    eng::Ref<eng::WidgetGroup> canvasGroup;
    eng::RoutineHandle revealRoutine;
};
