#pragma once
// A desktop key for an on-screen button: when the key goes down, the button on the same object
// is pressed and clicked, running exactly the calls bound to it (its touch-down calls first). It
// clicks only when a touch at the button's centre would reach that button, so the key is dead
// whenever the button is: hidden, not interactable, not drawn, or covered by a screen that catches
// touches. A key press clicks at most one button: Escape opens the pause screen through the pause
// button, and the next Escape closes it through the screen's own button, never both in one frame.
#include "engine/base/Behaviour.h"
#include "engine/base/Input.h"
#include "engine/data/TypeRegistry.h"

class ButtonKeyShortcut : public eng::Behaviour {
public:
    static void Describe(eng::TypeTable<ButtonKeyShortcut>& t);

    void Update() override;

    /// True when a touch at the centre of the button's rectangle would press it now.
    bool Reachable() const;

    eng::Key key = eng::Key::Space;

private:
    unsigned long long clickedInFrame_ = ~0ull;  // the frame of this shortcut's last click
};
