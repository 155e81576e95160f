/*
 * Shows and hides the level-selection panel and keeps the class-wide flag in step with it. Both
 * directions go through one method each that changes the widget group and the flag together, so
 * the two cannot drift apart here. Start uses the hiding one, which also clears a flag left on by
 * an earlier scene.
 */
#include "game/ui/menu/DisplaySelectionMap.h"

#include "engine/base/Log.h"
#include "engine/base/Object.h"
#include "engine/data/Fields.h"
#include "engine/ui/WidgetGroup.h"
#include "game/ui/level/DisplayPanel.h"
#include "game/ui/menu/DisplayMenuGame.h"
#include "game/ui/menu/MainMenuManager.h"

void DisplaySelectionMap::Describe(eng::TypeTable<DisplaySelectionMap>& t) {
    t.Op("OnPanelSelectionMap", &DisplaySelectionMap::OnPanelSelectionMap)
        .Op("EventButtonHome", &DisplaySelectionMap::EventButtonHome);
}

void DisplaySelectionMap::Awake() {
    canvasGroup = GetObject()->GetComponent<eng::WidgetGroup>();
    if (!canvasGroup) eng::Log::Info("DisplaySelectionMap: no WidgetGroup on its object");
}

void DisplaySelectionMap::Start() {
    OffPanelSelectionMap();
}

void DisplaySelectionMap::OnPanelSelectionMap() {
    DisplayPanel::Show(canvasGroup.Get());
    isActionSelectionMap = true;
}

void DisplaySelectionMap::OffPanelSelectionMap() {
    DisplayPanel::Hide(canvasGroup.Get());
    isActionSelectionMap = false;
}

// Hides first, so the flag is already off when the menu panel appears; without a menu panel the
// map stays hidden all the same.
void DisplaySelectionMap::EventButtonHome() {
    OffPanelSelectionMap();
    MainMenuManager* hub = MainMenuManager::instance.Get();
    if (DisplayMenuGame* menu = hub ? hub->displayMenuGame.Get() : nullptr)
        menu->UpdateDisplayerMenuGame();
    else
        eng::Log::Info("DisplaySelectionMap: no menu panel to go back to");
}
