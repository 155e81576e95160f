#pragma once
// How every in-level screen is shown and hidden: a shown panel is opaque, interactable and
// catches touches; a hidden one is transparent, inert and lets touches through to what lies
// below, so a hidden screen can stay active in the scene.
#include "engine/ui/WidgetGroup.h"

class DisplayPanel {
public:
    /// Opacity 1, interactable, blocks input. Does nothing without a group.
    static void Show(eng::WidgetGroup* group);
    /// Opacity 0, not interactable, lets input through. Does nothing without a group.
    static void Hide(eng::WidgetGroup* group);
    /// Opacity 1 and every switch on.
    static bool IsShown(const eng::WidgetGroup* group);
};
