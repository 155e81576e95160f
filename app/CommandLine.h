#pragma once
// The runner's command line (scripts and checks rely on it; see the README).
#include <optional>
#include <string>
#include <vector>

struct CommandLine {
    bool headless = false;
    bool fast = false;
    bool autoplay = false;
    bool progress = false;
    std::string dataDir;
    std::string assetsDir;
    std::string scene;
    std::string screenshot;
    int level = 0;                 // with --autoplay: play this level only (from 1)
    long long frames = -1;         // stop after this many frames
    double seconds = -1;           // stop after this much game time
    std::optional<unsigned long long> seed;
};

/// Parses argv; on a bad flag returns nullopt and sets error to a message for the user.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args,
                                            std::string& error);

extern const char* const kUsage;
