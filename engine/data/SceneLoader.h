#pragma once
// Builds scenes and templates from their JSON data, checking every key against the type table.
//
// A scene file (assets/scenes/<name>.json):
//   { "objects": [ <object>, ... ] }
// An object:
//   { "name": "Hero", "id": "hero", "tag": "Player", "layer": "Player", "active": true,
//     "position": [x, y, z], "rotation": degrees, "scale": [sx, sy],
//     "components": [ { "type": "BoxCollider", "size": [1, 1] }, ... ],
//     "children": [ <object>, ... ] }
// or an instance of a template with overrides:
//   { "template": "templates/Coin.json", "name": "Coin 1", "position": [4, 1],
//     "components": [ { "type": "ItemsCoin", "point": 5 } ] }
//   (each override component merges into the template's first component of that type, or is
//   added when the template has none).
// A template file (assets/templates/...json) is one object.
//
// Errors name the file, the object's path and the field, e.g.
//   scenes/Level 1.json: Level/Hero: HeroRedManager.speed: expected a number, found a string
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/ProjectSettings.h"
#include "engine/base/Runtime.h"
#include "engine/data/Template.h"

namespace eng {

class AssetStore;
class LoadContext;
class Object;

class SceneLoader {
public:
    /// Limits on data: how deep JSON may nest, how deep objects may nest (counting those inside
    /// template instances) and how many objects one file may come to. Far beyond any real scene;
    /// they keep broken data from exhausting the stack or the memory.
    static constexpr int kMaxJsonDepth = 256;
    static constexpr int kMaxObjectDepth = 100;
    static constexpr size_t kMaxObjects = 20000;

    SceneLoader(Runtime& runtime, AssetStore& assets);
    ~SceneLoader();
    static SceneLoader* Current();

    AssetStore& Assets() { return assets_; }
    /// The runtime's scene source: scenes are found as scenes/<name>.json.
    SceneSource Source();

    /// Reads and checks a file completely (every object, component, field, asset, template
    /// and reference). Returns the problems found, empty when the file is sound; checking
    /// goes on after a broken object so one run reports every error of the file.
    std::vector<std::string> CheckFile(const std::string& path);
    /// The same for data already read; path names it in messages and says whether it is a
    /// scene ("scenes/...", or data with an "objects" list) or a template.
    std::vector<std::string> CheckData(const nlohmann::json& data, const std::string& path);

    /// A template, loaded and checked on first use. Throws LoadError through ctx on failure.
    /// chain: the templates whose expansion asks for this one (it is the last), when it is
    /// placed as an object rather than named by a field.
    Template GetTemplate(const std::string& path, LoadContext* ctx,
                         const std::vector<std::string>* chain = nullptr);
    /// Drops a template from the cache, so the next use reads it again.
    void ForgetTemplate(const std::string& path);
    Object* Instantiate(const Template& t, Vec3 position, float rotation, Object* parent);

    /// Builds objects (a scene's "objects" list) into the active scene. False with error set
    /// when the data is broken; objects built so far are removed again.
    bool BuildScene(const nlohmann::json& scene, const std::string& file, std::string& error);

    static std::string ScenePath(const std::string& sceneName) {
        return "scenes/" + sceneName + ".json";
    }

private:
    struct Prepared;
    struct Expanded;
    /// Data that stays while it is cached: a template's parsed file (none for a scene's data).
    using Owner = std::shared_ptr<const nlohmann::json>;
    /// The object as placed: entry itself, or its template with entry's overrides, reading the
    /// template's data in place where entry leaves it as it is.
    void Expand(const nlohmann::json& entry, LoadContext& ctx, const Owner& entryOwner,
                Expanded& out);
    /// parentPath names objects in messages; scopePath is the path within the current
    /// reference scope (they differ inside template instances).
    void CheckObject(const nlohmann::json& entry, const Owner& owner, LoadContext& ctx,
                     const std::string& parentPath, const std::string& scopePath,
                     std::vector<std::string>* errors);
    /// Checks a component entry, or repeats the outcome of an earlier check of the same entry
    /// of a cached template (a pass and the references it asked for).
    void CheckComponentOnce(const nlohmann::json& c, const Owner& owner, LoadContext& ctx);
    /// The checked components are kept as long as the templates they were checked with.
    void ForgetCheckedComponents() { checkedComponents_.clear(); }
    Object* BuildObject(const nlohmann::json& entry, Object* parent, LoadContext& ctx,
                        const std::string& parentPath, const std::string& scopePath);
    /// The name of a template instance's root inside its own scope.
    std::string TemplateRootName(const nlohmann::json& entry, LoadContext& ctx);
    std::shared_ptr<const nlohmann::json> ReadJson(const std::string& path, std::string& error);

    Runtime& runtime_;
    AssetStore& assets_;
    std::map<std::string, std::shared_ptr<const nlohmann::json>> templates_;
    std::map<std::string, std::string> rejected_;  // broken templates of this check: their problems
    /// A component entry of a cached template that passed its check: the references it asked
    /// for (reference, field) and the field it was left at.
    struct CheckedComponent {
        Owner owner;  // keeps the entry's address from being reused while it is listed
        std::vector<std::pair<std::string, std::string>> refs;
        std::string field;
    };
    std::unordered_map<const nlohmann::json*, CheckedComponent> checkedComponents_;
    int depth_ = 0;  // objects being walked, over every file: bounds the recursion
};

/// Reads assets/project.json into settings. False with error set when it is broken.
bool ReadProjectSettings(const std::string& text, ProjectSettings& settings, std::string& error);

}  // namespace eng
