#pragma once

#include <functional>
#include <map>
#include <string>
#include <variant>

namespace eng {

/// Durable key-value store of ints and strings kept in one file (e.g. <dataDir>/prefs.json).
///
/// The file is a flat JSON object: ints as numbers, strings as strings. It is read once, at
/// construction; a missing or broken file gives an empty store and a message in LastError(),
/// never an exception. Set* and DeleteKey change memory only; Save() writes the whole store whole
/// or not at all. Each key holds one type: a getter of the other type answers its default, and a
/// setter of the other type replaces the value. Strings are UTF-8 text: bytes that are not valid
/// UTF-8 are saved as U+FFFD.
class Preferences {
public:
    explicit Preferences(std::string filePath);
    /// Copies would overwrite each other's changes in the one file.
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;
    Preferences(Preferences&&) = default;
    Preferences& operator=(Preferences&&) = default;

    int GetInt(const std::string& key, int defaultValue = 0) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    void SetInt(const std::string& key, int value);
    void SetString(const std::string& key, const std::string& value);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);

    /// Writes the whole store, creating its folder when missing. True means the values survive
    /// a crash or power loss; on false the old file stays as it was, memory keeps the new values
    /// and LastError() says why.
    bool Save();

    /// The last problem met by loading or saving; empty after a clean load or a successful Save.
    const std::string& LastError() const { return lastError; }
    const std::string& FilePath() const { return filePath; }

private:
    using Value = std::variant<int, std::string>;

    void Load();

    std::string filePath;
    std::map<std::string, Value, std::less<>> values;
    std::string lastError;
};

}  // namespace eng
