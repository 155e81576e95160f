#pragma once
// Field readers: how each kind of field is read from scene data. Included by the .cpp files that
// describe types, not by headers.
//
// Supported: bool, int, float, std::string, Vec2, Vec3, Color, enums with EnumNames, lists
// (std::vector), plain records with a static Describe(StructTable<S>&), Ref<Object>, Ref<T> of a
// component type, Template, and assets (const A* for any asset type the AssetStore can load).
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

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
inline const char* KindOf(const Json& v) {
    switch (v.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return "a boolean";
        case Json::value_t::string: return "a string";
        case Json::value_t::array: return "a list";
        case Json::value_t::object: return "an object";
        default: return "a number";
    }
}
inline float Number(const Json& v, LoadContext& ctx) {
    if (!v.is_number()) ctx.Fail(std::string("expected a number, found ") + KindOf(v));
    // A double past float's range would turn into infinity and travel on into the physics.
    double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
        ctx.Fail("number out of range");
    return static_cast<float>(d);
}
/// A whole number of the data as a 64-bit value; false when it is no whole number or does not
/// fit (a huge unsigned one would otherwise wrap to a small negative one).
inline bool WholeNumber(const Json& v, long long& out) {
    if (v.is_number_unsigned()) {
        auto u = v.get<unsigned long long>();
        if (u > static_cast<unsigned long long>(std::numeric_limits<long long>::max()))
            return false;
        out = static_cast<long long>(u);
        return true;
    }
    if (!v.is_number_integer()) return false;
    out = v.get<long long>();
    return true;
}
inline std::vector<float> Numbers(const Json& v, size_t minCount, size_t maxCount,
                                  LoadContext& ctx) {
    std::vector<float> out;
    if (v.is_array()) {
        for (auto& e : v) out.push_back(Number(e, ctx));
    } else if (v.is_object()) {
        for (const char* k : {"x", "y", "z", "w"}) {
            if (!v.contains(k)) break;
            out.push_back(Number(v.at(k), ctx));
        }
        if (out.size() != v.size()) ctx.Fail("expected keys x, y (and z)");
    } else {
        ctx.Fail(std::string("expected a list of numbers, found ") + KindOf(v));
    }
    if (out.size() < minCount || out.size() > maxCount)
        ctx.Fail("expected " + std::to_string(minCount) +
                 (minCount == maxCount ? "" : " to " + std::to_string(maxCount)) + " numbers");
    return out;
}
}  // namespace detail

template <>
struct FieldReader<bool> {
    static void Read(bool& out, const Json& v, LoadContext& ctx) {
        long long n = 0;
        if (v.is_boolean())
            out = v.get<bool>();
        else if (detail::WholeNumber(v, n) && (n == 0 || n == 1))
            out = n == 1;
        else
            ctx.Fail(std::string("expected true or false, found ") + detail::KindOf(v));
    }
};

template <>
struct FieldReader<int> {
    static void Read(int& out, const Json& v, LoadContext& ctx) {
        if (!v.is_number_integer())
            ctx.Fail(std::string("expected a whole number, found ") + detail::KindOf(v));
        long long n = 0;
        if (!detail::WholeNumber(v, n) || n < INT32_MIN || n > INT32_MAX)
            ctx.Fail("number out of range");
        out = static_cast<int>(n);
    }
};

template <>
struct FieldReader<float> {
    static void Read(float& out, const Json& v, LoadContext& ctx) { out = detail::Number(v, ctx); }
};

template <>
struct FieldReader<std::string> {
    static void Read(std::string& out, const Json& v, LoadContext& ctx) {
        if (!v.is_string()) ctx.Fail(std::string("expected a string, found ") + detail::KindOf(v));
        out = v.get<std::string>();
    }
};

template <>
struct FieldReader<Vec2> {
    static void Read(Vec2& out, const Json& v, LoadContext& ctx) {
        auto n = detail::Numbers(v, 2, 2, ctx);
        out = {n[0], n[1]};
    }
};

template <>
struct FieldReader<Vec3> {
    static void Read(Vec3& out, const Json& v, LoadContext& ctx) {
        auto n = detail::Numbers(v, 2, 3, ctx);
        out = {n[0], n[1], n.size() > 2 ? n[2] : 0.0f};
    }
};

