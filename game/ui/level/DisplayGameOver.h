#pragma once
// The game-over screen: counts the level's points up from 0, one per second of game time. Its
// buttons lead home and to a retry. The banner advert is shown while it is open.
#include "engine/base/Behaviour.h"
#include "engine/base/Ref.h"
#include "engine/base/Routine.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetGroup.h"

class DisplayGameOver : public eng::Behaviour {
public:
    static void Describe(eng::TypeTable<DisplayGameOver>& t);

    /// Takes the panel's widget group from its own object.
    void Awake() override;

    /// Shows the banner and the panel, then starts counting up to point.
    void ShowDisplayGameOver(int point);
    /// Hides the banner and the panel and stops the count.
    void OffDisplayGameOver();
    void EventButtonHome();
    void EventButtonResetLevel();

    /// Writes "0", then each frame adds the frame's game time and writes its whole part, until
    /// the count is above point.
    eng::Routine WaitShowPoint(int point);

    eng::Ref<eng::Text> textPoint;

    // The count's state.
    float pointCurrent = 0;

    eng::WidgetGroup* Group() const { return canvasGroup.Get(); }
    bool Counting() const;

private:
    void OnDisplayGameOver();

    eng::Ref<eng::WidgetGroup> canvasGroup;
    eng::RoutineHandle countRoutine;
};
