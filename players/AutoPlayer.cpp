/*
 * Plays the game through touches, starting from the menu or from a level scene, and records a
 * result for each attempt. BeforeFrame drives it: it serves the finger, begins the run once, sits
 * out adverts and then gives the frame to the level or the menu, whichever is the active scene.
 * AfterFrame watches for a result screen and notes points and stars. An attempt goes from
 * StartAttempt through play and shop visits to Leave, which records it and either ends the run or
 * stores the button that leads on.
 */
#include "players/AutoPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Object.h"
#include "engine/base/Runtime.h"
#include "engine/base/Scene.h"
#include "engine/base/Time.h"
#include "engine/platform/AdsSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerArea.h"
#include "engine/ui/RectLayout.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/core/LoadingScenes.h"
#include "game/level/GameLevelManager.h"
#include "game/ui/level/DisplayGameFinish.h"
#include "game/ui/level/DisplayGameLevelManager.h"
#include "game/ui/level/DisplayGameOver.h"
#include "game/ui/level/DisplayNotificationManager.h"
#include "game/ui/level/DisplayOtherManager.h"
#include "game/ui/level/DisplayPanel.h"
#include "game/ui/level/DisplayShopGame.h"
#include "game/ui/menu/BoardShowLevelGame.h"
#include "game/ui/menu/DisplayMenuGame.h"
#include "game/ui/menu/DisplaySelectionMap.h"
#include "game/ui/menu/MainMenuManager.h"
#include "game/ui/menu/SelectionLevel.h"

