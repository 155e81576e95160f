#pragma once
// The game-over screen: counts the level's points up from 0 in about a second of game time,
// whatever the points. Its buttons lead home and to a retry. The banner advert is shown while
// it is open.
#include <functional>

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

    /// Seconds of game time the count takes (at least one point per second).
    static constexpr float kCountSeconds = 1.0f;

    /// Writes "0", then each frame adds its share of point (point / kCountSeconds per second
    /// of game time) and writes the whole part, until point is written.
    eng::Routine WaitShowPoint(int point);

    eng::Ref<eng::Text> textPoint;

    // The count's state.
    float pointCurrent = 0;

    eng::WidgetGroup* Group() const { return canvasGroup.Get(); }
    bool Counting() const;

private:
    /// Leaves through the holder, after the advert the level's end asked for, if any.
    void LeaveBy(std::function<void()> leave);
    void OnDisplayGameOver();

    eng::Ref<eng::WidgetGroup> canvasGroup;
    eng::RoutineHandle countRoutine;
};
