/*
 * Tracks where a reader stands in scene data and holds object references back until they can be
 * looked up. Each reference is queued with the position and scope current at that moment, while
 * objects are registered in a tree of scopes. ResolveRefs has to run after the last AddObject,
 * since a reference may name an object that comes later.
 */
#include "engine/data/LoadContext.h"

#include <cstdio>

#include "engine/data/Fields.h"
#include "engine/data/SceneLoader.h"

namespace eng {

AssetStore& LoadContext::Assets() {
    return loader_.Assets();
}

std::string LoadContext::Where() const {
    std::string w = file_;
    if (!objectPath.empty()) w += ": " + objectPath;
    if (!field.empty()) w += ": " + field;
    return w;
}

void LoadContext::Fail(const std::string& message) const {
    throw LoadError(Where() + ": " + message);
}

namespace detail {
void FailRange(FieldRange range, LoadContext& ctx) {
    char text[96];
    std::snprintf(text, sizeof text, "number out of range (expected %g to %g)", range.low,
                  range.high);
    ctx.Fail(text);
}
}  // namespace detail

void LoadContext::DeferObjectRef(std::string reference, std::function<void(Object*)> assign) {
    pending_.push_back({std::move(reference), objectPath, field, scope_, std::move(assign)});
}

// The object path is left out because RepeatRef takes the one current when the reference is
// repeated.
std::vector<std::pair<std::string, std::string>> LoadContext::DeferredSince(size_t first) const {
    std::vector<std::pair<std::string, std::string>> out;
    for (size_t i = first; i < pending_.size(); ++i)
        out.emplace_back(pending_[i].reference, pending_[i].field);
    return out;
}

void LoadContext::RepeatRef(const std::string& reference, const std::string& atField) {
    // Only a check repeats references, and a check never assigns them.
    pending_.push_back({reference, objectPath, atField, scope_, {}});
}

void LoadContext::AddObject(const std::string& path, const std::string& id, Object* object) {
    Scope& s = scopes_[scope_];
    // A repeated path keeps its first object without complaint; only a repeated id within one
    // scope fails.
    s.byPath.emplace(path, object);
    if (!id.empty() && !s.byId.emplace(id, object).second)
        Fail("the id \"" + id + "\" is used twice");
}

void LoadContext::PushScope() {
    scopes_.push_back(Scope{scope_, {}, {}});
    // Scopes stay in the list after PopScope, as pending references hold their indices. Two
    // sibling instances in the file get scopes 1 and 2, both with parent 0.
    scope_ = static_cast<int>(scopes_.size()) - 1;
}

void LoadContext::PopScope() {
    if (scope_ > 0) scope_ = scopes_[scope_].parent;
}

void LoadContext::ResolveRefs() {
    auto pending = std::move(pending_);
    pending_.clear();
    for (auto& p : pending) {
        objectPath = p.objectPath;
        field = p.field;
        bool byId = !p.reference.empty() && p.reference[0] == '#';
        std::string key = byId ? p.reference.substr(1) : p.reference;
        Object* found = nullptr;
        bool any = false;
        // Searches from the innermost scope outward. The flag decides, not the pointer, because a
        // check registers objects as null.
        for (int s = p.scope; s >= 0 && !any; s = scopes_[s].parent) {
            const auto& map = byId ? scopes_[s].byId : scopes_[s].byPath;
            if (auto it = map.find(key); it != map.end()) {
                found = it->second;
                any = true;
            }
        }
        if (!any) Fail("no object \"" + p.reference + "\" in this file");
        if (!checkOnly) p.assign(found);
    }
    objectPath.clear();
    field.clear();
}

}  // namespace eng
