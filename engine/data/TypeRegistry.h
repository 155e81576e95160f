#pragma once
// The type table: every component type that scene data may name, with its fields (filled from
// scene data) and its operations (called by name from clip events, buttons and messages).
//
//   void EnemyManager::Describe(TypeTable<EnemyManager>& t) {
//       t.Field("hpEnemy", &EnemyManager::hpEnemy)
//        .Op("EventAnimationDied", &EnemyManager::EventAnimationDied);
//   }
//   registry.Register<EnemyManager>("EnemyManager");
//   registry.Register<EnemyFly, EnemyManager>("EnemyFly");   // inherits the base's table
//
// Describe lives in the .cpp beside the type, which includes "engine/data/Fields.h" for the
// field readers; this header stays light.
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/base/Component.h"
#include "engine/base/Object.h"

namespace eng {

class LoadContext;

struct FieldInfo {
    std::string name;
    /// Fills the field of component c from a JSON value; reports problems through ctx.
    std::function<void(Component* c, const nlohmann::json& value, LoadContext& ctx)> read;
};

struct OperationInfo {
    std::string name;
    MessageArg::Kind arg = MessageArg::Kind::None;
    std::function<void(Component* c, const MessageArg& arg)> call;
};

struct TypeInfo {
    std::string name;
    std::string base;  // empty for roots
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;

    const FieldInfo* FindField(std::string_view field) const;
    const OperationInfo* FindOperation(std::string_view op) const;
};

template <class T>
class TypeTable;

/// The values a numeric field accepts (each coordinate of a vector, each entry of a list).
struct FieldRange {
    double low, high;
};
/// Where things may be in the world and how large they may be: far beyond any level, well
/// inside what float arithmetic and the physics handle exactly enough.
inline constexpr FieldRange kWorldRange{-1e6, 1e6};
/// Sorting orders are 16-bit, as in the editors the scene data comes from; sums of them stay
/// far from overflowing an int.
inline constexpr FieldRange kSortingOrderRange{-32768, 32767};
/// An object's scale: any real mirroring or stretching, not one that takes a shape of the
/// world's size past what the physics can compute a mass for.
inline constexpr FieldRange kScaleRange{-1e4, 1e4};

class TypeRegistry {
public:
    static TypeRegistry& Get();

    template <class T, class Base = void>
    TypeInfo& Register(std::string name);

    const TypeInfo* Find(std::string_view name) const;
    /// Calls a named operation on a component of a registered type. False when the type does
    /// not publish it.
    bool Call(Component* c, std::string_view operation, const MessageArg& arg) const;
    /// The names of every registered type, sorted.
    std::vector<std::string> Names() const;
    void Clear() { types_.clear(); }

private:
    TypeInfo& Add(std::string name, std::string base);
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> types_;
};

/// Typed view of a TypeInfo while T describes itself.
template <class T>
class TypeTable {
public:
    explicit TypeTable(TypeInfo& info) : info_(info) {}

    /// A member of T (or of a base of T) that scene data fills under that key.
    template <class C, class M>
    TypeTable& Field(std::string name, M C::*member);
    /// The same, refusing values outside range.
    template <class C, class M>
    TypeTable& Field(std::string name, M C::*member, FieldRange range);

    /// Operations callable by name: no argument, or one int, float, bool or string.
    template <class C>
    TypeTable& Op(std::string name, void (C::*fn)()) {
        static_assert(std::is_base_of_v<C, T>);
        Replace({std::move(name), MessageArg::Kind::None,
                 [fn](Component* c, const MessageArg&) { (static_cast<T*>(c)->*fn)(); }});
        return *this;
    }
    template <class C>
    TypeTable& Op(std::string name, void (C::*fn)(int)) {
        Replace({std::move(name), MessageArg::Kind::Int,
                 [fn](Component* c, const MessageArg& a) { (static_cast<T*>(c)->*fn)(a.i); }});
        return *this;
    }
    template <class C>
    TypeTable& Op(std::string name, void (C::*fn)(float)) {
        Replace({std::move(name), MessageArg::Kind::Float,
                 [fn](Component* c, const MessageArg& a) { (static_cast<T*>(c)->*fn)(a.f); }});
        return *this;
    }
    template <class C>
    TypeTable& Op(std::string name, void (C::*fn)(bool)) {
        Replace({std::move(name), MessageArg::Kind::Bool,
                 [fn](Component* c, const MessageArg& a) { (static_cast<T*>(c)->*fn)(a.b); }});
        return *this;
    }
    template <class C>
    TypeTable& Op(std::string name, void (C::*fn)(const std::string&)) {
        Replace({std::move(name), MessageArg::Kind::String,
                 [fn](Component* c, const MessageArg& a) { (static_cast<T*>(c)->*fn)(a.s); }});
        return *this;
    }

    TypeInfo& Info() { return info_; }

private:
    void Replace(OperationInfo op) {
        for (auto& o : info_.operations)
            if (o.name == op.name) {
                o = std::move(op);
                return;
            }
        info_.operations.push_back(std::move(op));
    }
    TypeInfo& info_;
};

template <class T, class Base>
TypeInfo& TypeRegistry::Register(std::string name) {
    static_assert(std::is_base_of_v<Component, T>);
    std::string baseName;
    const TypeInfo* baseInfo = nullptr;
    if constexpr (!std::is_void_v<Base>) {
        static_assert(std::is_base_of_v<Base, T>);
        // The base registers first; its table is copied and T's own entries follow.
        baseInfo = Find(TypeNameOf<Base>());
        if (baseInfo) baseName = baseInfo->name;
    }
    TypeInfo& info = Add(name, baseName);
    if (baseInfo) {
        info.fields = baseInfo->fields;
        info.operations = baseInfo->operations;
    }
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
        info.create = [] { return std::unique_ptr<Component>(new T()); };
    TypeNameOf<T>() = name;
    TypeTable<T> table(info);
    T::Describe(table);
    return info;
}

}  // namespace eng
