/*
 * Reads calls from JSON and carries them out: an operation with an argument, on one component of a
 * target object or on the object as a whole. Read checks a named component's operation and
 * argument at once and leaves what depends on the object until its path is resolved. Invoke looks
 * the component up anew each time and answers a miss with a warning and false.
 */
#include "engine/ui/UiCall.h"

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/UiCallReader.h"

namespace eng {
namespace {
// The words are made to fit the message in Read: "takes a number, the call gives a string".
const char* KindName(MessageArg::Kind k) {
    switch (k) {
        case MessageArg::Kind::None:
            return "no argument";
        case MessageArg::Kind::Int:
            return "a whole number";
        case MessageArg::Kind::Float:
            return "a number";
        case MessageArg::Kind::String:
            return "a string";
        case MessageArg::Kind::Bool:
            return "true or false";
    }
    return "?";
}

// An argument suits an operation of the same kind; a whole number also suits a float.
bool Suits(MessageArg::Kind given, MessageArg::Kind wanted) {
    // The reverse does not hold: 2.5 is refused where a whole number is wanted. A call without an
    // argument suits only an operation that takes none.
    return given == wanted || (given == MessageArg::Kind::Int && wanted == MessageArg::Kind::Float);
}

std::string CallName(const UiCall& call) {
    std::string who = call.component.empty() ? "" : call.component + ".";
    return who + call.operation;
}

// The first component in the object's order that publishes the operation decides which argument
// kind Read checks against. Components whose type is not registered are passed over.
const OperationInfo* PublishedOn(const Object& object, const std::string& operation) {
    auto& types = TypeRegistry::Get();
    for (auto& c : object.Components()) {
        if (c->Removed()) continue;
        if (const TypeInfo* info = types.Find(c->TypeName()))
            if (const OperationInfo* op = info->FindOperation(operation)) return op;
    }
    return nullptr;
}
}  // namespace

Component* FindComponentOfType(const Object& object, const std::string& typeName) {
    auto& types = TypeRegistry::Get();
    for (auto& c : object.Components()) {
        if (c->Removed()) continue;
        if (c->TypeName() == typeName) return c.get();
        // Walk the registered bases: a call bound to a base type reaches its kinds.
        const TypeInfo* info = types.Find(c->TypeName());
        // The guard ends the walk after 64 steps, should the registered bases form a loop.
        for (int guard = 0; info && !info->base.empty() && guard < 64; ++guard) {
            if (info->base == typeName) return c.get();
            info = types.Find(info->base);
        }
    }
    return nullptr;
}

bool UiCall::Invoke() const {
    Object* o = target.Get();
    // A target that is gone or inactive is passed over without a warning, unlike the misses below.
    if (!o || !o->ActiveInHierarchy()) return false;
    if (component.empty()) {
        if (o->SendMessage(operation, argument)) return true;
        Log::Warning("no behaviour of \"" + o->Path() + "\" publishes " + operation);
        return false;
    }
    // The component was there when the call was read but may have been removed since, so it is not
    // remembered.
    Component* c = FindComponentOfType(*o, component);
    if (!c) {
        Log::Warning("\"" + o->Path() + "\" has no " + component + " for " + CallName(*this));
        return false;
    }
    if (TypeRegistry::Get().Call(c, operation, argument)) return true;
    Log::Warning(component + " does not publish " + operation);
    return false;
}

void InvokeAll(const std::vector<UiCall>& calls) {
    // Copied: a call may change or remove the widget that holds the list.
    std::vector<UiCall> snapshot = calls;
    // The result is ignored: a call that returns false does not stop those after it.
    for (auto& call : snapshot) call.Invoke();
}

void FieldReader<UiCall>::Read(UiCall& out, const Json& v, LoadContext& ctx) {
    if (!v.is_object())
        ctx.Fail(std::string("expected a call {\"target\", \"operation\"}, found ") +
                 detail::KindOf(v));
    std::string targetPath;
    // Clears what the caller's object held, so a key left out gets its default.
    out = UiCall{};
    for (auto& [key, value] : v.items()) {
        if (key == "target") {
            if (!value.is_string()) ctx.Fail("\"target\" must be an object path or #id");
            targetPath = value.get<std::string>();
        } else if (key == "component") {
            if (!value.is_string()) ctx.Fail("\"component\" must be a type name");
            out.component = value.get<std::string>();
        } else if (key == "operation") {
            if (!value.is_string()) ctx.Fail("\"operation\" must be an operation name");
            out.operation = value.get<std::string>();
        } else if (key == "argument") {
            // The integer test must come before is_number, which is also true for integers: 3 is
            // kept as Int and 2.5 as Float.
            if (value.is_boolean())
                out.argument = MessageArg::Bool(value.get<bool>());
            else if (value.is_number_integer())
                out.argument = MessageArg::Int(value.get<int>());
            else if (value.is_number())
                out.argument = MessageArg::Float(value.get<float>());
            else if (value.is_string())
                out.argument = MessageArg::String(value.get<std::string>());
            else
                ctx.Fail(
                    std::string("\"argument\" must be a number, string or true/false, found ") +
                    detail::KindOf(value));
        } else {
            ctx.Fail("unknown key \"" + key + "\" in a call");
        }
    }
    if (targetPath.empty()) ctx.Fail("a call needs a \"target\"");
    if (out.operation.empty()) ctx.Fail("a call needs an \"operation\"");

    auto check = [&ctx](const UiCall& call, const OperationInfo* op) {
        if (!Suits(call.argument.kind, op->arg))
            ctx.Fail(CallName(call) + " takes " + KindName(op->arg) + ", the call gives " +
                     KindName(call.argument.kind));
    };
    if (!out.component.empty()) {
        const TypeInfo* info = TypeRegistry::Get().Find(out.component);
        // The lines below use info and op right after these checks, so they depend on Fail not
        // returning.
        if (!info) ctx.Fail("unknown component type \"" + out.component + "\"");
        const OperationInfo* op = info->FindOperation(out.operation);
        if (!op) ctx.Fail(out.component + " has no operation \"" + out.operation + "\"");
        check(out, op);
    }
    UiCall* target = &out;
    // Runs once the path is resolved, and holds the addresses of out and ctx. The call must
    // therefore stay where it is in memory, and the context alive, until then; a vector that grows
    // in between would leave target dangling.
    ctx.DeferObjectRef(targetPath, [target, targetPath, check, &ctx](Object* o) {
        target->target = o;
        if (!target->component.empty()) {
            // The type and its argument were checked above; what remains is whether this object
            // has such a component.
            if (!FindComponentOfType(*o, target->component))
                ctx.Fail("\"" + targetPath + "\" has no " + target->component + " component");
            return;
        }
        // With no component named, the argument can be checked only now, against what the object's
        // own components publish.
        const OperationInfo* op = PublishedOn(*o, target->operation);
        if (!op)
            ctx.Fail("no component of \"" + targetPath + "\" publishes \"" + target->operation +
                     "\"");
        check(*target, op);
    });
}

}  // namespace eng
