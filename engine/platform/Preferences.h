#pragma once

#include <functional>
#include <map>
#include <string>
#include <variant>

namespace eng {

/// Durable key-value store of ints and strings kept in one file (e.g. <dataDir>/prefs.json).
///
/// The file is a flat JSON object: ints as numbers, strings as strings. It is read at
/// construction; a missing or broken file gives an empty store and a message in LastError(),
/// never an exception. Set* and DeleteKey change memory only. Save() reads the file again and
/// writes it back whole or not at all with only the keys changed here since the last load or
/// save put over it, so a copy that was read earlier never takes back a newer value another
/// writer stored. A file that is there but cannot be read (permission, I/O error) is never
/// written over: Save() then fails. Each key holds one type: a getter of the other type answers
/// its default, and a setter of the other type replaces the value. Strings are UTF-8 text:
/// bytes that are not valid UTF-8 are saved as U+FFFD.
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

    /// Writes the changed keys over the file as it is now, creating its folder when missing.
    /// True means the values survive a crash or power loss, and memory then holds the file's
    /// other keys as they are on storage; on false the old file stays as it was, memory keeps
    /// the new values and LastError() says why.
    bool Save();
    /// Drops the change of key made since the last load or save: memory holds the value last
    /// read from or written to the file again, and Save() leaves the key as the file has it.
    void Forget(const std::string& key);

    /// True when, at the last load, the file was there but could not be read (permission
    /// denied, an I/O error, too large to hold); the store then started empty.
    bool Unreadable() const { return unreadable; }
    /// Why the last load could not read the file; empty when it could.
    const std::string& ReadError() const { return readError; }

    /// The last problem met by loading or saving; empty after a clean load or a successful Save.
    const std::string& LastError() const { return lastError; }
    const std::string& FilePath() const { return filePath; }

private:
    using Value = std::variant<int, std::string>;

    using Map = std::map<std::string, Value, std::less<>>;

    void Load();
    /// Reads the file into out. False when the file is there but cannot be read now (error
    /// says why); a missing or broken file reads as empty, with why in note.
    bool ReadStored(Map& out, std::string& error, std::string& note) const;

    std::string filePath;
    Map values;
    Map stored;                                        // the file's content as last read or written
    std::map<std::string, bool, std::less<>> changed;  // keys set (true) or deleted (false)
    std::string lastError;
    bool unreadable = false;
    std::string readError;
};

}  // namespace eng
