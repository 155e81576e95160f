#pragma once
// A call that scene data binds to a widget event: "on click, call EventButtonJump of the
// DisplayButtonScreenMain on Canvas/Controls". Run through the type table, so only operations
// that a type publishes can be bound.
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/base/Ref.h"

namespace eng {

struct UiCall {
    Ref<Object> target;
    /// A registered component type name: the operation runs on the first component of that
    /// type (or of a type derived from it). Empty: the operation is sent as a message to every
    /// behaviour of the target that publishes it (Object::SendMessage).
    std::string component;
    std::string operation;
    /// None, or the one int, float, string or bool the operation takes.
    MessageArg argument;

    /// Runs the call. False (and a warning logged) when the target has no component that
    /// publishes the operation; a removed or inactive target is skipped quietly and gives false.
    bool Invoke() const;
};

/// Runs each call in order.
void InvokeAll(const std::vector<UiCall>& calls);

/// The first component on object whose registered type is typeName or derives from it.
Component* FindComponentOfType(const Object& object, const std::string& typeName);

}  // namespace eng
