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
    bool stats = false;        // one line of run figures on standard error at the end
    bool randomInput = false;  // the random player presses whatever is on screen
    std::string recordFile;    // writes every input fed, frame by frame, with the seed
    std::string replayFile;    // feeds a recording back at the same frames (headless)
    std::string dataDir;
    std::string assetsDir;
    std::string scene;
    std::string screenshot;
    int level = 0;          // with --autoplay: play this level only (from 1)
    long long frames = -1;  // stop after this many frames
    double seconds = -1;    // stop after this much game time
    std::optional<unsigned long long> seed;
    int width = 0, height = 0;  // --size: the window's size, headless the screen's shape
    double displayHz = 0;       // --display-hz: the screen's rate (headless frame time 1/hz)
    std::string cameraTrace;    // --camera-trace: the camera's drawn and game x, per frame
};

/// Parses argv; on a bad flag returns nullopt and sets error to a message for the user.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args,
                                            std::string& error);

/// The usage text: every flag ParseCommandLine takes, with its value.
std::string Usage();
