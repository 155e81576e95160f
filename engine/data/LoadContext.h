#pragma once
// What field readers need while scene data is applied: where they are (for error messages),
// the assets, templates, and references to objects resolved once every object exists.
#include <functional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

class Object;
class AssetStore;
class SceneLoader;

/// A problem in data; the loader catches it and reports "file: object: field: message".
class LoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class LoadContext {
public:
    LoadContext(SceneLoader& loader, std::string file) : loader_(loader), file_(std::move(file)) {}

    SceneLoader& Loader() { return loader_; }
    AssetStore& Assets();
    const std::string& File() const { return file_; }

    /// Where the reader is; error messages name all three.
    std::string objectPath;
    std::string field;
    /// True while data is only being checked: references are not resolved, nothing is built.
    bool checkOnly = false;
    /// The templates being expanded around the current object, outermost first, to refuse a
    /// template that contains itself.
    std::vector<std::string> templateChain;
    /// Objects met so far in this walk, to refuse data that multiplies through templates.
    size_t objectCount = 0;

    [[noreturn]] void Fail(const std::string& message) const;
    std::string Where() const;

    /// Object references: "#id" or a path whose first name is a root object of the file
    /// ("Canvas/Panel/Button"). Resolved after the whole file has been built.
    void DeferObjectRef(std::string reference, std::function<void(Object*)> assign);
    /// References deferred so far; those from index first on as (reference, field), to be
    /// asked for again by a check that repeats an earlier one (RepeatRef, here and now).
    size_t DeferredCount() const { return pending_.size(); }
    std::vector<std::pair<std::string, std::string>> DeferredSince(size_t first) const;
    void RepeatRef(const std::string& reference, const std::string& atField);
    void AddObject(const std::string& path, const std::string& id, Object* object);
    /// A template instance opens a scope of its own: references inside it resolve against the
    /// instance first (paths starting with the template's root name), then the enclosing file.
    void PushScope();
    void PopScope();
    /// Resolves every deferred reference; fails on the first that names nothing.
    void ResolveRefs();

private:
    struct Pending {
        std::string reference, objectPath, field;
        int scope;
        std::function<void(Object*)> assign;
    };
    struct Scope {
        int parent;
        std::unordered_map<std::string, Object*> byPath, byId;
    };
    SceneLoader& loader_;
    std::string file_;
    std::vector<Scope> scopes_{Scope{-1, {}, {}}};
    int scope_ = 0;
    std::vector<Pending> pending_;
};

}  // namespace eng
