#include "game/ui/level/DisplayPlayGame.h"

#include "engine/base/Object.h"
#include "engine/base/Time.h"
#include "engine/data/Fields.h"
#include "game/ui/level/DisplayPanel.h"

void DisplayPlayGame::Describe(eng::TypeTable<DisplayPlayGame>& t) {
    t.Field("imageOn", &DisplayPlayGame::imageOn)
        .Field("imageBelow", &DisplayPlayGame::imageBelow)
        .Field("speedEffect", &DisplayPlayGame::speedEffect)
        .Op("EffectDisplayLoadScenesPlay", &DisplayPlayGame::EffectDisplayLoadScenesPlay)
        .Op("OffDisplayPlayGame", &DisplayPlayGame::OffDisplayPlayGame);
}

void DisplayPlayGame::Awake() {
    canvasGroup = GetObject()->GetComponent<eng::WidgetGroup>();
}

void DisplayPlayGame::EffectDisplayLoadScenesPlay() {
    OnDisplayPlayGame();
    // A second start would leave two routines lowering the covers at twice the speed.
    StopRoutine(effectRoutine);
    effectRoutine = StartRoutine(EffectBackGround());
}

void DisplayPlayGame::OffDisplayPlayGame() {
    DisplayPanel::Hide(canvasGroup.Get());
}

void DisplayPlayGame::OnDisplayPlayGame() {
    DisplayPanel::Show(canvasGroup.Get());
}

eng::Routine DisplayPlayGame::EffectBackGround() {
    if (imageOn) imageOn->SetFillAmount(0.5f);
    if (imageBelow) imageBelow->SetFillAmount(0.5f);
    // Sized by the physics step, not the frame time: the effect takes the same number of
    // frames however fast they come.
    while (imageOn && imageOn->FillAmount() > 0) {
        const float step = speedEffect * eng::Time::fixedDeltaTime;
        imageOn->SetFillAmount(imageOn->FillAmount() - step);
        if (imageBelow) imageBelow->SetFillAmount(imageBelow->FillAmount() - step);
        co_await eng::NextFrame{};
    }
    OffDisplayPlayGame();
}
