#include "engine/data/SceneLoader.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/base/Log.h"
#include "engine/base/Object.h"
#include "engine/data/AssetStore.h"
#include "engine/data/Fields.h"
#include "engine/data/LoadContext.h"
#include "engine/data/TypeRegistry.h"

namespace eng {
namespace {
SceneLoader* current = nullptr;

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

/// The text without the whitespace beside JSON's punctuation outside strings: the same tokens
/// for fewer characters, as most data files are indented. Whitespace between two other tokens
/// stays (as one space), and so does whitespace at either end, so a text the parser refuses
/// is refused compacted too.
std::string Compacted(const std::string& text) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    auto punctuation = [](char c) {
        return c == '{' || c == '}' || c == '[' || c == ']' || c == ',' || c == ':';
    };
    const size_t n = text.size();
    std::string out;
    out.reserve(n);
    size_t i = 0;
    while (i < n && space(text[i])) out += text[i++];
    while (i < n) {
        const char c = text[i];
        if (c == '"') {  // a string as it is, escapes included
            size_t end = i + 1;
            while (end < n && text[end] != '"') end += text[end] == '\\' ? 2 : 1;
            end = std::min(end + 1, n);
            out.append(text, i, end - i);
            i = end;
        } else if (space(c)) {
            size_t end = i;
            while (end < n && space(text[end])) ++end;
            if (end == n) {
                out.append(text, i, end - i);
            } else if (!punctuation(out.back()) && !punctuation(text[end])) {
                out += ' ';
            }
            i = end;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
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

std::string ChildPath(const std::string& parentPath, const std::string& name) {
    return parentPath.empty() ? name : parentPath + "/" + name;
}

/// The text under key, or otherwise when there is none (or the value is not text).
std::string TextOr(const Json& obj, const char* key, const char* otherwise) {
    return obj.contains(key) && obj[key].is_string() ? obj[key].get<std::string>() : otherwise;
}

/// Problems listed for one file: enough to mend it, while a file that repeats one broken
/// template thousands of times still gives a message of readable size.
constexpr size_t kMaxProblems = 20;

/// Called inside a handler: keeps the problem when errors collects them, else passes it on.
void Report(const LoadError& e, std::vector<std::string>* errors) {
    if (!errors) throw;
    if (errors->size() < kMaxProblems)
        errors->push_back(e.what());
    else if (errors->size() == kMaxProblems)
        errors->push_back("more problems not listed");
}

/// Counts an object being walked: how deep (over every file, nested checks included) and how
/// many in this file; holds the reference scope of a template instance. All of it is undone
/// when the walk leaves the object, however it leaves.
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
        if (scoped_) ctx_.PopScope();
        --depth_;
        ctx_.templateChain.resize(chainSize_);
    }
    ObjectWalk(const ObjectWalk&) = delete;
    ObjectWalk& operator=(const ObjectWalk&) = delete;

    /// A template instance: references inside it resolve against the instance first.
    void OpenScope() {
        ctx_.PushScope();
        scoped_ = true;
    }

private:
    int& depth_;
    LoadContext& ctx_;
    size_t chainSize_;
    bool scoped_ = false;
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

// --- the keys of an object --------------------------------------------------------------------

/// Where a key comes in the walk over an object; checking and building both follow it.
enum class KeyKind {
    Identity,   // names the object: checked before it is registered; the build reads it itself
    Property,   // set on the built object before its components are added
    State,      // set once the components are on: a switched-off object is built whole first
    Structure,  // read by the walk itself: the template, components and children
};

/// Throws LoadError through ctx on a problem.
using CheckKey = void (*)(const Json& value, const ProjectSettings& settings, LoadContext& ctx);
/// Sets a checked value on the built object.
using ApplyKey = void (*)(Object& o, const Json& value, const ProjectSettings& settings,
                          LoadContext& ctx);

struct ObjectKey {
    const char* key;
    KeyKind kind;
    CheckKey check;  // none for the structure
    ApplyKey apply;  // none for what the walk reads itself
};

template <class T, void (*Read)(T&, const Json&, LoadContext&)>
void CheckWith(const Json& v, const ProjectSettings&, LoadContext& ctx) {
    T value{};
    Read(value, v, ctx);
}

void CheckTag(const Json& v, const ProjectSettings& settings, LoadContext& ctx) {
    std::string tag;
    FieldReader<std::string>::Read(tag, v, ctx);
    if (!settings.HasTag(tag)) ctx.Fail("unknown tag \"" + tag + "\"");
}

void CheckLayer(const Json& v, const ProjectSettings& settings, LoadContext& ctx) {
    if (v.is_string()) {
        if (settings.LayerNumber(v.get<std::string>()) < 0)
            ctx.Fail("unknown layer \"" + v.get<std::string>() + "\"");
    } else {
        int n = 0;
        FieldReader<int>::Read(n, v, ctx);
        if (n < 0 || n >= ProjectSettings::kLayers) ctx.Fail("layer out of range");
    }
}

// The build reads text, layers and switches as checked; numbers go through their readers
// again, so a message still names the field.
void ApplyTag(Object& o, const Json& v, const ProjectSettings&, LoadContext&) {
    o.SetTag(v.get<std::string>());
}

void ApplyLayer(Object& o, const Json& v, const ProjectSettings& settings, LoadContext&) {
    o.SetLayer(v.is_string() ? settings.LayerNumber(v.get<std::string>()) : v.get<int>());
}

void ApplyActive(Object& o, const Json& v, const ProjectSettings&, LoadContext&) {
    if (!v.get<bool>()) o.SetActive(false);
}

void ApplyPosition(Object& o, const Json& v, const ProjectSettings&, LoadContext& ctx) {
    Vec3 p;
    ctx.field = "position";
    ReadPosition(p, v, ctx);
    o.SetLocalPosition(p);
}

void ApplyRotation(Object& o, const Json& v, const ProjectSettings&, LoadContext& ctx) {
    float r;
    ctx.field = "rotation";
    ReadRotation(r, v, ctx);
    o.SetLocalRotation(r);
}

void ApplyScale(Object& o, const Json& v, const ProjectSettings&, LoadContext& ctx) {
    Vec2 s;
    ctx.field = "scale";
    ReadScale(s, v, ctx);
    o.SetLocalScale(s);
}

/// Every key an object may have, in the order they are checked (a component's keys are its
/// type's fields, in the type table).
constexpr ObjectKey kObjectKeys[] = {
    {"name", KeyKind::Identity, CheckWith<std::string, FieldReader<std::string>::Read>, nullptr},
    {"id", KeyKind::Identity, CheckWith<std::string, FieldReader<std::string>::Read>, nullptr},
    {"tag", KeyKind::Property, CheckTag, ApplyTag},
    {"layer", KeyKind::Property, CheckLayer, ApplyLayer},
    {"active", KeyKind::State, CheckWith<bool, FieldReader<bool>::Read>, ApplyActive},
    {"position", KeyKind::Property, CheckWith<Vec3, ReadPosition>, ApplyPosition},
    {"rotation", KeyKind::Property, CheckWith<float, ReadRotation>, ApplyRotation},
    {"scale", KeyKind::Property, CheckWith<Vec2, ReadScale>, ApplyScale},
    {"components", KeyKind::Structure, nullptr, nullptr},
    {"children", KeyKind::Structure, nullptr, nullptr},
    {"template", KeyKind::Structure, nullptr, nullptr},
};

bool IsObjectKey(const std::string& key) {
    return std::any_of(std::begin(kObjectKeys), std::end(kObjectKeys),
                       [&](const ObjectKey& k) { return key == k.key; });
}

/// Checks the object's identity keys or the others, each on its own: with errors, one run
/// reports every problem.
void CheckKeys(const Json& obj, bool identity, const std::string& path,
               const ProjectSettings& settings, LoadContext& ctx,
               std::vector<std::string>* errors) {
    for (const ObjectKey& k : kObjectKeys) {
        if (!k.check || (k.kind == KeyKind::Identity) != identity) continue;
        auto it = obj.find(k.key);
        if (it == obj.end()) continue;
        ctx.objectPath = path;
        ctx.field = k.key;
        try {
            k.check(*it, settings, ctx);
        } catch (const LoadError& e) {
            Report(e, errors);
        }
    }
}

void ApplyKeys(Object& o, const Json& obj, KeyKind kind, const ProjectSettings& settings,
               LoadContext& ctx) {
    for (const ObjectKey& k : kObjectKeys)
        if (k.kind == kind && k.apply)
            if (auto it = obj.find(k.key); it != obj.end()) k.apply(o, *it, settings, ctx);
}

// --- components -------------------------------------------------------------------------------

/// Fills a component from its entry's keys ("enabled" and its type's fields).
void ReadComponent(Component& target, bool& enabled, const Json& c, const std::string& type,
                   const TypeInfo& info, LoadContext& ctx) {
    for (auto& [key, value] : c.items()) {
        if (key == "type") continue;
        ctx.field = type + "." + key;
        if (key == "enabled") {
            FieldReader<bool>::Read(enabled, value, ctx);
            continue;
        }
        const FieldInfo* f = info.FindField(key);
        if (!f) ctx.Fail("unknown field");
        f->read(&target, value, ctx);
    }
}

/// A component entry's type can be placed and every key reads; filled into a scratch copy.
void CheckComponent(const Json& c, LoadContext& ctx) {
    if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
        ctx.Fail("a component needs a \"type\"");
    std::string type = c["type"].get<std::string>();
    const TypeInfo* info = TypeRegistry::Get().Find(type);
    if (!info) ctx.Fail("unknown component type \"" + type + "\"");
    if (!info->create) ctx.Fail("\"" + type + "\" cannot be placed (abstract)");
    auto scratch = info->create();
    bool enabled = true;
    ReadComponent(*scratch, enabled, c, type, *info, ctx);
}

void BuildComponent(Object& o, const Json& c, LoadContext& ctx) {
    // Data that skipped the check fails with the JSON library's message, but a missing type
    // would be read past the end of the entry.
    if (c.is_object() && !c.contains("type")) ctx.Fail("a component needs a \"type\"");
    std::string type = c["type"].get<std::string>();
    const TypeInfo* info = TypeRegistry::Get().Find(type);
    if (!info || !info->create) ctx.Fail("unknown component type \"" + type + "\"");
    auto comp = info->create();
    bool enabled = true;
    ReadComponent(*comp, enabled, c, type, *info, ctx);
    ctx.field.clear();
    Component* added = o.AddComponent(std::move(comp), info->name);
    if (!enabled) added->SetEnabled(false);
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
        // The parser itself does not recurse; the depth is checked on what it built. A text it
        // refuses is read again as it is, for the message to point into the file.
        Json parsed(Json::value_t::discarded);
        try {
            parsed = Json::parse(Compacted(*text), nullptr, false);
        } catch (const Json::exception&) {
        }
        if (parsed.is_discarded()) parsed = Json::parse(*text);
        data = std::make_shared<const Json>(std::move(parsed));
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

/// An object as placed. A template's lists (components, children) are read where they are
/// unless the instance changes them; its other keys are few and small, and are copied.
struct SceneLoader::Expanded {
    const Json* keys = nullptr;  // the object's keys; its lists are found below instead
    Json own;                    // a template instance's keys, with the instance's
    const Json* components = nullptr;
    Owner componentsOwner;                // null when the list is the instance's own merge
    const Json* children = nullptr;       // the object's own, or the template's
    const Json* extraChildren = nullptr;  // an instance's children, after the template's
    Owner childrenOwner, extraChildrenOwner;

    bool HasChildren() const { return children || extraChildren; }
    bool ChildrenAreList() const { return extraChildren || children->is_array(); }
    template <class F>
    void ForEachChild(F&& f) const {
        // An instance's own children replace a template's "children" that is not a list.
        if (extraChildren) {
            if (children && children->is_array())
                for (const Json& c : *children) f(c, childrenOwner);
            for (const Json& c : *extraChildren) f(c, extraChildrenOwner);
        } else if (children) {
            for (const Json& c : *children) f(c, childrenOwner);
        }
    }
};

void SceneLoader::Expand(const Json& entry, LoadContext& ctx, const Owner& entryOwner,
                         Expanded& out) {
    if (!entry.is_object()) ctx.Fail("an object must be a JSON object");
    if (!entry.contains("template")) {
        out.keys = &entry;
        if (auto it = entry.find("components"); it != entry.end()) out.components = &*it;
        if (auto it = entry.find("children"); it != entry.end()) out.children = &*it;
        out.componentsOwner = out.childrenOwner = entryOwner;
        return;
    }
    const Json& t = entry["template"];
    if (!t.is_string()) ctx.Fail("\"template\" must be a path");
    const std::string& path = t.get_ref<const std::string&>();
    auto& chain = ctx.templateChain;
    if (std::find(chain.begin(), chain.end(), path) != chain.end())
        ctx.Fail("a template contains itself: " + ChainText(chain, path));
    // Taken off again when the walk leaves this object.
    chain.push_back(path);
    Template tmpl = GetTemplate(path, &ctx, &chain);
    const Json& base = *tmpl.data;  // an object: its check refused it before anything else
    out.own = Json::object();
    for (auto& [key, value] : base.items())
        if (key != "components" && key != "children") out.own[key] = value;
    out.keys = &out.own;
    const Json* baseComponents = nullptr;
    if (auto it = base.find("components"); it != base.end()) baseComponents = &*it;
    if (auto it = base.find("children"); it != base.end()) out.children = &*it;
    out.components = baseComponents;
    out.componentsOwner = out.childrenOwner = tmpl.data;
    out.extraChildrenOwner = entryOwner;
    bool merged = false;
    Json comps;
    for (auto& [key, value] : entry.items()) {
        if (key == "template") continue;
        if (key == "components") {
            if (!value.is_array()) ctx.Fail("\"components\" must be a list");
            comps = baseComponents && baseComponents->is_array() ? *baseComponents : Json::array();
            merged = true;
            for (auto& over : value) {
                if (!over.is_object()) ctx.Fail("a component must be a JSON object");
                std::string type = ComponentLabel(over);
                bool done = false;
                for (auto& c : comps)
                    if (ComponentLabel(c) == type) {
                        for (auto& [k, v] : over.items()) c[k] = v;
                        done = true;
                        break;
                    }
                if (!done) comps.push_back(over);
            }
        } else if (key == "children") {
            if (!value.is_array()) ctx.Fail("\"children\" must be a list");
            out.extraChildren = &value;
        } else {
            out.own[key] = value;
        }
    }
    if (merged) {
        Json& stored = out.own["components"];
        stored = std::move(comps);
        out.components = &stored;
        out.componentsOwner = nullptr;
    }
}

// --- checking ---------------------------------------------------------------------------------

std::string SceneLoader::TemplateRootName(const Json& entry, LoadContext& ctx) {
    Template t = GetTemplate(entry["template"].get<std::string>(), &ctx);
    return TextOr(*t.data, "name", "Object");
}

void SceneLoader::CheckObject(const Json& entry, const Owner& owner, LoadContext& ctx,
                              const std::string& parentPath, const std::string& parentScopePath,
                              std::vector<std::string>* errors) {
    const std::string name = TextOr(entry, "name", "Object");
    const std::string path = ChildPath(parentPath, name);
    std::string scopePath = ChildPath(parentScopePath, name);
    ctx.objectPath = path;
    ctx.field.clear();
    Expanded obj;
    std::optional<ObjectWalk> walk;  // kept over the children
    try {
        walk.emplace(depth_, ctx);
        Expand(entry, ctx, owner, obj);
        for (auto& [key, value] : obj.keys->items())
            if (!IsObjectKey(key)) ctx.Fail("unknown key \"" + key + "\"");
        const ProjectSettings& settings = runtime_.Settings();
        CheckKeys(*obj.keys, true, path, settings, ctx, errors);
        ctx.field.clear();
        ctx.AddObject(scopePath, TextOr(*obj.keys, "id", ""), nullptr);
        if (entry.contains("template")) {
            std::string root = TemplateRootName(entry, ctx);
            walk->OpenScope();
            ctx.AddObject(root, "", nullptr);
            scopePath = root;
        }
        CheckKeys(*obj.keys, false, path, settings, ctx, errors);
        ctx.field.clear();
        if (obj.components) {
            if (!obj.components->is_array()) ctx.Fail("\"components\" must be a list");
            for (auto& c : *obj.components) {
                ctx.objectPath = path;
                ctx.field.clear();
                try {
                    CheckComponentOnce(c, obj.componentsOwner, ctx);
                } catch (const LoadError& e) {
                    Report(e, errors);
                }
            }
        }
        if (obj.HasChildren() && !obj.ChildrenAreList()) {
            ctx.field.clear();
            ctx.Fail("\"children\" must be a list");
        }
    } catch (const LoadError& e) {
        Report(e, errors);
        return;
    }
    obj.ForEachChild([&](const Json& ch, const Owner& chOwner) {
        CheckObject(ch, chOwner, ctx, path, scopePath, errors);
    });
}

void SceneLoader::CheckComponentOnce(const Json& c, const Owner& owner, LoadContext& ctx) {
    // A cached template's entry checks the same every time: its fields read the same, the
    // templates and assets they name are cached. Only the references are asked for again,
    // from where this copy of it is.
    if (owner) {
        if (auto it = checkedComponents_.find(&c); it != checkedComponents_.end()) {
            for (const auto& [reference, field] : it->second.refs) ctx.RepeatRef(reference, field);
            ctx.field = it->second.field;
            return;
        }
    }
    size_t first = ctx.DeferredCount();
    CheckComponent(c, ctx);
    if (owner) checkedComponents_[&c] = {owner, ctx.DeferredSince(first), ctx.field};
}

std::vector<std::string> SceneLoader::CheckFile(const std::string& path) {
    std::string error;
    auto data = ReadJson(path, error);
    if (!data) return {error};
    return CheckData(*data, path);
}

std::vector<std::string> SceneLoader::CheckData(const Json& data, const std::string& path) {
    if (NestsDeeperThan(data, kMaxJsonDepth)) return {DepthError(path)};
    rejected_.clear();  // each check reads a broken template again, once
    std::vector<std::string> errors;
    LoadContext ctx(*this, path);
    ctx.checkOnly = true;
    bool isScene = path.rfind("scenes/", 0) == 0 || (data.is_object() && data.contains("objects"));
    if (isScene) {
        if (!data.is_object() || !data.contains("objects") || !data["objects"].is_array())
            return {path + ": a scene needs an \"objects\" list"};
        for (auto& [key, v] : data.items())
            if (key != "objects") errors.push_back(path + ": unknown key \"" + key + "\"");
        for (auto& o : data["objects"]) CheckObject(o, nullptr, ctx, "", "", &errors);
    } else {
        ctx.templateChain = {path};  // a template placed inside itself names the whole loop
        CheckObject(data, nullptr, ctx, "", "", &errors);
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
    // A broken template placed many times is checked once: the later uses fail at once with
    // the same problems.
    if (auto it = rejected_.find(path); it != rejected_.end()) {
        if (outer) outer->Fail("template " + it->second);
        throw LoadError(it->second);
    }
    std::string error;
    auto data = ReadJson(path, error);
    if (!data) {
        if (outer) outer->Fail(error);
        throw LoadError(error);
    }
    // Registered before checking, so a template that names itself (a bullet that splits into
    // bullets) finds its own entry.
    const Owner& shared = data;
    templates_[path] = shared;
    LoadContext ctx(*this, path);
    ctx.checkOnly = true;
    // Placed as an object, it continues the expansion that asked for it; named by a field (a
    // bullet that fires bullets), it starts one of its own.
    ctx.templateChain = chain ? *chain : std::vector<std::string>{path};
    std::vector<std::string> errors;
    CheckObject(*shared, shared, ctx, "", "", &errors);
    if (errors.empty()) {
        try {
            ctx.ResolveRefs();
        } catch (const LoadError& e) {
            errors.push_back(e.what());
        }
    }
    if (!errors.empty()) {
        templates_.erase(path);
        // Entries that passed while this template was taken as sound may name it.
        ForgetCheckedComponents();
        std::string all;
        for (auto& e : errors) all += (all.empty() ? "" : "; ") + e;
        rejected_[path] = all;
        if (outer) outer->Fail("template " + all);
        throw LoadError(all);
    }
    return {path, shared};
}

void SceneLoader::ForgetTemplate(const std::string& path) {
    templates_.erase(path);
    rejected_.erase(path);
    ForgetCheckedComponents();
}

Template LoadTemplate(const std::string& path, LoadContext& ctx) {
    return ctx.Loader().GetTemplate(path, &ctx);
}

// --- building ---------------------------------------------------------------------------------

Object* SceneLoader::BuildObject(const Json& entry, Object* parent, LoadContext& ctx,
                                 const std::string& parentPath,
                                 const std::string& parentScopePath) {
    ObjectWalk walk(depth_, ctx);
    Expanded x;
    Expand(entry, ctx, nullptr, x);
    const Json& obj = *x.keys;
    std::string name = "Object";
    if (obj.contains("name")) {
        // Data that skipped the check fails as a load error, not as a JSON exception.
        ctx.field = "name";
        FieldReader<std::string>::Read(name, obj["name"], ctx);
        ctx.field.clear();
    }
    const std::string path = ChildPath(parentPath, name);
    std::string scopePath = ChildPath(parentScopePath, name);
    ctx.objectPath = path;
    ctx.field.clear();
    Object* o = runtime_.CreateObject(name, parent);
    ctx.AddObject(scopePath, obj.contains("id") ? obj["id"].get<std::string>() : "", o);
    if (entry.contains("template")) {
        std::string root = TemplateRootName(entry, ctx);
        walk.OpenScope();
        ctx.AddObject(root, "", o);
        scopePath = root;
    }
    const ProjectSettings& settings = runtime_.Settings();
    ApplyKeys(*o, obj, KeyKind::Property, settings, ctx);
    ctx.field.clear();
    if (x.components)
        for (auto& c : *x.components) BuildComponent(*o, c, ctx);
    ApplyKeys(*o, obj, KeyKind::State, settings, ctx);
    x.ForEachChild([&](const Json& ch, const Owner&) { BuildObject(ch, o, ctx, path, scopePath); });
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

namespace {
/// A number of the project file, finite and within [low, high].
bool ReadNumber(const Json& v, double low, double high, float& out) {
    if (!v.is_number()) return false;
    double d = v.get<double>();
    if (!(d >= low && d <= high)) return false;
    out = static_cast<float>(d);
    return true;
}

std::string ReadLayers(const Json& v, ProjectSettings& s) {
    if (!v.is_object()) return "layers: expected an object of name: number";
    s.layers.fill("");
    for (auto& [name, num] : v.items()) {
        long long n = -1;
        if (!detail::WholeNumber(num, n) || n < 0 || n > 31)
            return "layers." + name + ": expected a number from 0 to 31";
        if (!s.layers[n].empty()) return "layers." + name + ": number used twice";
        s.layers[n] = name;
    }
    return "";
}

/// Reads one key of the project file; returns the problem, empty when there is none.
std::string ReadProjectKey(const std::string& key, const Json& v, ProjectSettings& s) {
    if (key == "layers") return ReadLayers(v, s);
    if (key == "ignoreCollisions") {
        if (!v.is_array()) return "ignoreCollisions: expected a list of pairs";
        for (auto& pair : v)
            if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() ||
                !pair[1].is_string())
                return "ignoreCollisions: each entry is a pair of layer names";
    } else if (key == "tags") {
        if (!v.is_array()) return "tags: expected a list";
        s.tags = {"Untagged"};
        for (auto& t : v) {
            if (!t.is_string()) return "tags: expected names";
            if (!s.HasTag(t.get<std::string>())) s.tags.push_back(t.get<std::string>());
        }
    } else if (key == "fixedStep") {
        if (!ReadNumber(v, 0.0001, 1, s.fixedStep))
            return "fixedStep: expected seconds from 0.0001 to 1";
    } else if (key == "maxFrameStep") {
        if (!ReadNumber(v, 0.001, 10, s.maxFrameStep))
            return "maxFrameStep: expected seconds from 0.001 to 10";
    } else if (key == "pixelsPerUnit") {
        if (!ReadNumber(v, 0.01, 10000, s.pixelsPerUnit))
            return "pixelsPerUnit: expected a number from 0.01 to 10000";
    } else if (key == "gravity" || key == "referenceResolution") {
        bool gravity = key == "gravity";
        Vec2& out = gravity ? s.gravity : s.referenceResolution;
        double low = gravity ? -10000 : 1, high = gravity ? 10000 : 16384;
        if (!v.is_array() || v.size() != 2 || !ReadNumber(v[0], low, high, out.x) ||
            !ReadNumber(v[1], low, high, out.y))
            return key + (gravity ? ": expected [x, y] from -10000 to 10000"
                                  : ": expected [width, height] from 1 to 16384");
    } else {
        return "unknown key \"" + key + "\"";
    }
    return "";
}
}  // namespace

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
    for (auto& [key, v] : j.items())
        if (std::string problem = ReadProjectKey(key, v, s); !problem.empty()) return fail(problem);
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
