/*
 * Turns JSON values into checked C++ values, stopping at the first problem with an exception.
 * Callers extend a position text through Key and Index as they descend into the data, and each
 * reader hands that text to Fail when a value does not fit. Kinds are not converted into one
 * another: 2.0 is refused where a whole number is wanted, and 1 where a boolean is.
 */
#include "engine/anim/AnimData.h"

#include <cmath>

#include "engine/data/AssetStore.h"
#include "engine/data/Fields.h"

namespace eng::anim_detail {

void Fail(const std::string& where, const std::string& what) {
    throw AnimDataError(where.empty() ? what : where + ": " + what);
}

// Positions nest by repeated calls: "frames" becomes "frames[2]" through Index, then
// "frames[2].sprite" here.
std::string Key(const std::string& where, const std::string& key) {
    return where.empty() ? key : where + "." + key;
}

std::string Index(const std::string& where, size_t i) {
    return where + "[" + std::to_string(i) + "]";
}

// The value must already be known to be an object, since items() on an array gives its indexes as
// keys. Absent keys pass; callers check for the required ones.
void OnlyKeys(const Json& object, std::initializer_list<const char*> keys,
              const std::string& where) {
    for (auto& [key, value] : object.items()) {
        bool known = false;
        for (const char* k : keys) known = known || key == k;
        if (!known) {
            std::string list;
            for (const char* k : keys) list += (list.empty() ? "" : ", ") + std::string(k);
            Fail(where, "unknown key \"" + key + "\" (expected " + list + ")");
        }
    }
}

void ExpectObject(const Json& v, const std::string& where) {
    if (!v.is_object()) Fail(where, std::string("expected an object, found ") + detail::KindOf(v));
}

float Number(const Json& v, const std::string& where) {
    if (!v.is_number()) Fail(where, std::string("expected a number, found ") + detail::KindOf(v));
    double d = v.get<double>();
    if (!std::isfinite(d)) Fail(where, "expected a finite number");
    return static_cast<float>(d);
}

int Integer(const Json& v, const std::string& where) {
    if (!v.is_number_integer())
        Fail(where, std::string("expected a whole number, found ") + detail::KindOf(v));
    // Held in 64 bits for the range check: 3000000000 narrowed to int first would no longer look
    // out of range.
    long long n = v.get<long long>();
    if (n < INT32_MIN || n > INT32_MAX) Fail(where, "number out of range");
    return static_cast<int>(n);
}

bool Boolean(const Json& v, const std::string& where) {
    if (!v.is_boolean())
        Fail(where, std::string("expected true or false, found ") + detail::KindOf(v));
    return v.get<bool>();
}

std::string String(const Json& v, const std::string& where) {
    if (!v.is_string()) Fail(where, std::string("expected a string, found ") + detail::KindOf(v));
    return v.get<std::string>();
}

// Both errors leave here complete, because LoadAnimationClip passes them on without adding the
// path.
Json ReadJsonFile(AssetStore& assets, const std::string& path) {
    std::string error;
    auto text = assets.ReadFile(path, error);
    if (!text) throw AnimDataError(error);
    try {
        return Json::parse(*text);
    } catch (const Json::exception& e) {
        // A syntax error, or a number past a double's range. The parser's text begins with its
        // own error code; keep the useful part.
        std::string what = e.what();
        // Cuts after the first "] " only, so later brackets in the message stay; without one the
        // whole text is kept.
        if (auto at = what.find("] "); at != std::string::npos) what = what.substr(at + 2);
        throw AnimDataError(path + ": not valid JSON: " + what);
    }
}

}  // namespace eng::anim_detail
