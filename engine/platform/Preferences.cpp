/*
 * Getters answer from values, while stored mirrors the file as last read or written and changed
 * marks each touched key as set or deleted. Loading fills the first two through ReadStored and
 * clears the marks; setters and DeleteKey update values and the marks together. Save runs
 * ReadStored again, applies only the marked keys to that fresh content, writes the result and then
 * makes both maps equal to it.
 */
#include "engine/platform/Preferences.h"

#include <cerrno>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>
#include <vector>

#include "engine/platform/Files.h"

namespace eng {
namespace {

using Json = nlohmann::json;

std::optional<int> AsInt(const Json& value) {
    constexpr int64_t lowest = std::numeric_limits<int>::min();
    constexpr int64_t highest = std::numeric_limits<int>::max();
    // The unsigned test comes first because is_number_integer also holds for unsigned numbers:
    // 18446744073709551615 read as int64_t would become -1 and pass the range check. Here
    // 3000000000 exceeds 2147483647 and gives nullopt, as does a float such as 3.0 further down.
    if (value.is_number_unsigned()) {
        const auto number = value.get<uint64_t>();
        if (number > static_cast<uint64_t>(highest)) return std::nullopt;
        return static_cast<int>(number);
    }
    if (value.is_number_integer()) {
        const auto number = value.get<int64_t>();
        if (number < lowest || number > highest) return std::nullopt;
        return static_cast<int>(number);
    }
    return std::nullopt;
}

}  // namespace

Preferences::Preferences(std::string filePath) : filePath(std::move(filePath)) {
    Load();
}

bool Preferences::ReadStored(Map& out, std::string& error, std::string& note) const {
    out.clear();
    int why = 0;
    const std::optional<std::string> text = files::Read(filePath, why);
    if (!text) {
        // Nothing exists at the path, so an empty map is a true answer. Any other errno must fail,
        // or Save would replace content it never saw.
        if (why == ENOENT || why == ENOTDIR) {
            note = "no preferences at '" + filePath + "' yet; starting empty";
            return true;
        }
        error = "cannot read preferences '" + filePath + "': " + std::strerror(why);
        return false;
    }
    const Json document = Json::parse(*text, nullptr, /*allow_exceptions=*/false);
    if (document.is_discarded() || !document.is_object()) {
        note = "preferences '" + filePath + "' are not a JSON object; starting empty";
        return true;
    }
    // One odd entry (edited by hand, written by a newer version) costs only itself.
    std::vector<std::string> skipped;
    for (const auto& [key, value] : document.items()) {
        if (value.is_string()) {
            out.emplace(key, value.get<std::string>());
        } else if (const std::optional<int> number = AsInt(value)) {
            out.emplace(key, *number);
        } else {
            // A skipped key is absent from out, so the next successful Save writes the file
            // without it unless it was set here.
            skipped.push_back(key);
        }
    }
    if (!skipped.empty()) {
        note = "preferences '" + filePath + "': ignored entries neither int nor string:";
        for (const std::string& key : skipped) note += " '" + key + "'";
    }
    return true;
}

void Preferences::Load() {
    std::string error, note;
    // ReadStored clears its map before reading, so a failure leaves stored, and then values,
    // empty.
    unreadable = !ReadStored(stored, error, note);
    readError = unreadable ? error : std::string();
    values = stored;
    changed.clear();
    lastError = unreadable ? error + "; starting empty" : note;
}

int Preferences::GetInt(const std::string& key, int defaultValue) const {
    const auto found = values.find(key);
    if (found == values.end()) return defaultValue;
    const int* number = std::get_if<int>(&found->second);
    return number ? *number : defaultValue;
}

std::string Preferences::GetString(const std::string& key, const std::string& defaultValue) const {
    const auto found = values.find(key);
    if (found == values.end()) return defaultValue;
    const std::string* text = std::get_if<std::string>(&found->second);
    return text ? *text : defaultValue;
}

void Preferences::SetInt(const std::string& key, int value) {
    values[key] = value;
    changed[key] = true;
}

void Preferences::SetString(const std::string& key, const std::string& value) {
    values[key] = value;
    changed[key] = true;
}

bool Preferences::HasKey(const std::string& key) const {
    return values.contains(key);
}

void Preferences::DeleteKey(const std::string& key) {
    values.erase(key);
    // The mark is made even when the key is not in memory, since another writer may have added it
    // to the file by the time Save reads it.
    changed[key] = false;
}

void Preferences::Forget(const std::string& key) {
    changed.erase(key);
    if (const auto found = stored.find(key); found != stored.end())
        values[key] = found->second;
    else
        values.erase(key);
}

bool Preferences::Save() {
    // What is on storage now, with this store's own changes put over it.
    Map merged;
    std::string error, note;
    if (!ReadStored(merged, error, note)) {
        lastError = "cannot save preferences: " + error + "; the file is left as it is";
        return false;
    }
    // If a=1 and b=2 were loaded, SetInt made a 5 and another writer has since stored b=7, the
    // result is a=5 and b=7.
    for (const auto& [key, set] : changed) {
        if (!set) {
            merged.erase(key);
        } else if (const auto found = values.find(key); found != values.end()) {
            merged[key] = found->second;
        }
    }

    Json document = Json::object();
    for (const auto& entry : merged) {
        Json& slot = document[entry.first];
        std::visit([&slot](const auto& value) { slot = value; }, entry.second);
    }
    // Replacing invalid UTF-8 keeps one bad string from blocking every later save.
    const std::string text =
        document.dump(2, ' ', /*ensure_ascii=*/false, Json::error_handler_t::replace) + "\n";

    const std::string folder = files::ParentFolder(filePath);
    if (!files::CreateFolder(folder)) {
        lastError = "cannot save preferences: cannot create folder '" + folder + "'";
        return false;
    }
    if (!files::WriteAtomic(filePath, text, &error)) {
        lastError = "cannot save preferences: " + error;
        return false;
    }
    // Memory is updated only after the write succeeded: the failure returns above keep changed
    // intact, so a later Save tries the same keys again. The copy into stored must precede the
    // move, which empties merged.
    stored = merged;
    values = std::move(merged);
    changed.clear();
    unreadable = false;
    readError.clear();
    lastError.clear();
    return true;
}

}  // namespace eng
