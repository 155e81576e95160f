#pragma once
// Scene data for a bound call, checked against the type table as it is read:
//   {"target": "Canvas/Controls", "component": "DisplayButtonScreenMain",
//    "operation": "EventButtonJump"}
//   {"target": "Canvas/Shop", "operation": "SetAlpha", "argument": 0.5}
// "component" and "argument" are optional; the argument's JSON kind (whole number, number,
// string, true/false) must suit the operation. Include from .cpp files only.
#include "engine/data/Fields.h"
#include "engine/ui/UiCall.h"

namespace eng {

template <>
struct FieldReader<UiCall> {
    static void Read(UiCall& out, const Json& v, LoadContext& ctx);
};

}  // namespace eng
