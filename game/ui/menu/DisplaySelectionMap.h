#pragma once
// The level-selection panel (map screen) of the main menu: it holds the level carousel and a
// home button back to the menu panel. While it is shown, the class-wide switch
// isActionSelectionMap is on, and only then do the carousel and its boards move and grow.
#include "engine/base/Behaviour.h"
#include "engine/base/Ref.h"
#include "engine/data/TypeRegistry.h"

namespace eng {
class WidgetGroup;
}

class DisplaySelectionMap : public eng::Behaviour {
public:
    static void Describe(eng::TypeTable<DisplaySelectionMap>& t);

    /// On exactly while the level-selection panel is shown; off when the program starts. A
    /// scene change leaves it as it is: the next menu's panel clears it before its first frame.
    inline static bool isActionSelectionMap = false;

    /// Takes the panel's widget group from its own object.
    void Awake() override;
    /// The panel hides itself, which clears isActionSelectionMap.
    void Start() override;

    /// Shows the panel and turns isActionSelectionMap on.
    void OnPanelSelectionMap();
    /// Home button: hides the panel, then shows the menu panel again.
    void EventButtonHome();

    eng::WidgetGroup* Group() const { return canvasGroup.Get(); }

private:
    void OffPanelSelectionMap();

    eng::Ref<eng::WidgetGroup> canvasGroup;
};
