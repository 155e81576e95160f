/*
 * Resolves the first path segment against the live roots and hands the rest to the matching root's
 * own Find.
 */
#include "engine/base/Scene.h"

#include "engine/base/Object.h"

namespace eng {

Object* Scene::Find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (auto& r : roots_) {
        if (r->Removed() || r->Name() != head) continue;
        if (slash == std::string_view::npos) return r.get();
        // A miss here falls through to the next root of the same name.
        if (Object* found = r->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

}  // namespace eng
