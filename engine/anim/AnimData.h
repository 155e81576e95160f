#pragma once
// Reading helpers for the animation files (clips and controllers). A problem is thrown as an
// AnimDataError saying where in the file it is ("states[2].speed: expected a number"); the
// loaders catch it and put the file's name in front.
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>

namespace eng {

class AssetStore;

class AnimDataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace anim_detail {

using Json = nlohmann::json;

/// "where: what", or just what at the top of a file.
[[noreturn]] void Fail(const std::string& where, const std::string& what);
/// where + "." + key, or key at the top.
std::string Key(const std::string& where, const std::string& key);
std::string Index(const std::string& where, size_t i);

/// Rejects keys outside the list, so a misspelt key is never silently ignored.
void OnlyKeys(const Json& object, std::initializer_list<const char*> keys,
              const std::string& where);
void ExpectObject(const Json& v, const std::string& where);
float Number(const Json& v, const std::string& where);
int Integer(const Json& v, const std::string& where);
bool Boolean(const Json& v, const std::string& where);
std::string String(const Json& v, const std::string& where);

/// The whole file parsed; throws with the parser's line and column when it is not JSON.
Json ReadJsonFile(AssetStore& assets, const std::string& path);

}  // namespace anim_detail
}  // namespace eng