namespace {

// The carousel is dragged at most this far (pixels) per stroke, each stroke over kDragFrames.
constexpr float kDragStroke = 320;
constexpr int kDragFrames = 12;
// A button that stays out of reach this long (real seconds) after the player meant to press it.
constexpr double kPressTimeLimit = 30;

// Unscaled time, so that limits and waits keep counting while the game's own time is slowed or
// stopped.
double Now() {
    return eng::Time::unscaledTime;
}

// A manager counts only while its object belongs to the active scene. A null component, a missing
// runtime or a component without an object gives false.
bool InActiveScene(const eng::Component* c) {
    const eng::Runtime* rt = eng::Runtime::Current();
    return c && rt && c->GetObject() && c->GetObject()->GetScene() == rt->ActiveScene();
}

GameLevelManager* OpenLevel() {
    GameLevelManager* level = GameLevelManager::instance.Get();
    return InActiveScene(level) ? level : nullptr;
}

MainMenuManager* OpenMenu() {
    MainMenuManager* menu = MainMenuManager::instance.Get();
    return InActiveScene(menu) ? menu : nullptr;
}

std::string SceneName() {
    const eng::Runtime* rt = eng::Runtime::Current();
    return rt && rt->ActiveScene() ? rt->ActiveScene()->Name() : std::string();
}

DisplayNotificationManager* Notifications() {
    DisplayGameLevelManager* hub = DisplayGameLevelManager::instance.Get();
    return hub ? hub->displayNotificationManager.Get() : nullptr;
}

// Follows hub, holder and panel and gives null as soon as one link is missing, so callers must be
// ready for a level without a shop.
DisplayShopGame* Shop() {
    DisplayGameLevelManager* hub = DisplayGameLevelManager::instance.Get();
    DisplayOtherManager* other = hub ? hub->displayOtherManager.Get() : nullptr;
    return other ? other->displayShopGame.Get() : nullptr;
}

// The result is the name under which FindButton looks for the button. Shopping returns early for
// Null, so it asks only with a hero set.
const char* BuyButton(CharacterHero hero) {
    switch (hero) {
        case CharacterHero::HeroRed:
            return "EventButtonBuyBulletRed";
        case CharacterHero::HeroBlue:
            return "EventButtonBuyBulletBlue";
        case CharacterHero::HeroGreen:
            return "EventButtonBuyBulletGreen";
        case CharacterHero::Null:
            break;
    }
    return "";
}

// Whatever is neither red nor blue gets the green price, Null included; PlayLevel rules out Null
// before asking.
int BulletPrice(const DisplayShopGame& shop, CharacterHero hero) {
    return hero == CharacterHero::HeroRed    ? shop.coinBuyBulletRed
           : hero == CharacterHero::HeroBlue ? shop.coinBuyBulletBlue
                                             : shop.coinBuyBulletGreen;
}

const char* HeroButton(CharacterHero hero) {
    switch (hero) {
        case CharacterHero::HeroRed:
            return "EventButtonSelectionHeroRed";
        case CharacterHero::HeroBlue:
            return "EventButtonSelectionHeroBlue";
        case CharacterHero::HeroGreen:
            return "EventButtonSelectionHeroGreen";
        case CharacterHero::Null:
            break;
    }
    return "";
}

// The fraction is cut off, not rounded: 29.9 gives 29.
std::string Seconds(double s) {
    return std::to_string(static_cast<long long>(s));
}

std::string Plural(int n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

// A finished level named A with 3 stars, 120 points and one life reads: level "A": finished, 3
// stars, 120 points, 1 life left.
std::string AutoPlayer::Summary(const LevelResult& r) {
    const char* outcome = r.outcome == LevelResult::Outcome::Finished   ? "finished"
                          : r.outcome == LevelResult::Outcome::GameOver ? "game over"
                                                                        : "stopped";
    return "level \"" + r.level + "\": " + outcome + ", " + Plural(r.stars, "star", "stars") +
           ", " + Plural(r.points, "point", "points") + ", " +
           Plural(r.lives, "life left", "lives left");
}

std::vector<std::string> AutoPlayer::Lines() const {
    std::vector<std::string> lines;
    for (const LevelResult& r : results_) lines.push_back(Summary(r));
    return lines;
}

// Ends the run with a message and lifts all touches. An attempt still open is not recorded here;
// that is left to Stop.
void AutoPlayer::Fail(std::string message) {
    error_ = std::move(message);
    done_ = true;
    stage_ = Stage::Over;
    finger_.LiftAll();
}

void AutoPlayer::Finish() {
    done_ = true;
    stage_ = Stage::Over;
    finger_.LiftAll();
}

// Records an attempt that was cut short. Without an open attempt it does nothing, so a second call
// adds no second entry. If the level is no longer the active scene, points and lives keep the
// values noted last.
void AutoPlayer::Stop() {
    if (!attempt_) return;
    if (GameLevelManager* level = OpenLevel()) {
        current_.points = level->PointGame();
        current_.lives = level->lifeCurrent;
    }
    current_.outcome = LevelResult::Outcome::Stopped;
    current_.stars = 0;
    results_.push_back(current_);
    attempt_ = false;
}

void AutoPlayer::BeforeFrame() {
    // Runs ahead of the done_ check, so the finger is still served in the frames after the run has
    // ended.
    finger_.BeforeFrame();
    if (done_) return;
    if (stage_ == Stage::Start) {
        Begin();
        if (done_) return;
    }
    if (AdvertInTheWay()) return;
    if (GameLevelManager* level = OpenLevel()) {
        // A manager object with another id means a freshly loaded level. The scene's name would
        // not do, since a retry loads the same level again and must count as a new attempt.
        if (level->GetObject()->Id() != levelManagerId_) {
            levelManagerId_ = level->GetObject()->Id();
            StartAttempt();
        }
        PlayLevel();
        return;
    }
    // After a board's play button was tapped the menu can remain the active scene for a while. It
    // is not played again then; the time limit below watches the change instead.
    if (stage_ != Stage::Leaving && OpenMenu()) {
        PlayMenu();
        return;
    }
    // Between screens: loading, or a scene the player has no part in.
    if (Now() - waitingSince_ > menuTimeLimit_)
        Fail("autoplay is stuck in \"" + SceneName() + "\": no level to play after " +
             Seconds(menuTimeLimit_) + " s");
}

void AutoPlayer::AfterFrame() {
    if (done_ || !attempt_ || resultSeen_ || !OpenLevel()) return;
    const LevelResult::Outcome shown = ShownResult();
    if (shown == LevelResult::Outcome::Stopped) return;
    // The numbers as the result screen shows them; lives are read when the player moves on,
    // since play runs on for a moment after a finish.
    GameLevelManager* level = OpenLevel();
    resultSeen_ = true;
    resultSeenAt_ = Now();
    current_.outcome = shown;
    current_.points = level->PointGame();
    current_.stars =
        shown == LevelResult::Outcome::Finished ? level->RatingStar(current_.points) : 0;
}

// The opening scene decides the kind of run. fromMenu_ is set here only for a start in the menu,
// and Leave ends a run without it after one attempt. A wanted level number is an index into the
// menu's catalogue, so a start inside a level refuses it.
void AutoPlayer::Begin() {
    waitingSince_ = Now();
    if (OpenMenu()) {
        fromMenu_ = true;
        stage_ = Stage::Menu;
        ChooseMenuLevel();
        return;
    }
    if (OpenLevel()) {
        if (levelWanted_ > 0) {
            Fail("--level " + std::to_string(levelWanted_) +
                 " plays through the menu, but the run starts in the level \"" + SceneName() +
                 "\"");
            return;
        }
        stage_ = Stage::Level;
        return;
    }
    Fail("--autoplay needs the menu or a level scene, not \"" + SceneName() + "\"");
}

void AutoPlayer::ChooseMenuLevel() {
    LevelManager* catalogue = LevelManager::instance.Get();
    if (!catalogue || catalogue->allLevelGame.empty()) {
        Fail("the menu has no level catalogue");
        return;
    }
    const auto& levels = catalogue->allLevelGame;
    const int count = static_cast<int>(levels.size());
    if (levelWanted_ > 0) {
        if (levelWanted_ > count) {
            Fail("there is no level " + std::to_string(levelWanted_) + ": the catalogue has " +
                 Plural(count, "level", "levels"));
            return;
        }
        levelIndex_ = levelWanted_ - 1;
    } else {
        // Without a wanted level the first one with no stars is taken: stars of 3, 2, 0, 0 give
        // index 2. If every level has stars, the first is played again.
        levelIndex_ = 0;
        for (int i = 0; i < count; ++i)
            if (levels[i].star() == 0) {
                levelIndex_ = i;
                break;
            }
    }
    // The index counts from 0 and the message from 1, so levelIndex_ itself names the level
    // before: index 2 is reported as level 3, with the advice to finish level 2.
    if (levels[levelIndex_].isLock()) {
        Fail("level " + std::to_string(levelIndex_ + 1) + " (\"" +
             levels[levelIndex_].nameScenesLoad + "\") is locked: finish level " +
             std::to_string(levelIndex_) + " first");
        return;
    }
    tries_ = 0;
}

void AutoPlayer::PlayMenu() {
    MainMenuManager* menu = OpenMenu();
    DisplaySelectionMap* map = menu->displaySelectionMap.Get();
    DisplayMenuGame* front = menu->displayMenuGame.Get();
    // The flag alone is not enough, because it outlives a scene change; the panel of this very
    // menu must be showing too.
    if (map && DisplaySelectionMap::isActionSelectionMap && DisplayPanel::IsShown(map->Group())) {
        if (auto* carousel = map->GetObject()->GetComponentInChildren<SelectionLevel>())
            PickBoard(*carousel);
    } else if (front && DisplayPanel::IsShown(front->Group())) {
        // The clock restarts only when the tap went through, so a start button that stays out of
        // reach runs into the limit below.
        if (finger_.Tap(Finger::FindButton("EventBTStart", front->GetObject())))
            waitingSince_ = Now();
    }
    if (Now() - waitingSince_ > menuTimeLimit_)
        Fail("autoplay is stuck in the menu: cannot reach level " +
             std::to_string(levelIndex_ + 1) + " after " + Seconds(menuTimeLimit_) + " s");
}

void AutoPlayer::PickBoard(SelectionLevel& carousel) {
    const auto& boards = carousel.ListAllBoardLevel();
    if (levelIndex_ >= static_cast<int>(boards.size()) || !boards[levelIndex_]) return;
    BoardShowLevelGame* board = boards[levelIndex_].Get();
    // The tap is tried before any dragging, so the sliding ends by itself as soon as the board's
    // button can be pressed.
    if (eng::Button* play = Finger::FindButton("EventBTPlayGame", board->GetObject());
        play && finger_.Tap(play)) {
        stage_ = Stage::Leaving;
        waitingSince_ = Now();
        return;
    }
    // One stroke at a time: the distance is measured afresh once the finger has finished, as the
    // carousel also eases by itself after a release.
    if (finger_.Dragging()) return;
    // Slide the strip until the board stands at the carousel's centre, where its play button
    // shows.
    const float centre = carousel.GetObject()->Position().x;
    // A board 900 pixels to the right of the centre gives -900, cut to a stroke of -320 to the
    // left. Under one pixel the board counts as centred and only the tap is left to wait for.
    const float dx =
        std::clamp(centre - board->GetObject()->Position().x, -kDragStroke, kDragStroke);
    if (std::fabs(dx) < 1) return;
    eng::PointerArea* area = Finger::FindArea("EventTriggerPointEnter");
    eng::Vec2 from;
    if (area && Finger::FreePointOn(area->GetObject(), from))
        finger_.Drag(from, from + eng::Vec2{dx, 0}, kDragFrames);
}

// Stopped means here that no result screen is showing, so callers test for it before using the
// value as an outcome.
LevelResult::Outcome AutoPlayer::ShownResult() {
    DisplayNotificationManager* notes = Notifications();
    if (!notes) return LevelResult::Outcome::Stopped;
    // The game-over screen lies over the finish screen (a hit in the moments after a finish).
    if (DisplayGameOver* over = notes->displayGameOver.Get();
        over && DisplayPanel::IsShown(over->Group()))
        return LevelResult::Outcome::GameOver;
    if (DisplayGameFinish* finish = notes->displayGameFinish.Get();
        finish && DisplayPanel::IsShown(finish->Group()))
        return LevelResult::Outcome::Finished;
    return LevelResult::Outcome::Stopped;
}

void AutoPlayer::StartAttempt() {
    stage_ = Stage::Level;
    attempt_ = true;
    resultSeen_ = false;
    current_ = LevelResult{};
    current_.level = SceneName();
    // Only a game over on the same level directly before this attempt continues the count: after
    // two of them this is try 3. A finish or another level starts again at 1.
    if (!results_.empty() && results_.back().level == current_.level &&
        results_.back().outcome == LevelResult::Outcome::GameOver)
        ++tries_;
    else
        tries_ = 1;
    attemptStart_ = Now();
    shopFor_ = CharacterHero::Null;
    // What was seen and planned in the previous attempt must not steer this one.
    sight_.Forget();
    pilot_.Reset();
}

void AutoPlayer::PlayLevel() {
    GameLevelManager* level = OpenLevel();
    if (!attempt_) {
        // The result is in: press on (next level, retry), then the next scene is on its way.
        if (eng::Button* press = pendingPress_.Get()) {
            if (finger_.Tap(press)) {
                // With the reference empty, later frames take the branch below, and the restarted
                // clock now times the change of scene.
                pendingPress_.Reset();
                waitingSince_ = Now();
            } else if (Now() - waitingSince_ > kPressTimeLimit) {
                Fail("autoplay cannot press on after the result of \"" + SceneName() + "\"");
            }
        } else if (Now() - waitingSince_ > menuTimeLimit_) {
            Fail("autoplay is stuck after the result of \"" + SceneName() + "\"");
        }
        return;
    }
    if (resultSeen_) {
        // Look at the result while play runs out (two seconds after a finish), then move on.
        if (GameLevelManager::isPlayGame || Now() - resultSeenAt_ < kResultDwell) return;
        // The screen is read again because a game over may have covered the finish during the
        // wait. If neither screen shows any more, the outcome noted first stands.
        const LevelResult::Outcome shown = ShownResult();
        Leave(shown == LevelResult::Outcome::Stopped ? current_.outcome : shown);
        return;
    }
    if (Now() - attemptStart_ > levelTimeLimit_) {
        Fail("autoplay is stuck in the level \"" + current_.level + "\": no result after " +
             Seconds(levelTimeLimit_) + " s");
        return;
    }
    // Comes before the isPlayGame test, so a shop visit is carried on even while play is halted.
    if (Shopping()) return;
    // The pilot gets game time, which matches the deltaTime passed with it; the limits above run
    // on real time.
    const double now = eng::Time::time;
    if (!GameLevelManager::isPlayGame) return;
    sight_.Look();
    const HeroView& hero = sight_.Hero();
    if (!hero.present) return;
    Stocks stocks{};
    for (CharacterHero h :
         {CharacterHero::HeroRed, CharacterHero::HeroBlue, CharacterHero::HeroGreen})
        stocks[static_cast<int>(h)] = level->GetBullet(h);
    const PilotChoice choice = pilot_.Decide(sight_, stocks, eng::Time::deltaTime, now);
    if (choice.restock != CharacterHero::Null) {
        // Into the shop for what the coins buy, as the status bar shows them.
        const DisplayShopGame* shop = Shop();
        const int coins = GameManager::instance ? GameManager::instance->gameData.coin : 0;
        const int price = shop ? BulletPrice(*shop, choice.restock) : 0;
        // The tap stands last in the condition, so the shop is touched only when at least one
        // bullet can be paid for.
        if (shop && price > 0 && coins >= price &&
            finger_.Tap(Finger::FindButton("EventButtonShop"))) {
            shopFor_ = choice.restock;
            // With 50 coins and a price of 20 this allows 50 / 20 = 2 bullets, or fewer if
            // kRestockBullets is lower. The price is known to be above 0 here, which the division
            // needs.
            shopBuys_ = std::min(kRestockBullets, coins / price);
            shopSince_ = Now();
            // The pilot's other wishes for this frame are dropped; the next frames belong to
            // Shopping.
            return;
        }
    }
    if (choice.hero != CharacterHero::Null)
        finger_.Tap(Finger::FindButton(HeroButton(choice.hero)));
    if (choice.jump) finger_.Tap(Finger::FindButton("EventButtonJump"));
    if (choice.attack) finger_.Tap(Finger::FindButton("EventButtonAttack"));
}

// shopBuys_ holds the state of the visit: above 0 it is the number of bullets still to buy, 0
// means close the shop, and -1 means the close button has been tapped. True tells PlayLevel that
// the visit takes up the frame.
bool AutoPlayer::Shopping() {
    if (shopFor_ == CharacterHero::Null) return false;
    DisplayShopGame* shop = Shop();
    const bool open = shop && DisplayPanel::IsShown(shop->Group());
    if (!open) {
        // Not open yet (the touch is on its way), or closed again: the visit is over.
        if (shopBuys_ >= 0 && Now() - shopSince_ < 1) return true;
        shopFor_ = CharacterHero::Null;
        return false;
    }
    // Past the limit the remaining purchases are given up and only the close button is tried from
    // then on.
    if (Now() - shopSince_ > kShopTimeLimit) shopBuys_ = 0;
    if (shopBuys_ > 0) {
        // The count falls only for a tap that went through; otherwise the same purchase is tried
        // again in the next frame.
        if (finger_.Tap(Finger::FindButton(BuyButton(shopFor_), shop->GetObject()))) --shopBuys_;
    } else if (finger_.Tap(Finger::FindButton("EventButtonExitPause", shop->GetObject()))) {
        shopBuys_ = -1;  // closing: the visit ends once the shop is gone
    }
    return true;
}

// Records the attempt, then ends the run or prepares the next one. The run ends if it did not
// begin in the menu, if one particular level was wanted, after the last level, or when the tries
// for a level are used up.
void AutoPlayer::Leave(LevelResult::Outcome outcome) {
    if (GameLevelManager* level = OpenLevel()) current_.lives = level->lifeCurrent;
    current_.outcome = outcome;
    // Stars noted at a finish are void if a game over followed it.
    if (outcome != LevelResult::Outcome::Finished) current_.stars = 0;
    results_.push_back(current_);
    attempt_ = false;
    waitingSince_ = Now();
    if (!fromMenu_ || levelWanted_ > 0) {
        Finish();
        return;
    }
    DisplayNotificationManager* notes = Notifications();
    const LevelManager* catalogue = LevelManager::instance.Get();
    eng::Button* next = nullptr;
    if (outcome == LevelResult::Outcome::Finished) {
        // The comparison takes indexLevelLoadScene as counting from 1: with ten levels, 9 still
        // has a successor and 10 has none. A missing catalogue also ends the run.
        const bool last = !catalogue || catalogue->indexLevelLoadScene >=
                                            static_cast<int>(catalogue->allLevelGame.size());
        if (last || !notes || !notes->displayGameFinish) {
            Finish();
            return;
        }
        next = Finger::FindButton("EventButtonNextLevel", notes->displayGameFinish->GetObject());
        ++levelIndex_;
        tries_ = 0;
    } else {
        if (tries_ >= kTries || !notes || !notes->displayGameOver) {
            Finish();
            return;
        }
        next = Finger::FindButton("EventButtonResetLevel", notes->displayGameOver->GetObject());
    }
    if (!next) {
        Fail("the result screen of \"" + current_.level + "\" has no button to press on");
        return;
    }
    // Only stored here: PlayLevel taps it in the following frames, until a tap goes through or the
    // time for it runs out.
    pendingPress_ = next;
    stage_ = Stage::Leaving;
}

// True means that a full-screen advert takes up this frame, and BeforeFrame then leaves both level
// and menu alone.
bool AutoPlayer::AdvertInTheWay() {
    eng::AdsSystem* ads = eng::AdsSystem::Current();
    if (!ads) return false;
    const eng::AdsScreen screen = ads->Simulator().Screen();
    if (!screen.fullScreen) return false;
    // Sit it out like a person, then close it (a video only once it has paid its reward).
    if (screen.elapsed >= screen.length || screen.rewardEarned)
        finger_.Tap(ads->Presenter().CloseButton());
    // Keeps the wait at no more than one second, so a long advert does not use up the menu and
    // loading limits: a wait begun 40 s ago becomes 1 s, while one begun 0.5 s ago stays as it is.
    waitingSince_ = std::max(waitingSince_, Now() - 1);
    return true;
}
