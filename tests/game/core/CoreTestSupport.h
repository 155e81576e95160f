#pragma once
// A fixture for the foundation's tests: a fresh runtime and data folder per test, the core
// types registered, and objects built from scene data as the scene loader builds them (fields
// filled before any creation step runs).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Runtime.h"
#include "engine/data/AssetStore.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/TypeRegistry.h"
#include "engine/platform/Files.h"
#include "engine/platform/Platform.h"
#include "game/core/Register.h"
#include "game/support/GameFixture.h"

namespace coretest {

namespace fs = std::filesystem;
using gametest::Json;

/// Assets come from the data folder itself: the foundation reads no shipped file.
class CoreTest : public gametest::RuntimeFixture {
protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        RegisterCore(eng::TypeRegistry::Get());
        StartRuntime();
    }

    virtual eng::ProjectSettings Settings() const { return {}; }

    void StartRuntime() { RuntimeFixture::StartRuntime(Settings(), root); }

    /// The next start of the app: a new runtime, and the preferences as storage holds them
    /// (whatever was only in memory is gone).
    void StartAgain() {
        StopRuntime();
        eng::Platform::Configure(root);
        StartRuntime();
    }

    /// The save file's path as the game forms it.
    std::string SavePath() const { return eng::Platform::PersistentDataPath() + "DataGame.txt"; }

    static void WriteFile(const std::string& path, const std::string& content) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << content;
        ASSERT_TRUE(out.good()) << path;
    }
    static std::string ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    /// Sets a file's last-write time; false when the file system does not keep it exactly.
    static bool SetWriteTime(const std::string& path, int64_t seconds, long nanos) {
        struct timespec times[2];
        times[0].tv_sec = static_cast<time_t>(seconds);
        times[0].tv_nsec = nanos;
        times[1] = times[0];
        struct stat info;
        return ::utimensat(AT_FDCWD, path.c_str(), times, 0) == 0 &&
               ::stat(path.c_str(), &info) == 0 && info.st_mtim.tv_sec == seconds &&
               info.st_mtim.tv_nsec == nanos;
    }

    /// Waits until the clock has moved well past the file's write time, so that the next write
    /// shows a different time even where the file system's timestamps are coarse.
    static void WaitPast(const std::string& path) {
        const int64_t written = eng::files::LastWriteTimeUtcTicks(path).value();
        const auto now = [] {
            return eng::files::UnixNanosToUtcTicks(
                std::chrono::duration_cast<std::chrono::nanoseconds>(
                    std::chrono::system_clock::now().time_since_epoch())
                    .count());
        };
        while (now() < written + 300000) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
};

/// A full disk while it lives: the file size limit makes every write past a few bytes fail
/// (and the signal that limit raises is ignored).
class FullDisk {
public:
    FullDisk() {
        ::getrlimit(RLIMIT_FSIZE, &old);
        previous = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit tiny = old;
        tiny.rlim_cur = 16;
        ::setrlimit(RLIMIT_FSIZE, &tiny);
    }
    ~FullDisk() {
        ::setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, previous);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    struct rlimit old {};
    void (*previous)(int) = nullptr;
};

}  // namespace coretest
