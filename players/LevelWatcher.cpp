/*
 * Turns what the level manager shows from frame to frame into one LevelResult per attempt. An
 * attempt opens in BeforeFrame when a new manager id appears, AfterFrame fills it in once a result
 * is on screen, and Close files it after the dwell, on leaving the level or from Stop.
 * levelManagerId_ ties these together, so the two frame calls have to bracket each frame.
 */
#include "players/LevelWatcher.h"

#include "engine/base/Object.h"
#include "engine/base/Runtime.h"
#include "engine/base/Scene.h"
#include "engine/base/Time.h"
#include "game/level/GameLevelManager.h"

namespace {

// A manager counts only while its object sits in the active scene; one in another scene reads as
// no level, which BeforeFrame turns into id 0.
GameLevelManager* OpenLevel() {
    const eng::Runtime* rt = eng::Runtime::Current();
    GameLevelManager* level = GameLevelManager::instance.Get();
    if (!rt || !level || !level->GetObject()) return nullptr;
    return level->GetObject()->GetScene() == rt->ActiveScene() ? level : nullptr;
}

double Now() {
    return eng::Time::unscaledTime;
}

}  // namespace

void LevelWatcher::BeforeFrame() {
    GameLevelManager* level = OpenLevel();
    const uint64_t id = level ? level->GetObject()->Id() : 0;
    // Has to come before the new id is stored: Close compares ids and, finding another level or
    // none, falls back on lastLives_.
    if (attempt_ && id != levelManagerId_) {
        // Left the level (or it started over) without play running out on a result.
        Close(resultSeen_ ? current_.outcome : LevelResult::Outcome::Stopped);
    }
    if (level && id != levelManagerId_) {
        levelManagerId_ = id;
        attempt_ = true;
        resultSeen_ = false;
        current_ = LevelResult{};
        lastLives_ = level->lifeCurrent;
        const eng::Runtime* rt = eng::Runtime::Current();
        current_.level = rt->ActiveScene()->Name();
        ++begun_;
    }
    // While the same manager stays, its id is kept even after Close, so a level already written
    // down is not begun again.
    if (!level) levelManagerId_ = 0;
    if (!attempt_ || !resultSeen_) return;
    // The result stands once play has run out and it has been on screen for a moment, as the
    // built-in player reads it.
    if (GameLevelManager::isPlayGame || Now() - resultSeenAt_ < AutoPlayer::kResultDwell) return;
    const LevelResult::Outcome shown = AutoPlayer::ShownResult();
    Close(shown == LevelResult::Outcome::Stopped ? current_.outcome : shown);
}

void LevelWatcher::AfterFrame() {
    if (!attempt_) return;
    GameLevelManager* level = OpenLevel();
    if (!level || level->GetObject()->Id() != levelManagerId_) return;
    lastLives_ = level->lifeCurrent;
    // Points and stars are taken on the first frame that shows a result; later frames refresh only
    // the lives.
    if (resultSeen_) return;
    const LevelResult::Outcome shown = AutoPlayer::ShownResult();
    if (shown == LevelResult::Outcome::Stopped) return;
    resultSeen_ = true;
    resultSeenAt_ = Now();
    current_.outcome = shown;
    current_.points = level->PointGame();
    current_.stars =
        shown == LevelResult::Outcome::Finished ? level->RatingStar(current_.points) : 0;
}

void LevelWatcher::Stop() {
    if (!attempt_) return;
    if (GameLevelManager* level = OpenLevel(); level && level->GetObject()->Id() == levelManagerId_)
        current_.points = level->PointGame();
    Close(LevelResult::Outcome::Stopped);
}

void LevelWatcher::Close(LevelResult::Outcome outcome) {
    if (GameLevelManager* level = OpenLevel(); level && level->GetObject()->Id() == levelManagerId_)
        current_.lives = level->lifeCurrent;
    else
        current_.lives = lastLives_;  // the level is gone already: as it was last seen
    current_.outcome = outcome;
    // Stop can end an attempt whose stars are already filled in.
    if (outcome != LevelResult::Outcome::Finished) current_.stars = 0;
    results_.push_back(current_);
    attempt_ = false;
}

std::vector<std::string> LevelWatcher::Lines() const {
    std::vector<std::string> lines;
    for (const LevelResult& r : results_) lines.push_back(AutoPlayer::Summary(r));
    return lines;
}
