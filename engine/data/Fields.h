#pragma once
// Field readers: how each kind of field is read from scene data. Included by the .cpp files that
// describe types, not by headers.
//
// Supported: bool, int, float, std::string, Vec2, Vec3, Color, enums with EnumNames, lists
// (std::vector), plain records with a static Describe(StructTable<S>&), Ref<Object>, Ref<T> of a
// component type, Template, and assets (const A* for any asset type the AssetStore can load).
//
// The JSON library stays out of this header (only its forward declarations are here): the
// readers of single values and the few JSON operations the templates below need are defined in
// Fields.cpp, so the many files that describe types compile without the whole library.
#include <array>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/base/Ref.h"
#include "engine/data/AssetStore.h"
#include "engine/data/LoadContext.h"
#include "engine/data/Template.h"
#include "engine/data/TypeRegistry.h"

namespace eng {

using Json = nlohmann::json;

/// Names of an enum's values for scene data: specialise with
///   static constexpr std::array<std::pair<const char*, E>, N> values{...};
template <class E>
struct EnumNames;

template <class M, class = void>
struct FieldReader;

template <class S>
class StructTable;

namespace detail {
/// "a string", "a list"... for messages about a value of the wrong kind.
const char* KindOf(const Json& v);
/// A whole number of the data as a 64-bit value; false when it is no whole number or does not
/// fit (a huge unsigned one would otherwise wrap to a small negative one).
bool WholeNumber(const Json& v, long long& out);
bool IsNull(const Json& v);
/// The string v holds; fails with "expected <expected>, found <kind>" when it is none.
std::string String(const Json& v, const char* expected, LoadContext& ctx);
/// The number of entries of a list; fails when v is none.
size_t ListSize(const Json& v, LoadContext& ctx);
const Json& Element(const Json& v, size_t i);
/// Calls each(key, value) for every key of an object, in the data's order; fails when v is
/// no object.
void ForEachKey(const Json& v, LoadContext& ctx,
                const std::function<void(const std::string&, const Json&)>& each);
/// An enum's value by name or number: the index into values of the one v names.
struct EnumValue {
    const char* name;
    long long value;
};
size_t FindEnumValue(const Json& v, const EnumValue* values, size_t count, LoadContext& ctx);
}  // namespace detail

template <>
struct FieldReader<bool> {
    static void Read(bool& out, const Json& v, LoadContext& ctx);
};

template <>
struct FieldReader<int> {
    static void Read(int& out, const Json& v, LoadContext& ctx);
};

template <>
struct FieldReader<float> {
    static void Read(float& out, const Json& v, LoadContext& ctx);
};

template <>
struct FieldReader<std::string> {
    static void Read(std::string& out, const Json& v, LoadContext& ctx);
};

/// [x, y] or {"x": .., "y": ..}.
template <>
struct FieldReader<Vec2> {
    static void Read(Vec2& out, const Json& v, LoadContext& ctx);
};

/// [x, y] or [x, y, z], or the same as an object; z defaults to 0.
template <>
struct FieldReader<Vec3> {
    static void Read(Vec3& out, const Json& v, LoadContext& ctx);
};

template <>
struct FieldReader<Color> {
    /// [r, g, b] or [r, g, b, a] from 0 to 1, or "#RRGGBB" / "#RRGGBBAA".
    static void Read(Color& out, const Json& v, LoadContext& ctx);
};

template <class E>
struct FieldReader<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void Read(E& out, const Json& v, LoadContext& ctx) {
        static const auto values = [] {
            std::array<detail::EnumValue, EnumNames<E>::values.size()> a{};
            for (size_t i = 0; i < a.size(); ++i)
                a[i] = {EnumNames<E>::values[i].first,
                        static_cast<long long>(EnumNames<E>::values[i].second)};
            return a;
        }();
        out = EnumNames<E>::values[detail::FindEnumValue(v, values.data(), values.size(), ctx)]
                  .second;
    }
};

template <class M>
struct FieldReader<std::vector<M>> {
    static void Read(std::vector<M>& out, const Json& v, LoadContext& ctx) {
        size_t size = detail::ListSize(v, ctx);
        out.clear();
        out.resize(size);  // sized first: deferred references point into stable elements
        std::string field = ctx.field;
        for (size_t i = 0; i < size; ++i) {
            ctx.field = field + "[" + std::to_string(i) + "]";
            FieldReader<M>::Read(out[i], detail::Element(v, i), ctx);
        }
        ctx.field = field;
    }
};

template <>
struct FieldReader<Ref<Object>> {
    static void Read(Ref<Object>& out, const Json& v, LoadContext& ctx);
};

