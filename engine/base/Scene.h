#pragma once
// A scene: a named list of root objects. The runtime holds the active scene and one persistent
// scene for objects kept across scene changes.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Object;

class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    const std::string& Name() const { return name_; }
    const std::vector<std::unique_ptr<Object>>& Roots() const { return roots_; }
    /// A root by name, or a descendant by "Root/Child" path; nullptr when absent.
    Object* Find(std::string_view path) const;

private:
    friend class Runtime;
    friend class Object;
    std::string name_;
    std::vector<std::unique_ptr<Object>> roots_;
};

}  // namespace eng
