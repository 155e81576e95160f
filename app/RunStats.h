#pragma once
// The run's figures for --stats: game and wall time, frames, peak memory, the time from the
// program's start to its first frame on screen, and how long each scene took to load (reading,
// checking and building it). Printed as one line on standard error:
//   stats: game 61.20 s, wall 0.061 s, 3672 frames, peak memory 48.1 MB, start-up 92.4 ms,
//   load "Menu Game" 8.1 ms, load "Level 1" 14.7 ms        (all on one line)
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace eng {
class Runtime;
struct SceneSource;
}  // namespace eng

class RunStats {
public:
    using Clock = std::chrono::steady_clock;

    explicit RunStats(Clock::time_point programStart) : programStart_(programStart) {}

    /// Puts a timer around the runtime's scene source: every load from now on is measured.
    void WatchSceneLoads(eng::Runtime& rt, eng::SceneSource source);
    /// The first frame is on screen.
    void FirstFrame();

    /// The line, from the loop's figures and the process's peak resident memory.
    std::string Line(double gameSeconds, double wallSeconds, long long frames) const;
    /// The process's peak resident memory so far, in bytes.
    static long long PeakMemory();

    const std::vector<std::pair<std::string, double>>& Loads() const { return state_->loads; }

private:
    struct State {
        std::vector<std::pair<std::string, double>> loads;  // scene, milliseconds
        std::map<const void*, std::pair<std::string, double>> prepared;
    };
    Clock::time_point programStart_;
    double startupMs_ = -1;
    std::shared_ptr<State> state_ = std::make_shared<State>();
};