/// A reference to a component: the path of its object; the first component of type T there.
template <class T>
struct FieldReader<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static void Read(Ref<T>& out, const Json& v, LoadContext& ctx) {
        if (detail::IsNull(v)) {
            out.Reset();
            return;
        }
        Ref<T>* target = &out;
        std::string ref = detail::String(v, "an object path or #id", ctx);
        ctx.DeferObjectRef(ref, [target, ref, &ctx](Object* o) {
            T* c = o->GetComponent<T>();
            if (!c)
                ctx.Fail("\"" + ref + "\" has no " +
                         (TypeNameOf<T>().empty() ? "such" : TypeNameOf<T>()) + " component");
            *target = c;
        });
    }
};

template <>
struct FieldReader<Template> {
    static void Read(Template& out, const Json& v, LoadContext& ctx);
};

/// Assets: a path under the assets folder, loaded once and shared.
template <class A>
struct FieldReader<const A*, std::enable_if_t<IsAsset<A>::value>> {
    static void Read(const A*& out, const Json& v, LoadContext& ctx) {
        if (detail::IsNull(v)) {
            out = nullptr;
            return;
        }
        std::string path = detail::String(v, "an asset path", ctx);
        std::string error;
        out = ctx.Assets().Load<A>(path, error);
        if (!out) ctx.Fail(error);
    }
};

/// Fields of a plain record inside a behaviour (a level entry, a sound entry).
template <class S>
class StructTable {
public:
    template <class M>
    StructTable& Field(std::string name, M S::*member) {
        fields_.push_back({std::move(name), [member](S& s, const Json& v, LoadContext& ctx) {
                               FieldReader<M>::Read(s.*member, v, ctx);
                           }});
        return *this;
    }
    void Read(S& out, const Json& v, LoadContext& ctx) const {
        std::string field = ctx.field;
        detail::ForEachKey(v, ctx, [&](const std::string& key, const Json& value) {
            auto* f = Find(key);
            if (!f) ctx.Fail("unknown key \"" + key + "\"");
            ctx.field = field + "." + key;
            f->read(out, value, ctx);
        });
        ctx.field = field;
    }

private:
    struct Entry {
        std::string name;
        std::function<void(S&, const Json&, LoadContext&)> read;
    };
    const Entry* Find(const std::string& key) const {
        for (auto& f : fields_)
            if (f.name == key) return &f;
        return nullptr;
    }
    std::vector<Entry> fields_;
};

template <class S>
struct FieldReader<S, std::void_t<decltype(S::Describe(std::declval<StructTable<S>&>()))>> {
    static void Read(S& out, const Json& v, LoadContext& ctx) {
        static const StructTable<S> table = [] {
            StructTable<S> t;
            S::Describe(t);
            return t;
        }();
        table.Read(out, v, ctx);
    }
};

namespace detail {
[[noreturn]] void FailRange(FieldRange range, LoadContext& ctx);
inline void CheckRange(double value, FieldRange range, LoadContext& ctx) {
    if (!(value >= range.low && value <= range.high)) FailRange(range, ctx);
}
inline void CheckRange(Vec2 v, FieldRange range, LoadContext& ctx) {
    CheckRange(v.x, range, ctx);
    CheckRange(v.y, range, ctx);
}
inline void CheckRange(Vec3 v, FieldRange range, LoadContext& ctx) {
    CheckRange(v.x, range, ctx);
    CheckRange(v.y, range, ctx);
    CheckRange(v.z, range, ctx);
}
template <class M>
void CheckRange(const std::vector<M>& list, FieldRange range, LoadContext& ctx) {
    std::string field = ctx.field;
    for (size_t i = 0; i < list.size(); ++i) {
        ctx.field = field + "[" + std::to_string(i) + "]";
        CheckRange(list[i], range, ctx);
    }
    ctx.field = field;
}
}  // namespace detail

/// Reads a value of the data and checks it lies within range.
template <class M>
void ReadWithin(M& out, const Json& v, FieldRange range, LoadContext& ctx) {
    FieldReader<M>::Read(out, v, ctx);
    detail::CheckRange(out, range, ctx);
}

template <class T>
template <class C, class M>
TypeTable<T>& TypeTable<T>::Field(std::string name, M C::*member, FieldRange range) {
    Field(name, member);
    for (auto& f : info_.fields)
        if (f.name == name)
            f.read = [member, range](Component* c, const Json& v, LoadContext& ctx) {
                ReadWithin(static_cast<T*>(c)->*member, v, range, ctx);
            };
    return *this;
}

template <class T>
template <class C, class M>
TypeTable<T>& TypeTable<T>::Field(std::string name, M C::*member) {
    static_assert(std::is_base_of_v<C, T>);
    FieldInfo f{std::move(name), [member](Component* c, const Json& v, LoadContext& ctx) {
                    FieldReader<M>::Read(static_cast<T*>(c)->*member, v, ctx);
                }};
    for (auto& existing : info_.fields)
        if (existing.name == f.name) {
            existing = std::move(f);
            return *this;
        }
    info_.fields.push_back(std::move(f));
    return *this;
}

}  // namespace eng
