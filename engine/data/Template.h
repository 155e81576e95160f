#pragma once
// Object templates: stored objects of the scene data that code copies into the scene.
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/base/Math.h"

namespace eng {

class Object;
class LoadContext;

struct Template {
    std::string path;                            ///< under the assets folder
    std::shared_ptr<const nlohmann::json> data;  ///< the checked object description
    bool Empty() const { return data == nullptr; }
    explicit operator bool() const { return !Empty(); }
};

/// The template at path (loaded and checked once); fails through ctx when it cannot.
Template LoadTemplate(const std::string& path, LoadContext& ctx);

/// A copy of the template at a world position, as a root of the active scene or under parent.
/// Returns nullptr (with an error logged) for an empty template.
Object* Instantiate(const Template& t, Vec3 position, Object* parent = nullptr);
Object* Instantiate(const Template& t, Vec3 position, float rotation, Object* parent);

}  // namespace eng
