/*
 * Drives a store of int and string values backed by one JSON file through real files in a
 * temporary folder. The usual path is to set values on one store, call Save, then build a second
 * store on the same path, whose constructor reads the file, and compare. Other tests plant a file,
 * folder or permission first and check what loading and saving do with it. The fixture supplies
 * the folder and path, and no prefs.json exists until a test or a save makes one.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "engine/platform/Preferences.h"

namespace {

namespace fs = std::filesystem;
using eng::Preferences;
using namespace std::string_literals;

/// A fresh folder under the system's temporary directory, with the store's file inside it.
class PreferencesTest : public ::testing::Test {
protected:
    // The process id and a random number in the name keep test processes running at the same time
    // out of each other's folders.
    void SetUp() override {
        std::random_device seed;
        folder = (fs::temp_directory_path() /
                  ("eng_prefs_test_" + std::to_string(::getpid()) + "_" + std::to_string(seed())))
                     .string();
        fs::create_directories(folder);
        path = folder + "/prefs.json";
    }
    // Permissions go back on first because a test may have taken write access from the folder, and
    // then its entries could not be removed. Both calls take an error code, so a failure here
    // doesn't throw.
    void TearDown() override {
        std::error_code ignored;
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(folder, ignored);
    }

    // Binary mode keeps the bytes exact, which the malformed inputs rely on. A failed assertion
    // returns from this helper, not from the calling test.
    static void WriteFile(const std::string& file, const std::string& content) {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << content;
        ASSERT_TRUE(out.good()) << file;
    }
    // A file that can't be opened reads as an empty string, so compare with non-empty content when
    // the file must exist.
    static std::string ReadFile(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::string folder;
    std::string path;
};

TEST_F(PreferencesTest, SavedValuesLoadBack) {
    const std::pair<std::string, int> ints[] = {
        {"isSound", 1}, {"zero", 0}, {"lowest", INT_MIN}, {"highest", INT_MAX}, {"", -7}};
    // The number in DataGame is far outside the range of int, so it has to travel as text. The s
    // suffix on the last value keeps what follows the embedded NUL; a plain literal would end
    // there.
    const std::pair<std::string, std::string> strings[] = {
        {"DataGame", "-8585477271854775808"},
        {"empty", ""},
        {"accents", "Ti\u00eau Di\u1ec7t \u2713"},
        {"escapes", "quote\" backslash\\ newline\n tab\t nul\0 end"s},
    };
    {
        // This store is destroyed before the next one is built, so the values checked below can
        // have come from nowhere but the file.
        Preferences prefs(path);
        for (const auto& [key, value] : ints) prefs.SetInt(key, value);
        for (const auto& [key, value] : strings) prefs.SetString(key, value);
        ASSERT_TRUE(prefs.Save()) << prefs.LastError();
        EXPECT_EQ(prefs.LastError(), "");
    }
    Preferences loaded(path);
    EXPECT_EQ(loaded.LastError(), "");
    for (const auto& [key, value] : ints) {
        EXPECT_TRUE(loaded.HasKey(key)) << key;
        // The fallback 12345 matches none of the saved values, so a lost key can't pass as a found
        // one.
        EXPECT_EQ(loaded.GetInt(key, 12345), value) << key;
    }
    for (const auto& [key, value] : strings) {
        EXPECT_TRUE(loaded.HasKey(key)) << key;
        EXPECT_EQ(loaded.GetString(key, "default"), value) << key;
    }
    EXPECT_FALSE(fs::exists(path + ".tmp"));
}

// A key holds one value of one type. Setting the other type replaces it, and a getter of the wrong
// type returns the caller's fallback without converting.
TEST_F(PreferencesTest, TypesStayApart) {
    Preferences prefs(path);
    EXPECT_FALSE(prefs.HasKey("key"));
    EXPECT_EQ(prefs.GetInt("key", 42), 42);
    EXPECT_EQ(prefs.GetString("key", "none"), "none");

    prefs.SetInt("key", 5);
    EXPECT_EQ(prefs.GetString("key", "none"), "none");
    EXPECT_EQ(prefs.GetInt("key", 42), 5);

    prefs.SetString("key", "5");
    EXPECT_EQ(prefs.GetInt("key", 42), 42) << "a string that reads as a number is still a string";
    EXPECT_EQ(prefs.GetString("key", "none"), "5");

    ASSERT_TRUE(prefs.Save()) << prefs.LastError();
    Preferences loaded(path);
    EXPECT_EQ(loaded.GetInt("key", 42), 42);
    EXPECT_EQ(loaded.GetString("key", "none"), "5");
}

TEST_F(PreferencesTest, ChangesReachTheFileOnlyWithSave) {
    Preferences prefs(path);
    prefs.SetInt("kept", 1);
    prefs.SetString("dropped", "x");
    ASSERT_TRUE(prefs.Save()) << prefs.LastError();
    // The bytes after the first save are the reference for showing that later changes stay in
    // memory.
    const std::string saved = ReadFile(path);

    prefs.DeleteKey("dropped");
    prefs.SetInt("added", 2);
    EXPECT_FALSE(prefs.HasKey("dropped"));
    EXPECT_EQ(ReadFile(path), saved);
    {
        Preferences before(path);
        EXPECT_TRUE(before.HasKey("dropped"));
        EXPECT_FALSE(before.HasKey("added"));
    }

    ASSERT_TRUE(prefs.Save()) << prefs.LastError();
    Preferences after(path);
    EXPECT_FALSE(after.HasKey("dropped"));
    EXPECT_EQ(after.GetInt("added"), 2);
    EXPECT_EQ(after.GetInt("kept"), 1);
}

TEST_F(PreferencesTest, MissingFileStartsEmptyAndSaveCreatesItsFolder) {
    const std::string nested = folder + "/data/app/prefs.json";
    Preferences prefs(nested);
    EXPECT_EQ(prefs.FilePath(), nested);
    EXPECT_FALSE(prefs.HasKey("isSound"));
    EXPECT_NE(prefs.LastError().find(nested), std::string::npos) << prefs.LastError();

    prefs.SetInt("isSound", 0);
    ASSERT_TRUE(prefs.Save()) << prefs.LastError();
    EXPECT_EQ(prefs.LastError(), "");
    // The fallback is 1 and the saved value 0, so a result of 0 proves that the new file was read.
    EXPECT_EQ(Preferences(nested).GetInt("isSound", 1), 0);
}

TEST_F(PreferencesTest, BrokenFileStartsEmptyUntilSaved) {
    // Covers empty, cut-off and invalid JSON, valid JSON whose top level isn't an object, and
    // bytes that aren't UTF-8. The 100000 open brackets would exhaust the stack of a parser that
    // recursed once per level.
    const std::string cases[] = {
        "",
        "{",
        "{\"a\": 1",
        "{\"a\": 1,}",
        "[1, 2]",
        "\"a\"",
        "42",
        "\xff\xfe\x00garbage"s,
        "{\"a\": \"\xff\"}",
        std::string(100000, '['),
    };
    for (const std::string& content : cases) {
        SCOPED_TRACE(content.substr(0, 20));
        WriteFile(path, content);
        Preferences prefs(path);
        // Several inputs hold a readable "a" before the error, so this also shows that nothing
        // parsed before the error is kept.
        EXPECT_FALSE(prefs.HasKey("a"));
        EXPECT_NE(prefs.LastError(), "");
        EXPECT_EQ(ReadFile(path), content) << "loading must not touch the file";

        prefs.SetInt("a", 3);
        ASSERT_TRUE(prefs.Save()) << prefs.LastError();
        Preferences repaired(path);
        EXPECT_EQ(repaired.LastError(), "");
        EXPECT_EQ(repaired.GetInt("a"), 3);
    }
}

TEST_F(PreferencesTest, EntriesOfOtherTypesAreSkippedAlone) {
    // The first two large numbers lie one past INT_MAX and INT_MIN, and the last is the largest
    // unsigned 64-bit value. None may be wrapped or clamped: 2147483648 must not come back as
    // -2147483648.
    WriteFile(path,
              R"({"int": 1, "text": "x", "float": 1.5, "bool": true, "null": null,
                  "list": [1], "object": {"a": 1}, "tooBig": 2147483648,
                  "tooSmall": -2147483649, "huge": 18446744073709551615})");
    Preferences prefs(path);
    EXPECT_EQ(prefs.GetInt("int"), 1);
    EXPECT_EQ(prefs.GetString("text"), "x");
    for (const char* key :
         {"float", "bool", "null", "list", "object", "tooBig", "tooSmall", "huge"}) {
        EXPECT_FALSE(prefs.HasKey(key)) << key;
        // The quotes belong to the search, so the message has to name the whole key.
        EXPECT_NE(prefs.LastError().find(std::string("'") + key + "'"), std::string::npos)
            << key << " in: " << prefs.LastError();
    }
}

TEST_F(PreferencesTest, StringsThatAreNotUtf8StillSave) {
    Preferences prefs(path);
    // The byte 0xFF never occurs in UTF-8. It is saved as U+FFFD, the three bytes EF BF BD, so
    // "ok" plus one bad byte comes back five bytes long.
    prefs.SetString("bad", "ok\xff");
    prefs.SetInt("other", 9);
    ASSERT_TRUE(prefs.Save()) << prefs.LastError();
    Preferences loaded(path);
    EXPECT_EQ(loaded.GetString("bad"), "ok\xEF\xBF\xBD");
    EXPECT_EQ(loaded.GetInt("other"), 9);
}

TEST_F(PreferencesTest, FailedSaveKeepsValuesInMemory) {
    // A folder where the file should be cannot be replaced, whoever runs the test.
    fs::create_directories(path + "/inside");
    Preferences prefs(path);
    // Loading already reports the folder in the file's place, before a save is tried.
    EXPECT_NE(prefs.LastError(), "");
    prefs.SetInt("isSound", 1);
    EXPECT_FALSE(prefs.Save());
    EXPECT_NE(prefs.LastError().find("cannot save"), std::string::npos) << prefs.LastError();
    EXPECT_EQ(prefs.GetInt("isSound"), 1);
    EXPECT_TRUE(fs::is_directory(path + "/inside"));
}

TEST_F(PreferencesTest, ASaveWritesOnlyItsOwnChangesOverWhatIsOnStorage) {
    Preferences first(path);
    first.SetString("DataGame", "old");
    first.SetInt("isSound", 1);
    ASSERT_TRUE(first.Save()) << first.LastError();

    // A second store on the file, read now, records a newer vouch; the first one's copy is
    // stale and then changes only the sound switch.
    Preferences second(path);
    second.SetString("DataGame", "newer");
    second.SetInt("added", 4);
    ASSERT_TRUE(second.Save()) << second.LastError();
    // The earlier save settled this store's first changes, so the sound switch is its one pending
    // change, and its old DataGame must not be written.
    first.SetInt("isSound", 0);
    ASSERT_TRUE(first.Save()) << first.LastError();

    Preferences after(path);
    EXPECT_EQ(after.GetString("DataGame"), "newer") << "a stale copy never takes a vouch back";
    EXPECT_EQ(after.GetInt("isSound", 7), 0);
    EXPECT_EQ(after.GetInt("added"), 4);
    EXPECT_EQ(first.GetString("DataGame"), "newer") << "memory follows storage after a save";

    // A deletion is a change too; keys deleted elsewhere stay deleted.
    second.DeleteKey("added");
    ASSERT_TRUE(second.Save());
    // The first store's last save took place while "added" was still on storage. Writing back a
    // whole copy now would revive the key.
    first.DeleteKey("isSound");
    ASSERT_TRUE(first.Save());
    Preferences last(path);
    EXPECT_FALSE(last.HasKey("added"));
    EXPECT_FALSE(last.HasKey("isSound"));
    EXPECT_EQ(last.GetString("DataGame"), "newer");
}

TEST_F(PreferencesTest, ForgetTakesBackAChangeNotYetSaved) {
    Preferences prefs(path);
    prefs.SetString("DataGame", "stored");
    ASSERT_TRUE(prefs.Save());
    prefs.SetString("DataGame", "pending");
    prefs.SetInt("fresh", 1);
    // Forget drops the pending change to a key. A key with a stored value shows that value again,
    // and one never saved disappears.
    prefs.Forget("DataGame");
    prefs.Forget("fresh");
    EXPECT_EQ(prefs.GetString("DataGame"), "stored");
    EXPECT_FALSE(prefs.HasKey("fresh"));
    // Another writer's value then survives this store's next save.
    {
        Preferences other(path);
        other.SetString("DataGame", "other");
        ASSERT_TRUE(other.Save());
    }
    prefs.SetInt("isSound", 1);
    ASSERT_TRUE(prefs.Save());
    EXPECT_EQ(Preferences(path).GetString("DataGame"), "other");
}

// Unlike a file with broken content, which a save replaces, one that can't be read may hold good
// values, so Save refuses and leaves it alone.
TEST_F(PreferencesTest, AFileThatCannotBeReadIsNeverWrittenOver) {
    if (::geteuid() == 0) GTEST_SKIP() << "root ignores file permissions";
    WriteFile(path, "{\"DataGame\": \"vouch\"}");
    fs::permissions(path, fs::perms::none);
    Preferences prefs(path);
    EXPECT_TRUE(prefs.Unreadable());
    EXPECT_NE(prefs.ReadError().find("Permission denied"), std::string::npos) << prefs.ReadError();
    prefs.SetInt("isSound", 0);
    EXPECT_FALSE(prefs.Save());
    EXPECT_NE(prefs.LastError().find("left as it is"), std::string::npos) << prefs.LastError();
    // Read access must return before the comparison, or ReadFile would give an empty string.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(ReadFile(path), "{\"DataGame\": \"vouch\"}");
}

TEST_F(PreferencesTest, ReadOnlyFolderKeepsTheOldFile) {
    if (::geteuid() == 0) GTEST_SKIP() << "root ignores folder permissions";
    Preferences prefs(path);
    prefs.SetInt("isSound", 1);
    ASSERT_TRUE(prefs.Save()) << prefs.LastError();

    // Without write permission on the folder, no entry in it can be created, renamed or removed.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    prefs.SetInt("isSound", 0);
    EXPECT_FALSE(prefs.Save());
    EXPECT_NE(prefs.LastError(), "");
    // Memory holds the new 0 and the file the old 1; the fallback 7 would reveal a missing key in
    // either.
    EXPECT_EQ(prefs.GetInt("isSound", 7), 0);
    EXPECT_EQ(Preferences(path).GetInt("isSound", 7), 1);
}

}  // namespace
