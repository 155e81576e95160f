#pragma once
// What plays or watches a run from outside its frames: the built-in player, the random player,
// a recording fed back, the recorder writing the input down, the camera trace. The frame loop
// (main.cpp) knows them only through this interface. It calls BeforeFrame in the order they
// were made and AfterFrame and Stop in the opposite order, so a driver made first (the
// recorder) sees everything the others press, down to what they let go of at the end.
//
// The interface is the four moments of the loop and no more: before a frame, after it, the
// run's end and its report. A new way to drive a run is then one class here and a line in the
// set-up, and the loop never grows a case for one of them.
#include <memory>
#include <string>
#include <vector>

namespace eng {
class Runtime;
}
struct InputRecording;

/// What the drivers have to say once the run is over.
struct RunReport {
    std::vector<std::string> lines;  ///< for standard output, in the drivers' order
    bool runLine = true;             ///< false: the lines stand in for the run's own summary line
    std::string error;               ///< not empty: the run failed (printed after the lines)
};

class FrameDriver {
public:
    virtual ~FrameDriver() = default;
    /// The display has taken its events and the frame is about to run. False ends the run here,
    /// without this frame.
    virtual bool BeforeFrame() { return true; }
    /// The frame ran.
    virtual void AfterFrame() {}
    /// The run is over: let go of everything held, write down what was under way. False with
    /// error when that failed.
    virtual bool Stop(std::string& /*error*/) { return true; }
    /// After the game has quit.
    virtual void Report(RunReport& /*report*/) const {}
};

using FrameDrivers = std::vector<std::unique_ptr<FrameDriver>>;

/// The built-in player, from the menu (level 0) or for one level of the catalogue.
std::unique_ptr<FrameDriver> MakeAutoPlayer(int level);
/// The soak's random player, its draws from seed.
std::unique_ptr<FrameDriver> MakeRandomPlayer(unsigned long long seed);
/// Feeds a recording back at its frames and reports the levels played as the built-in player
/// would.
std::unique_ptr<FrameDriver> MakeReplay(InputRecording recording);
/// Writes every input fed to path, frame by frame; null with error when it cannot.
std::unique_ptr<FrameDriver> MakeRecorder(const std::string& path, unsigned long long seed,
                                          const std::string& scene, std::string& error);
/// Writes the main camera's drawn and game x to path, frame by frame; null with error when it
/// cannot.
std::unique_ptr<FrameDriver> MakeCameraTrace(const std::string& path, eng::Runtime& rt,
                                             std::string& error);
