#pragma once
// A drawn widget: an image or a text label, on an object with a RectLayout (added when missing).
// Enabled() is the drawn switch: a disabled graphic is neither drawn nor hit by the pointer.
// A graphic with raycastTarget set catches the pointer over its rectangle (transparent or not),
// and the event goes to the first object up the hierarchy that handles it.
#include "engine/base/Component.h"
#include "engine/base/Math.h"

namespace eng {

class RectLayout;
template <class T>
class TypeTable;

enum class WidgetKind { Image, Text };

class Graphic : public Component {
public:
    virtual WidgetKind Kind() const = 0;

    /// The tint set by code or data (red, green, blue, alpha from 0 to 1).
    Color GetColor() const { return color; }
    void SetColor(Color c) { color = c; }
    bool RaycastTarget() const { return raycastTarget; }
    void SetRaycastTarget(bool on) { raycastTarget = on; }

    /// A second tint that a button lays over its target to show its state; the drawn colour is
    /// the tint times this, so a state never overwrites the colour code chose.
    Color StateTint() const { return stateTint_; }
    void SetStateTint(Color c) { stateTint_ = c; }
    /// GetColor() times StateTint(), channel by channel.
    Color DrawColor() const;

    /// The layout rectangle on this graphic's object.
    RectLayout* Layout() const;

    void Awake() override;

    static void Describe(TypeTable<Graphic>& t);

protected:
    Color color = Color::White();
    bool raycastTarget = true;

private:
    Color stateTint_ = Color::White();
};

}  // namespace eng
