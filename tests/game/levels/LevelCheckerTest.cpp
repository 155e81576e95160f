// The level checker as a designer runs it: clean on the shipped assets, and on a copy with a
// broken scene and a broken template it names both faults, precisely, in one run.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <string>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Runs the level checker as a separate program and judges it by its exit code and printed text.
// The fixture gives each test its own copy of the assets, so a test can damage files without
// touching the source. A fault test first edits the copy, then runs the checker over it and
// searches the output for the expected lines.
struct CheckRun {
    // Stays -1 when the program could not be started, a value no test here accepts.
    int exitCode = -1;
    std::string output;
};

CheckRun RunChecker(const std::string& assets) {
    CheckRun run;
    // The quotes keep paths with spaces whole in the shell, and 2>&1 brings error output into the
    // same pipe as the rest.
    std::string command = std::string("\"") + RUNNER_CHECK_LEVELS + "\" \"" + assets + "\" 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer;
    size_t n;
    // Reads to the end of the output before closing, since a checker still writing to a closed
    // pipe could be stopped by a signal.
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        run.output.append(buffer.data(), n);
    int status = ::pclose(pipe);
    // pclose returns a wait status and not the exit code itself; a program ended by a signal has
    // no exit code and gives -1.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

Json ReadJson(const fs::path& path) {
    std::ifstream in(path);
    return Json::parse(in);
}

void WriteJson(const fs::path& path, const Json& data) {
    // The stream closes when the function returns, so the file is complete before the checker
    // reads it.
    std::ofstream out(path);
    out << data.dump(2);
}

/// The first component of the given type on an object.
Json& ComponentOf(Json& object, const std::string& type) {
    // The loop variable is a reference into the caller's object, so writing through the result
    // changes the JSON that is saved later.
    for (Json& c : object["components"])
        if (c.value("type", "") == type) return c;
    ADD_FAILURE() << "no " << type << " on " << object.value("name", "?");
    // Gives the returned reference something that outlives the call; the test has already been
    // marked as failed.
    static Json none;
    return none;
}

class LevelCheckerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device seed;
        // The process id and a random number keep test runs going on at the same time out of each
        // other's folders.
        copy = fs::temp_directory_path() /
               ("level_checker_" + std::to_string(::getpid()) + "_" + std::to_string(seed()));
        fs::copy(RUNNER_SOURCE_ASSETS, copy, fs::copy_options::recursive);
    }
    void TearDown() override {
        // With an error code passed in, a failed removal does not throw and cannot fail the test.
        std::error_code ignored;
        fs::remove_all(copy, ignored);
    }
    fs::path copy;
};

TEST_F(LevelCheckerTest, ShippedAssetsAreClean) {
    CheckRun run = RunChecker(RUNNER_SOURCE_ASSETS);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find(" with problems, 0 problems"), std::string::npos) << run.output;
}

TEST_F(LevelCheckerTest, BrokenCopyListsEveryFaultWithItsPlace) {
    // A scene: a walker's speed written as a word.
    fs::path scene = copy / "scenes" / "Level 1.json";
    Json level = ReadJson(scene);
    // Records that the edit really happened, so a renamed walker is reported as such and not as a
    // fault the checker missed.
    bool broken = false;
    for (Json& object : level["objects"]) {
        if (object.value("name", "") != "Level") continue;
        for (Json& child : object["children"])
            if (child.value("name", "") == "Walker 1") {
                ComponentOf(child, "EnemyMoveLand")["speedMoveLand"] = "fast";
                broken = true;
            }
    }
    ASSERT_TRUE(broken) << "Level 1 has no Walker 1";
    WriteJson(scene, level);
    // A template: a misspelt field.
    fs::path bomb = copy / "templates" / "hazards" / "Bomb.json";
    Json bombData = ReadJson(bomb);
    // Adds a new key to the component, which the checker must report as unknown.
    ComponentOf(bombData, "TrapBomb")["timeFuse"] = 2;
    WriteJson(bomb, bombData);

    CheckRun run = RunChecker(copy.string());
    EXPECT_EQ(run.exitCode, 1) << run.output;
    // The closing line break is part of the search, so the message must end exactly there.
    EXPECT_NE(run.output.find("scenes/Level 1.json: Level/Walker 1: EnemyMoveLand.speedMoveLand: "
                              "expected a number, found a string\n"),
              std::string::npos)
        << run.output;
    EXPECT_NE(
        run.output.find("templates/hazards/Bomb.json: Bomb: TrapBomb.timeFuse: unknown field\n"),
        std::string::npos)
        << run.output;
}

TEST_F(LevelCheckerTest, DamagedPicturesAreNamed) {
    // A sprite's picture cut short (its structure shows it at load) and another whose
    // compressed pixels are damaged (only decoding shows it).
    auto bytes = [](const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    auto write = [](const fs::path& path, const std::string& data) {
        // The temporary stream is closed at the end of this statement, so the bytes are written
        // out before the checker runs.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << data;
    };
    fs::path cut = copy / "sprites" / "bullets" / "explosion_00.png";
    std::string whole = bytes(cut);
    write(cut, whole.substr(0, whole.size() / 2));
    fs::path damaged = copy / "sprites" / "pickups" / "sparkle_00.png";
    std::string data = bytes(damaged);
    size_t idat = data.find("IDAT");
    ASSERT_NE(idat, std::string::npos);
    // In a PNG the chunk's data follows its four-letter type, so this overwrites the first eight
    // compressed bytes. The chunk's length is untouched and the structure still reads as whole.
    for (size_t i = idat + 4; i < idat + 12; ++i) data[i] = '\xff';
    write(damaged, data);

    CheckRun run = RunChecker(copy.string());
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("\"sprites/bullets/explosion_00.png\": PNG image cut short"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("cannot decode texture \"sprites/pickups/sparkle_00.png\""),
              std::string::npos)
        << run.output;
}

TEST_F(LevelCheckerTest, FolderWithoutScenesIsAnError) {
    // The other folders stay as shipped, so the error comes from the missing scenes alone.
    fs::remove_all(copy / "scenes");
    CheckRun run = RunChecker(copy.string());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find("no scenes found"), std::string::npos) << run.output;
}

}  // namespace
