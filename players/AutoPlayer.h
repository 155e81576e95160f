#pragma once
// The runner's built-in player (--autoplay). Driven once per frame by the runner, it plays the
// game the way a person does: it looks at the screen (the level's public state and physics
// queries) and presses the game's own buttons with a finger (Finger), never calling a game
// operation nor setting game state. Whatever the game does with a press - a locked button, a
// hidden panel, an advert on top - is the game's business, exactly as for a person. During play
// the pilot (HeroPilot) decides what to press from what the player sees (LevelSight); when the
// flyer runs out of bullets with a boss in sight, the player visits the shop for bullets with
// what its coins buy, through the shop's own buttons.
//
// What it plays:
//   - started in a level scene: that level, once; it ends after the level's result screen;
//   - started in the menu: from the first level without a result (the first level when every
//     level has one) through each next level to the catalogue's end, retrying a lost level up
//     to two more times; it ends after the last result screen (the catalogue's end, or a
//     level lost three times);
//   - started in the menu with a level number (--level K): that level once, through the menu;
//     a level that is locked or not in the catalogue is an error.
// A level that gives no result within kLevelTimeLimit seconds, or a menu or loading screen
// that leads nowhere within kMenuTimeLimit, is an error ("stuck"); so is --level outside the
// menu.
//
// Every level played gives one line (see Summary):
//   level "Test Level": finished, 3 stars, 1250 points, 2 lives left
//   level "Level 2": game over, 0 stars, 340 points, 0 lives left
// and a level cut short by the runner's own limits ends as "stopped".
#include <cstdint>
#include <string>
#include <vector>

#include "players/Finger.h"
#include "players/HeroPilot.h"
#include "players/LevelSight.h"

namespace eng {
class Button;
}
class SelectionLevel;

struct LevelResult {
    enum class Outcome { Finished, GameOver, Stopped };
    std::string level;  ///< the level scene's name
    Outcome outcome = Outcome::Stopped;
    int stars = 0;
    int points = 0;
    int lives = 0;
};

class AutoPlayer {
public:
    /// Seconds (real frame time) a level may run without a result.
    static constexpr double kLevelTimeLimit = 300;
    /// Seconds the menu and the loading screens may take to lead into a level.
    static constexpr double kMenuTimeLimit = 60;
    /// Seconds a result screen is looked at before the player moves on.
    static constexpr double kResultDwell = 2;
    /// Tries per level from the menu: the first and two more.
    static constexpr int kTries = 3;
    /// Bullets bought at one visit to the shop, at most.
    static constexpr int kRestockBullets = 5;
    /// Seconds (real frame time) a visit to the shop may take.
    static constexpr double kShopTimeLimit = 10;

    /// level: 0 plays what is open (see above); K plays level K through the menu.
    explicit AutoPlayer(int level = 0) : levelWanted_(level) {}
    /// Other limits than kLevelTimeLimit and kMenuTimeLimit (seconds).
    void SetTimeLimits(double level, double menu) {
        levelTimeLimit_ = level;
        menuTimeLimit_ = menu;
    }

    /// Once per frame, before the frame runs: looks, decides and touches.
    void BeforeFrame();
    /// Once per frame, after it ran: takes in what the frame brought (a result screen).
    void AfterFrame();

    /// Every level it was to play is played (or it failed); the runner can end the run.
    bool Done() const { return done_; }
    bool Failed() const { return !error_.empty(); }
    const std::string& Error() const { return error_; }

    /// The run ends early (frame or time limit, window closed): a level under way is recorded
    /// as stopped, with its state as it stands.
    void Stop();

    const std::vector<LevelResult>& Results() const { return results_; }
    /// One line per level played, in order.
    std::vector<std::string> Lines() const;
    static std::string Summary(const LevelResult& result);
    /// The result screen shown on top in the open level, as an outcome; Stopped when none is.
    static LevelResult::Outcome ShownResult();

    const Finger& GetFinger() const { return finger_; }
    const LevelSight& Sight() const { return sight_; }

private:
    enum class Stage { Start, Menu, Level, Leaving, Over };

    void Fail(std::string message);
    void Begin();
    void PlayMenu();
    void PlayLevel();
    void ChooseMenuLevel();
    void PickBoard(SelectionLevel& carousel);
    /// A full-screen advert is up: wait it out and close it once it may be closed.
    bool AdvertInTheWay();
    /// A visit to the shop under way: buy, then close it. False once it is over.
    bool Shopping();
    void StartAttempt();
    void Leave(LevelResult::Outcome outcome);
    void Finish();

    int levelWanted_ = 0;
    double levelTimeLimit_ = kLevelTimeLimit;
    double menuTimeLimit_ = kMenuTimeLimit;
    Stage stage_ = Stage::Start;
    bool fromMenu_ = false;
    int levelIndex_ = 0;  ///< catalogue index (from 0) of the level to play next from the menu
    int tries_ = 0;       ///< tries of the level under way
    bool done_ = false;
    std::string error_;

    Finger finger_;
    LevelSight sight_;
    HeroPilot pilot_;

    // The level under way.
    uint64_t levelManagerId_ = 0;
    bool attempt_ = false;
    LevelResult current_;
    double attemptStart_ = 0;
    bool resultSeen_ = false;
    double resultSeenAt_ = 0;

    // A visit to the shop: the hero bullets are bought for and how many are still to buy
    // (-1 once it is being closed).
    CharacterHero shopFor_ = CharacterHero::Null;
    int shopBuys_ = 0;
    double shopSince_ = 0;

    eng::Ref<eng::Button> pendingPress_;  ///< the result screen's button to press on with
    double waitingSince_ = 0;             ///< menu or loading: when the last step forward was made
    std::vector<LevelResult> results_;
};
