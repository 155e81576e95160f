#pragma once
// Watches the levels played, whoever plays them (a replayed recording, the random player, a
// person), and writes down each level's result the way the built-in player does: the
// outcome and points as the result screen shows them, the lives once play has run out. The
// lines it gives match AutoPlayer::Lines(), so a replay can be checked against its recording.
#include <cstdint>
#include <string>
#include <vector>

#include "players/AutoPlayer.h"

class LevelWatcher {
public:
    /// Once per frame, before the frame runs.
    void BeforeFrame();
    /// Once per frame, after it ran.
    void AfterFrame();
    /// The run ends: a level under way is written down as stopped.
    void Stop();

    const std::vector<LevelResult>& Results() const { return results_; }
    std::vector<std::string> Lines() const;
    /// Levels begun so far (each try counts).
    int LevelsBegun() const { return begun_; }

private:
    void Close(LevelResult::Outcome outcome);

    uint64_t levelManagerId_ = 0;
    bool attempt_ = false;
    bool resultSeen_ = false;
    double resultSeenAt_ = 0;
    int lastLives_ = 0;
    int begun_ = 0;
    LevelResult current_;
    std::vector<LevelResult> results_;
};
