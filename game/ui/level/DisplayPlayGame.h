#pragma once
// The entry effect: a panel that covers the screen when the level opens and uncovers it by
// shrinking two cover images' fill amounts, one step per frame. It blocks touches while it runs.
#include "engine/base/Behaviour.h"
#include "engine/base/Ref.h"
#include "engine/base/Routine.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/WidgetGroup.h"

class DisplayPlayGame : public eng::Behaviour {
public:
    static void Describe(eng::TypeTable<DisplayPlayGame>& t);

    /// Takes the panel's widget group from its own object.
    void Awake() override;

    /// Shows the panel and starts the uncovering (its first step runs at once).
    void EffectDisplayLoadScenesPlay();
    /// Hides the panel.
    void OffDisplayPlayGame();

    /// Both covers start at 0.5; each frame they lose speedEffect times the physics step
    /// length; the panel is hidden once imageOn is empty.
    eng::Routine EffectBackGround();

    eng::Ref<eng::Image> imageOn;     ///< the first cover; its fill decides the end
    eng::Ref<eng::Image> imageBelow;  ///< the second cover
    /// Fill lost per frame, in units of the physics step length. Must be above 0.
    float speedEffect = 1;

    eng::WidgetGroup* Group() const { return canvasGroup.Get(); }

private:
    void OnDisplayPlayGame();

    eng::Ref<eng::WidgetGroup> canvasGroup;
    eng::RoutineHandle effectRoutine;
};
