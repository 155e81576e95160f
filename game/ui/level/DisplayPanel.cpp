/*
 * Switches a widget group's opacity, interaction and input blocking together, and reports it as
 * shown when all three are on.
 */
#include "game/ui/level/DisplayPanel.h"

void DisplayPanel::Show(eng::WidgetGroup* group) {
    if (!group) return;
    group->SetAlpha(1);
    group->SetInteractable(true);
    group->SetBlocksInput(true);
}

void DisplayPanel::Hide(eng::WidgetGroup* group) {
    if (!group) return;
    group->SetAlpha(0);
    group->SetInteractable(false);
    group->SetBlocksInput(false);
}

bool DisplayPanel::IsShown(const eng::WidgetGroup* group) {
    // A missing or half-faded group counts as not shown.
    return group && group->Alpha() == 1 && group->Interactable() && group->BlocksInput();
}
