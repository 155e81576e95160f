/*
 * Turns single JSON values into typed fields, failing the load at the first value of the wrong
 * kind, count or range. The FieldReader specialisations check and convert through the helpers in
 * detail, which report through ctx.Fail. Code after a Fail call relies on it not returning. Values
 * are written to out during the call, except object references, which are queued in ctx and filled
 * in later.
 */
#include "engine/data/Fields.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace eng {

namespace detail {
const char* KindOf(const Json& v) {
    switch (v.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::array:
            return "a list";
        case Json::value_t::object:
            return "an object";
        default:
            return "a number";
    }
}

bool WholeNumber(const Json& v, long long& out) {
    // The JSON parser stores non-negative whole numbers as unsigned, so 5 takes this branch and -5
    // the one below. A value written as 5.0 is a float and matches neither.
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

bool IsNull(const Json& v) {
    return v.is_null();
}

std::string String(const Json& v, const char* expected, LoadContext& ctx) {
    if (!v.is_string()) ctx.Fail(std::string("expected ") + expected + ", found " + KindOf(v));
    return v.get<std::string>();
}

size_t ListSize(const Json& v, LoadContext& ctx) {
    if (!v.is_array()) ctx.Fail(std::string("expected a list, found ") + KindOf(v));
    return v.size();
}

// No bounds check: v must be a list and i below its ListSize.
const Json& Element(const Json& v, size_t i) {
    return v[i];
}

void ForEachKey(const Json& v, LoadContext& ctx,
                const std::function<void(const std::string&, const Json&)>& each) {
    if (!v.is_object()) ctx.Fail(std::string("expected an object, found ") + KindOf(v));
    for (auto& [key, value] : v.items()) each(key, value);
}

// Names must match exactly, including case. The result is an index into values, not the enum's
// number, and the first entry wins when two share a number.
size_t FindEnumValue(const Json& v, const EnumValue* values, size_t count, LoadContext& ctx) {
    if (v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        for (size_t i = 0; i < count; ++i)
            if (s == values[i].name) return i;
        std::string names;
        for (size_t i = 0; i < count; ++i)
            names += (names.empty() ? "" : ", ") + std::string(values[i].name);
        ctx.Fail("unknown value \"" + s + "\" (expected one of " + names + ")");
    }
    if (v.is_number_integer()) {
        long long n = 0;
        // A number too large for 64 signed bits skips the search and fails below, rather than
        // wrapping onto a negative enum value.
        if (WholeNumber(v, n))
            for (size_t i = 0; i < count; ++i)
                if (values[i].value == n) return i;
        ctx.Fail("unknown value " + v.dump());
    }
    ctx.Fail(std::string("expected a name, found ") + KindOf(v));
}

namespace {
float Number(const Json& v, LoadContext& ctx) {
    if (!v.is_number()) ctx.Fail(std::string("expected a number, found ") + KindOf(v));
    // A double past float's range would turn into infinity and travel on into the physics.
    double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
        ctx.Fail("number out of range");
    return static_cast<float>(d);
}

std::vector<float> Numbers(const Json& v, size_t minCount, size_t maxCount, LoadContext& ctx) {
    std::vector<float> out;
    if (v.is_array()) {
        for (auto& e : v) out.push_back(Number(e, ctx));
    } else if (v.is_object()) {
        // Keys are looked up in this fixed order, whatever their order in the data, and the first
        // absent one ends the list.
        for (const char* k : {"x", "y", "z", "w"}) {
            if (!v.contains(k)) break;
            out.push_back(Number(v.at(k), ctx));
        }
        // Catches gaps and unknown keys alike: {"x": 1, "z": 2} stops at the missing y with one
        // number read against two keys. An empty object passes here and fails the count check
        // below.
        if (out.size() != v.size()) ctx.Fail("expected keys x, y (and z)");
    } else {
        ctx.Fail(std::string("expected a list of numbers, found ") + KindOf(v));
    }
    if (out.size() < minCount || out.size() > maxCount)
        ctx.Fail("expected " + std::to_string(minCount) +
                 (minCount == maxCount ? "" : " to " + std::to_string(maxCount)) + " numbers");
    return out;
}
}  // namespace
}  // namespace detail

// Besides true and false, the whole numbers 0 and 1 are accepted; 1.0 is not.
void FieldReader<bool>::Read(bool& out, const Json& v, LoadContext& ctx) {
    long long n = 0;
    if (v.is_boolean())
        out = v.get<bool>();
    else if (detail::WholeNumber(v, n) && (n == 0 || n == 1))
        out = n == 1;
    else
        ctx.Fail(std::string("expected true or false, found ") + detail::KindOf(v));
}

void FieldReader<int>::Read(int& out, const Json& v, LoadContext& ctx) {
    if (!v.is_number_integer())
        ctx.Fail(std::string("expected a whole number, found ") + detail::KindOf(v));
    long long n = 0;
    // The range is tested on the 64-bit value before narrowing: 3000000000 fits long long but
    // would not survive the cast to int.
    if (!detail::WholeNumber(v, n) || n < INT32_MIN || n > INT32_MAX)
        ctx.Fail("number out of range");
    out = static_cast<int>(n);
}

void FieldReader<float>::Read(float& out, const Json& v, LoadContext& ctx) {
    out = detail::Number(v, ctx);
}

void FieldReader<std::string>::Read(std::string& out, const Json& v, LoadContext& ctx) {
    out = detail::String(v, "a string", ctx);
}

void FieldReader<Vec2>::Read(Vec2& out, const Json& v, LoadContext& ctx) {
    auto n = detail::Numbers(v, 2, 2, ctx);
    out = {n[0], n[1]};
}

void FieldReader<Vec3>::Read(Vec3& out, const Json& v, LoadContext& ctx) {
    auto n = detail::Numbers(v, 2, 3, ctx);
    // With two numbers z is set to 0; it does not keep what out held before.
    out = {n[0], n[1], n.size() > 2 ? n[2] : 0.0f};
}

void FieldReader<Color>::Read(Color& out, const Json& v, LoadContext& ctx) {
    if (v.is_string()) {
        std::string s = v.get<std::string>();
        // The length is tested first, so s[0] is read only from a string of 7 or 9 characters.
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') ctx.Fail("expected #RRGGBB");
        // Converts the two hex digits at i to a fraction of 255; an exception from stoi becomes a
        // load failure that names the whole string.
        auto hex = [&](size_t i) {
            try {
                return std::stoi(s.substr(i, 2), nullptr, 16) / 255.0f;
            } catch (...) {
                ctx.Fail("bad hex colour \"" + s + "\"");
            }
        };
        // The offsets skip the # and step by two digits: "#FF8000" gives 1, 128/255 (about 0.502),
        // 0, and alpha 1 because there is no fourth pair.
        out = {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f};
        return;
    }
    auto n = detail::Numbers(v, 3, 4, ctx);
    out = {n[0], n[1], n[2], n.size() > 3 ? n[3] : 1.0f};
}

void FieldReader<Ref<Object>>::Read(Ref<Object>& out, const Json& v, LoadContext& ctx) {
    if (detail::IsNull(v)) {
        out.Reset();
        return;
    }
    // The callback keeps the field's address, so the field must stay alive and in place until ctx
    // resolves the reference; moving its owner before then would leave the pointer dangling.
    Ref<Object>* target = &out;
    ctx.DeferObjectRef(detail::String(v, "an object path or #id", ctx),
                       [target](Object* o) { *target = o; });
}

void FieldReader<Template>::Read(Template& out, const Json& v, LoadContext& ctx) {
    if (detail::IsNull(v)) {
        out = {};
        return;
    }
    // Unlike an object reference, the template is loaded at once, under the same ctx; null gives
    // an empty Template.
    out = LoadTemplate(detail::String(v, "a template path", ctx), ctx);
}

}  // namespace eng