template <>
struct FieldReader<Color> {
    /// [r, g, b] or [r, g, b, a] from 0 to 1, or "#RRGGBB" / "#RRGGBBAA".
    static void Read(Color& out, const Json& v, LoadContext& ctx) {
        if (v.is_string()) {
            std::string s = v.get<std::string>();
            if ((s.size() != 7 && s.size() != 9) || s[0] != '#') ctx.Fail("expected #RRGGBB");
            auto hex = [&](size_t i) {
                try {
                    return std::stoi(s.substr(i, 2), nullptr, 16) / 255.0f;
                } catch (...) {
                    ctx.Fail("bad hex colour \"" + s + "\"");
                }
            };
            out = {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f};
            return;
        }
        auto n = detail::Numbers(v, 3, 4, ctx);
        out = {n[0], n[1], n[2], n.size() > 3 ? n[3] : 1.0f};
    }
};

template <class E>
struct FieldReader<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void Read(E& out, const Json& v, LoadContext& ctx) {
        if (v.is_string()) {
            for (auto& [name, value] : EnumNames<E>::values)
                if (v.get<std::string>() == name) {
                    out = value;
                    return;
                }
            std::string names;
            for (auto& [name, value] : EnumNames<E>::values)
                names += (names.empty() ? "" : ", ") + std::string(name);
            ctx.Fail("unknown value \"" + v.get<std::string>() + "\" (expected one of " + names +
                     ")");
        }
        if (v.is_number_integer()) {
            long long n = 0;
            if (detail::WholeNumber(v, n))
                for (auto& [name, value] : EnumNames<E>::values)
                    if (static_cast<long long>(value) == n) {
                        out = value;
                        return;
                    }
            ctx.Fail("unknown value " + v.dump());
        }
        ctx.Fail(std::string("expected a name, found ") + detail::KindOf(v));
    }
};

template <class M>
struct FieldReader<std::vector<M>> {
    static void Read(std::vector<M>& out, const Json& v, LoadContext& ctx) {
        if (!v.is_array()) ctx.Fail(std::string("expected a list, found ") + detail::KindOf(v));
        out.clear();
        out.resize(v.size());  // sized first: deferred references point into stable elements
        std::string field = ctx.field;
        for (size_t i = 0; i < v.size(); ++i) {
            ctx.field = field + "[" + std::to_string(i) + "]";
            FieldReader<M>::Read(out[i], v[i], ctx);
        }
        ctx.field = field;
    }
};

template <>
struct FieldReader<Ref<Object>> {
    static void Read(Ref<Object>& out, const Json& v, LoadContext& ctx) {
        if (v.is_null()) {
            out.Reset();
            return;
        }
        if (!v.is_string())
            ctx.Fail(std::string("expected an object path or #id, found ") + detail::KindOf(v));
        Ref<Object>* target = &out;
        ctx.DeferObjectRef(v.get<std::string>(), [target](Object* o) { *target = o; });
    }
};

/// A reference to a component: the path of its object; the first component of type T there.
template <class T>
struct FieldReader<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static void Read(Ref<T>& out, const Json& v, LoadContext& ctx) {
        if (v.is_null()) {
            out.Reset();
            return;
        }
        if (!v.is_string())
            ctx.Fail(std::string("expected an object path or #id, found ") + detail::KindOf(v));
        Ref<T>* target = &out;
        std::string ref = v.get<std::string>();
        ctx.DeferObjectRef(ref, [target, ref, &ctx](Object* o) {
            T* c = o->GetComponent<T>();
            if (!c) ctx.Fail("\"" + ref + "\" has no " + (TypeNameOf<T>().empty() ? "such" : TypeNameOf<T>()) + " component");
            *target = c;
        });
    }
};

template <>
struct FieldReader<Template> {
    static void Read(Template& out, const Json& v, LoadContext& ctx) {
        if (v.is_null()) {
            out = {};
            return;
        }
        if (!v.is_string())
            ctx.Fail(std::string("expected a template path, found ") + detail::KindOf(v));
        out = LoadTemplate(v.get<std::string>(), ctx);
    }
};

/// Assets: a path under the assets folder, loaded once and shared.
template <class A>
struct FieldReader<const A*, std::enable_if_t<IsAsset<A>::value>> {
    static void Read(const A*& out, const Json& v, LoadContext& ctx) {
        if (v.is_null()) {
            out = nullptr;
            return;
        }
        if (!v.is_string())
            ctx.Fail(std::string("expected an asset path, found ") + detail::KindOf(v));
        std::string error;
        out = ctx.Assets().Load<A>(v.get<std::string>(), error);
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
        if (!v.is_object()) ctx.Fail(std::string("expected an object, found ") + detail::KindOf(v));
        std::string field = ctx.field;
        for (auto& [key, value] : v.items()) {
            auto* f = Find(key);
            if (!f) ctx.Fail("unknown key \"" + key + "\"");
            ctx.field = field + "." + key;
            f->read(out, value, ctx);
        }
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
