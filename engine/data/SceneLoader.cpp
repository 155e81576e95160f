#include "engine/data/SceneLoader.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>

#include "engine/base/Log.h"
#include "engine/base/Object.h"
#include "engine/data/AssetStore.h"
#include "engine/data/Fields.h"
#include "engine/data/LoadContext.h"
#include "engine/data/TypeRegistry.h"

namespace eng {
namespace {
SceneLoader* current = nullptr;

const std::set<std::string> kObjectKeys = {"name",       "id",       "tag",      "layer",
                                           "active",     "position", "rotation", "scale",
                                           "components", "children", "template"};

std::string ComponentLabel(const Json& c) {
    return c.contains("type") && c["type"].is_string() ? c["type"].get<std::string>() : "?";
}

struct PreparedScene {
    std::string file;
    std::shared_ptr<const Json> data;
};

/// True when data nests deeper than limit. Walked without recursion: the depth is what is in
/// question. (Copying and comparing JSON values recurse, so deeper data is refused before.)
bool NestsDeeperThan(const Json& data, int limit) {
    std::vector<std::pair<const Json*, int>> stack{{&data, 1}};
    while (!stack.empty()) {
        auto [v, depth] = stack.back();
        stack.pop_back();
        if (depth > limit) return true;
        if (v->is_structured())
            for (const Json& child : *v) stack.push_back({&child, depth + 1});
    }
    return false;
}

std::string DepthError(const std::string& path) {
    return path + ": data nested more than " + std::to_string(SceneLoader::kMaxJsonDepth) +
           " levels deep";
}

std::string ChainText(const std::vector<std::string>& chain, const std::string& last) {
    std::string text;
    for (const auto& t : chain) text += t + " -> ";
    return text + last;
}

/// Counts an object being walked: how deep (over every file, nested checks included) and how
/// many in this file; undone when the walk leaves it.
class ObjectWalk {
public:
    ObjectWalk(int& depth, LoadContext& ctx)
        : depth_(depth), ctx_(ctx), chainSize_(ctx.templateChain.size()) {
        // Checked before counting: a throwing constructor runs no destructor.
        if (depth_ >= SceneLoader::kMaxObjectDepth)
            ctx.Fail("objects nested more than " + std::to_string(SceneLoader::kMaxObjectDepth) +
                     " deep (counting template instances)");
        if (ctx.objectCount >= SceneLoader::kMaxObjects)
            ctx.Fail("more than " + std::to_string(SceneLoader::kMaxObjects) +
                     " objects (counting those in template instances)");
        ++depth_;
        ++ctx.objectCount;
    }
    ~ObjectWalk() {
        --depth_;
        ctx_.templateChain.resize(chainSize_);
    }
    ObjectWalk(const ObjectWalk&) = delete;
    ObjectWalk& operator=(const ObjectWalk&) = delete;

private:
    int& depth_;
    LoadContext& ctx_;
    size_t chainSize_;
};

void ReadPosition(Vec3& out, const Json& v, LoadContext& ctx) {
    ReadWithin(out, v, kWorldRange, ctx);
}
void ReadRotation(float& out, const Json& v, LoadContext& ctx) {
    ReadWithin(out, v, kWorldRange, ctx);
}
void ReadScale(Vec2& out, const Json& v, LoadContext& ctx) {
    ReadWithin(out, v, kScaleRange, ctx);
}
}  // namespace

SceneLoader::SceneLoader(Runtime& runtime, AssetStore& assets)
    : runtime_(runtime), assets_(assets) {
    current = this;
}

SceneLoader::~SceneLoader() {
    if (current == this) current = nullptr;
}

SceneLoader* SceneLoader::Current() {
    return current;
}

std::shared_ptr<const Json> SceneLoader::ReadJson(const std::string& path, std::string& error) {
    auto text = assets_.ReadFile(path, error);
    if (!text) return nullptr;
    std::shared_ptr<const Json> data;
    try {
        // The parser itself does not recurse; the depth is checked on what it built.
        data = std::make_shared<const Json>(Json::parse(*text));
    } catch (const Json::exception& e) {  // also a number past double range
        error = path + ": not valid JSON: " + e.what();
        return nullptr;
    }
    if (NestsDeeperThan(*data, kMaxJsonDepth)) {
        error = DepthError(path);
        return nullptr;
    }
    return data;
}

// --- expansion of template instances ----------------------------------------------------------

const Json& SceneLoader::Expand(const Json& entry, LoadContext& ctx, Json& out) {
    if (!entry.is_object()) ctx.Fail("an object must be a JSON object");
    if (!entry.contains("template")) return entry;
    const Json& t = entry["template"];
    if (!t.is_string()) ctx.Fail("\"template\" must be a path");
    const std::string& path = t.get_ref<const std::string&>();
    auto& chain = ctx.templateChain;
    if (std::find(chain.begin(), chain.end(), path) != chain.end())
        ctx.Fail("a template contains itself: " + ChainText(chain, path));
    // Taken off again when the walk leaves this object.
    chain.push_back(path);
    Template tmpl = GetTemplate(path, &ctx, &chain);
    out = *tmpl.data;
    for (auto& [key, value] : entry.items()) {
        if (key == "template") continue;
        if (key == "components") {
            if (!value.is_array()) ctx.Fail("\"components\" must be a list");
            Json& comps = out["components"];
            if (!comps.is_array()) comps = Json::array();
            for (auto& over : value) {
                if (!over.is_object()) ctx.Fail("a component must be a JSON object");
                std::string type = ComponentLabel(over);
                bool merged = false;
                for (auto& c : comps)
                    if (ComponentLabel(c) == type) {
                        for (auto& [k, v] : over.items()) c[k] = v;
                        merged = true;
                        break;
                    }
                if (!merged) comps.push_back(over);
            }
        } else if (key == "children") {
            if (!value.is_array()) ctx.Fail("\"children\" must be a list");
            Json& kids = out["children"];
            if (!kids.is_array()) kids = Json::array();
            for (auto& k : value) kids.push_back(k);
        } else {
            out[key] = value;
        }
    }
    return out;
}

// --- checking ---------------------------------------------------------------------------------

std::string SceneLoader::TemplateRootName(const Json& entry, LoadContext& ctx) {
    Template t = GetTemplate(entry["template"].get<std::string>(), &ctx);
    return t.data->contains("name") && (*t.data)["name"].is_string()
               ? (*t.data)["name"].get<std::string>()
               : "Object";
}

void SceneLoader::CheckObject(const Json& entry, LoadContext& ctx, const std::string& parentPath,
                              const std::string& parentScopePath,
                              std::vector<std::string>* errors) {
    std::string name = entry.is_object() && entry.contains("name") && entry["name"].is_string()
                           ? entry["name"].get<std::string>()
                           : "Object";
    std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    std::string scopePath = parentScopePath.empty() ? name : parentScopePath + "/" + name;
    bool instance = entry.is_object() && entry.contains("template");
    bool scoped = false;
    ctx.objectPath = path;
    ctx.field.clear();
    Json storage;
    const Json* objp = &entry;
    std::optional<ObjectWalk> walk;
    try {
        walk.emplace(depth_, ctx);
        objp = &Expand(entry, ctx, storage);
        const Json& obj = *objp;
        for (auto& [key, value] : obj.items())
            if (!kObjectKeys.count(key)) ctx.Fail("unknown key \"" + key + "\"");
        // Each property is checked on its own, so one run reports every problem.
        auto attempt = [&](const char* field, auto&& check) {
            ctx.objectPath = path;
            ctx.field = field;
            try {
                check();
            } catch (const LoadError& e) {
                if (!errors) throw;
                errors->push_back(e.what());
            }
        };
        // The build reads the name as text; anything else must be a problem here.
        if (obj.contains("name"))
            attempt("name", [&] {
                std::string text;
                FieldReader<std::string>::Read(text, obj["name"], ctx);
            });
        std::string id;
        if (obj.contains("id"))
            attempt("id", [&] { FieldReader<std::string>::Read(id, obj["id"], ctx); });
        ctx.field.clear();
        ctx.AddObject(scopePath, id, nullptr);
        if (instance) {
            std::string root = TemplateRootName(entry, ctx);
            ctx.PushScope();
            scoped = true;
            ctx.AddObject(root, "", nullptr);
            scopePath = root;
        }
        const ProjectSettings& settings = runtime_.Settings();
        if (obj.contains("tag"))
            attempt("tag", [&] {
                std::string tag;
                FieldReader<std::string>::Read(tag, obj["tag"], ctx);
                if (!settings.HasTag(tag)) ctx.Fail("unknown tag \"" + tag + "\"");
            });
        if (obj.contains("layer"))
            attempt("layer", [&] {
                const Json& l = obj["layer"];
                if (l.is_string()) {
                    if (settings.LayerNumber(l.get<std::string>()) < 0)
                        ctx.Fail("unknown layer \"" + l.get<std::string>() + "\"");
                } else {
                    int n = 0;
                    FieldReader<int>::Read(n, l, ctx);
                    if (n < 0 || n >= ProjectSettings::kLayers) ctx.Fail("layer out of range");
                }
            });
        if (obj.contains("active"))
            attempt("active", [&] {
                bool b;
                FieldReader<bool>::Read(b, obj["active"], ctx);
            });
        if (obj.contains("position"))
            attempt("position", [&] {
                Vec3 v;
                ReadPosition(v, obj["position"], ctx);
            });
        if (obj.contains("rotation"))
            attempt("rotation", [&] {
                float f;
                ReadRotation(f, obj["rotation"], ctx);
            });
        if (obj.contains("scale"))
            attempt("scale", [&] {
                Vec2 v;
                ReadScale(v, obj["scale"], ctx);
            });
        ctx.field.clear();
        if (obj.contains("components")) {
            if (!obj["components"].is_array()) ctx.Fail("\"components\" must be a list");
            for (auto& c : obj["components"]) {
                ctx.objectPath = path;
                ctx.field.clear();
                try {
                    if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                        ctx.Fail("a component needs a \"type\"");
                    std::string type = c["type"].get<std::string>();
                    const TypeInfo* info = TypeRegistry::Get().Find(type);
                    if (!info) ctx.Fail("unknown component type \"" + type + "\"");
                    if (!info->create) ctx.Fail("\"" + type + "\" cannot be placed (abstract)");
                    auto scratch = info->create();
                    for (auto& [key, value] : c.items()) {
                        if (key == "type") continue;
                        ctx.field = type + "." + key;
                        if (key == "enabled") {
                            bool b;
                            FieldReader<bool>::Read(b, value, ctx);
                            continue;
                        }
                        const FieldInfo* f = info->FindField(key);
                        if (!f) ctx.Fail("unknown field");
                        f->read(scratch.get(), value, ctx);
                    }
                } catch (const LoadError& e) {
                    if (!errors) throw;
                    errors->push_back(e.what());
                }
            }
        }
    } catch (const LoadError& e) {
        if (scoped) ctx.PopScope();
        if (!errors) throw;
        errors->push_back(e.what());
        return;
    }
    const Json& obj = *objp;
    if (obj.contains("children")) {
        if (!obj["children"].is_array()) {
            ctx.field.clear();
            try {
                ctx.Fail("\"children\" must be a list");
            } catch (const LoadError& e) {
                if (scoped) ctx.PopScope();
                if (!errors) throw;
                errors->push_back(e.what());
                return;
            }
        }
        for (auto& ch : obj["children"]) CheckObject(ch, ctx, path, scopePath, errors);
    }
    if (scoped) ctx.PopScope();
}

std::vector<std::string> SceneLoader::CheckFile(const std::string& path) {
    std::string error;
    auto data = ReadJson(path, error);
    if (!data) return {error};
    return CheckData(*data, path);
}

std::vector<std::string> SceneLoader::CheckData(const Json& data, const std::string& path) {
    if (NestsDeeperThan(data, kMaxJsonDepth)) return {DepthError(path)};
    std::vector<std::string> errors;
    LoadContext ctx(*this, path);
    ctx.checkOnly = true;
    bool isScene = path.rfind("scenes/", 0) == 0 || (data.is_object() && data.contains("objects"));
    if (isScene) {
        if (!data.is_object() || !data.contains("objects") || !data["objects"].is_array())
            return {path + ": a scene needs an \"objects\" list"};
        for (auto& [key, v] : data.items())
            if (key != "objects") errors.push_back(path + ": unknown key \"" + key + "\"");
        for (auto& o : data["objects"]) CheckObject(o, ctx, "", "", &errors);
    } else {
        ctx.templateChain = {path};  // a template placed inside itself names the whole loop
        CheckObject(data, ctx, "", "", &errors);
    }
    try {
        ctx.ResolveRefs();
    } catch (const LoadError& e) {
        errors.push_back(e.what());
    }
    return errors;
}

Template SceneLoader::GetTemplate(const std::string& path, LoadContext* outer,
                                  const std::vector<std::string>* chain) {
    if (auto it = templates_.find(path); it != templates_.end()) return {path, it->second};
    std::string error;
    auto data = ReadJson(path, error);
    if (!data) {
        if (outer) outer->Fail(error);
        throw LoadError(error);
    }
    // Registered before checking, so a template that names itself (a bullet that splits into
    // bullets) finds its own entry.
    auto shared = std::make_shared<Json>(*data);
    templates_[path] = shared;
    LoadContext ctx(*this, path);
    ctx.checkOnly = true;
    // Placed as an object, it continues the expansion that asked for it; named by a field (a
    // bullet that fires bullets), it starts one of its own.
    ctx.templateChain = chain ? *chain : std::vector<std::string>{path};
    std::vector<std::string> errors;
    CheckObject(*shared, ctx, "", "", &errors);
    if (errors.empty()) {
        try {
            ctx.ResolveRefs();
        } catch (const LoadError& e) {
            errors.push_back(e.what());
        }
    }
    if (!errors.empty()) {
        templates_.erase(path);
        std::string all;
        for (auto& e : errors) all += (all.empty() ? "" : "; ") + e;
        if (outer) outer->Fail("template " + all);
        throw LoadError(all);
    }
    return {path, shared};
}

Template LoadTemplate(const std::string& path, LoadContext& ctx) {
    return ctx.Loader().GetTemplate(path, &ctx);
}

// --- building ---------------------------------------------------------------------------------

Object* SceneLoader::BuildObject(const Json& entry, Object* parent, LoadContext& ctx,
                                 const std::string& parentPath,
                                 const std::string& parentScopePath) {
    ObjectWalk walk(depth_, ctx);
    Json storage;
    const Json& obj = Expand(entry, ctx, storage);
    std::string name = "Object";
    if (obj.contains("name")) {
        // Data that skipped the check fails as a load error, not as a JSON exception.
        ctx.field = "name";
        FieldReader<std::string>::Read(name, obj["name"], ctx);
        ctx.field.clear();
    }
    std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    std::string scopePath = parentScopePath.empty() ? name : parentScopePath + "/" + name;
    ctx.objectPath = path;
    ctx.field.clear();
    Object* o = runtime_.CreateObject(name, parent);
    ctx.AddObject(scopePath, obj.contains("id") ? obj["id"].get<std::string>() : "", o);
    bool scoped = entry.contains("template");
    if (scoped) {
        std::string root = TemplateRootName(entry, ctx);
        ctx.PushScope();
        ctx.AddObject(root, "", o);
        scopePath = root;
    }
    if (obj.contains("tag")) o->SetTag(obj["tag"].get<std::string>());
    if (obj.contains("layer")) {
        const Json& l = obj["layer"];
        o->SetLayer(l.is_string() ? runtime_.Settings().LayerNumber(l.get<std::string>())
                                  : l.get<int>());
    }
    if (obj.contains("position")) {
        Vec3 p;
        ctx.field = "position";
        ReadPosition(p, obj["position"], ctx);
        o->SetLocalPosition(p);
    }
    if (obj.contains("rotation")) {
        float r;
        ctx.field = "rotation";
        ReadRotation(r, obj["rotation"], ctx);
        o->SetLocalRotation(r);
    }
    if (obj.contains("scale")) {
        Vec2 s;
        ctx.field = "scale";
        ReadScale(s, obj["scale"], ctx);
        o->SetLocalScale(s);
    }
    ctx.field.clear();
    if (obj.contains("components")) {
        for (auto& c : obj["components"]) {
            std::string type = c["type"].get<std::string>();
            const TypeInfo* info = TypeRegistry::Get().Find(type);
            if (!info || !info->create) ctx.Fail("unknown component type \"" + type + "\"");
            auto comp = info->create();
            bool enabled = true;
            for (auto& [key, value] : c.items()) {
                if (key == "type") continue;
                ctx.field = type + "." + key;
                if (key == "enabled") {
                    FieldReader<bool>::Read(enabled, value, ctx);
                    continue;
                }
                const FieldInfo* f = info->FindField(key);
                if (!f) ctx.Fail("unknown field");
                f->read(comp.get(), value, ctx);
            }
            ctx.field.clear();
            Component* added = o->AddComponent(std::move(comp), info->name);
            if (!enabled) added->SetEnabled(false);
        }
    }
    if (obj.contains("active") && !obj["active"].get<bool>()) o->SetActive(false);
    if (obj.contains("children"))
        for (auto& ch : obj["children"]) BuildObject(ch, o, ctx, path, scopePath);
    if (scoped) ctx.PopScope();
    ctx.objectPath = path;
    return o;
}

bool SceneLoader::BuildScene(const Json& scene, const std::string& file, std::string& error) {
    LoadContext ctx(*this, file);
    Scene* scene_ = runtime_.ActiveScene();
    size_t before = scene_->Roots().size();
    runtime_.BeginBatch();
    try {
        for (auto& o : scene["objects"]) BuildObject(o, nullptr, ctx, "", "");
        ctx.ResolveRefs();
    } catch (const std::exception& e) {
        // A load error, or data that skipped the check and is not what the build reads.
        error = dynamic_cast<const LoadError*>(&e) ? e.what() : ctx.Where() + ": " + e.what();
        // Every root made here goes again, also one whose subtree failed half-way.
        std::vector<Object*> made;
        for (size_t i = before; i < scene_->Roots().size(); ++i)
            made.push_back(scene_->Roots()[i].get());
        for (Object* o : made) runtime_.RemoveImmediate(o);
        runtime_.EndBatch();
        return false;
    }
    runtime_.EndBatch();
    return true;
}

Object* SceneLoader::Instantiate(const Template& t, Vec3 position, float rotation, Object* parent) {
    if (t.Empty()) {
        Log::Error("cannot copy an empty template");
        return nullptr;
    }
    LoadContext ctx(*this, t.path);
    ctx.templateChain = {t.path};
    Object* o = nullptr;
    const auto& siblings = parent ? parent->Children() : runtime_.ActiveScene()->Roots();
    size_t before = siblings.size();
    runtime_.BeginBatch();
    try {
        o = BuildObject(*t.data, parent, ctx, "", "");
        ctx.ResolveRefs();
        o->SetPosition(position);
        o->SetRotation(rotation);
    } catch (const std::exception& e) {
        Log::Error(dynamic_cast<const LoadError*>(&e) ? e.what() : ctx.Where() + ": " + e.what());
        if (siblings.size() > before) runtime_.RemoveImmediate(siblings[before].get());
        o = nullptr;
    }
    runtime_.EndBatch();
    return o;
}

SceneSource SceneLoader::Source() {
    SceneSource s;
    s.prepare = [this](const std::string& name, std::string& error) -> std::shared_ptr<void> {
        std::string file = ScenePath(name);
        auto data = ReadJson(file, error);
        if (!data) return nullptr;
        auto errors = CheckData(*data, file);
        if (!errors.empty()) {
            error.clear();
            for (auto& e : errors) error += (error.empty() ? "" : "\n") + e;
            return nullptr;
        }
        return std::make_shared<PreparedScene>(PreparedScene{file, data});
    };
    s.build = [this](const std::shared_ptr<void>& prepared, std::string& error) {
        auto* p = static_cast<PreparedScene*>(prepared.get());
        return BuildScene(*p->data, p->file, error);
    };
    return s;
}

Object* Instantiate(const Template& t, Vec3 position, Object* parent) {
    return Instantiate(t, position, 0, parent);
}

Object* Instantiate(const Template& t, Vec3 position, float rotation, Object* parent) {
    SceneLoader* loader = SceneLoader::Current();
    if (!loader) {
        Log::Error("no scene loader to copy " + t.path);
        return nullptr;
    }
    return loader->Instantiate(t, position, rotation, parent);
}

// --- project settings -------------------------------------------------------------------------

bool ReadProjectSettings(const std::string& text, ProjectSettings& s, std::string& error) {
    Json j;
    try {
        j = Json::parse(text);
    } catch (const Json::exception& e) {  // also a number past double range
        error = std::string("project.json: not valid JSON: ") + e.what();
        return false;
    }
    auto fail = [&](const std::string& m) {
        error = "project.json: " + m;
        return false;
    };
    if (!j.is_object()) return fail("expected an object");
    // A number of the file, finite and within [low, high].
    auto number = [](const Json& v, double low, double high, float& out) {
        if (!v.is_number()) return false;
        double d = v.get<double>();
        if (!(d >= low && d <= high)) return false;
        out = static_cast<float>(d);
        return true;
    };
    for (auto& [key, v] : j.items()) {
        if (key == "layers") {
            if (!v.is_object()) return fail("layers: expected an object of name: number");
            s.layers.fill("");
            for (auto& [name, num] : v.items()) {
                long long n = -1;
                if (!detail::WholeNumber(num, n) || n < 0 || n > 31)
                    return fail("layers." + name + ": expected a number from 0 to 31");
                if (!s.layers[n].empty()) return fail("layers." + name + ": number used twice");
                s.layers[n] = name;
            }
        } else if (key == "ignoreCollisions") {
            if (!v.is_array()) return fail("ignoreCollisions: expected a list of pairs");
            for (auto& pair : v)
                if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() ||
                    !pair[1].is_string())
                    return fail("ignoreCollisions: each entry is a pair of layer names");
        } else if (key == "tags") {
            if (!v.is_array()) return fail("tags: expected a list");
            s.tags = {"Untagged"};
            for (auto& t : v) {
                if (!t.is_string()) return fail("tags: expected names");
                if (!s.HasTag(t.get<std::string>())) s.tags.push_back(t.get<std::string>());
            }
        } else if (key == "fixedStep") {
            if (!number(v, 0.0001, 1, s.fixedStep))
                return fail("fixedStep: expected seconds from 0.0001 to 1");
        } else if (key == "maxFrameStep") {
            if (!number(v, 0.001, 10, s.maxFrameStep))
                return fail("maxFrameStep: expected seconds from 0.001 to 10");
        } else if (key == "pixelsPerUnit") {
            if (!number(v, 0.01, 10000, s.pixelsPerUnit))
                return fail("pixelsPerUnit: expected a number from 0.01 to 10000");
        } else if (key == "gravity" || key == "referenceResolution") {
            bool gravity = key == "gravity";
            Vec2& out = gravity ? s.gravity : s.referenceResolution;
            double low = gravity ? -10000 : 1, high = gravity ? 10000 : 16384;
            if (!v.is_array() || v.size() != 2 || !number(v[0], low, high, out.x) ||
                !number(v[1], low, high, out.y))
                return fail(key + (gravity ? ": expected [x, y] from -10000 to 10000"
                                           : ": expected [width, height] from 1 to 16384"));
        } else {
            return fail("unknown key \"" + key + "\"");
        }
    }
    // Each frame runs at most so many physics steps; a step that small would drop game time.
    if (s.maxFrameStep / s.fixedStep > ProjectSettings::kMaxStepsPerFrame) {
        char text[160];
        std::snprintf(text, sizeof text,
                      "fixedStep: %g s would take more than %d physics steps for a frame of "
                      "maxFrameStep (%g s)",
                      s.fixedStep, ProjectSettings::kMaxStepsPerFrame, s.maxFrameStep);
        return fail(text);
    }
    // Pairs name layers, so they are applied once every layer is known.
    if (j.contains("ignoreCollisions")) {
        s.collides.fill(0xFFFFFFFFu);
        for (auto& pair : j["ignoreCollisions"]) {
            int a = s.LayerNumber(pair[0].get<std::string>());
            int b = s.LayerNumber(pair[1].get<std::string>());
            if (a < 0 || b < 0) return fail("ignoreCollisions: unknown layer in " + pair.dump());
            s.SetLayersCollide(a, b, false);
        }
    }
    return true;
}

}  // namespace eng
