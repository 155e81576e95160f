/*
 * Runs a level on two flags: isPlayGame opens and closes play, and isLevelOver latches the first
 * end, after which deaths, revivals and further ends are ignored. Start resets the counters, fills
 * the status bar and places a hero, then a timed routine opens play. A death closes play until
 * PlayerRevival reopens it, or leads into GameOver when the last life goes. GameFinish rates the
 * points and lets play run on for a moment. Coins and bullets are kept by GameManager and read
 * back for display, while points and lives are held here.
 */
#include "game/level/GameLevelManager.h"

#include <algorithm>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/base/Log.h"
#include "engine/base/Object.h"
#include "engine/base/Random.h"
#include "engine/data/Fields.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/level/CheckPointManager.h"
#include "game/player/PlayerControlManager.h"
#include "game/player/PlayerManager.h"
#include "game/services/SoundManager.h"
#include "game/ui/level/DisplayAttributePlayer.h"
#include "game/ui/level/DisplayButtonScreenMain.h"
#include "game/ui/level/DisplayGameFinish.h"
#include "game/ui/level/DisplayGameLevelManager.h"
#include "game/ui/level/DisplayGameOver.h"
#include "game/ui/level/DisplayNotificationManager.h"
#include "game/ui/level/DisplayPlayGame.h"

namespace {

void SaveLevelEnd() {
    // The run's coins, bullets and result reach storage now, unlock or not.
    if (GameManager* game = GameManager::instance.Get()) game->SaveProgress();
}

// The level's screens, each empty when the scene has no such display.
DisplayGameLevelManager* Hub() {
    return DisplayGameLevelManager::instance.Get();
}

// Looked up anew through the hub on each use, so no display pointer is kept from one scene to the
// next. A missing hub gives null just as a missing display does, and callers test for both at
// once.
DisplayAttributePlayer* StatusBar() {
    DisplayGameLevelManager* hub = Hub();
    return hub ? hub->displayAttributePlayer.Get() : nullptr;
}

DisplayNotificationManager* ResultScreens() {
    DisplayGameLevelManager* hub = Hub();
    return hub ? hub->displayNotificationManager.Get() : nullptr;
}

// Control is a switch apart from isPlayGame: after a finish the player loses control while play is
// still on.
void SetPlayControl(bool on) {
    if (PlayerControlManager* control = PlayerControlManager::instance.Get())
        control->isPlayControl = on;
}

}  // namespace

// Points, lives and the two flags are left out of the table because Start sets them afresh for
// each level.
void GameLevelManager::Describe(eng::TypeTable<GameLevelManager>& t) {
    t.Field("numberPointOneStar", &GameLevelManager::numberPointOneStar)
        .Field("numberPointTwoStar", &GameLevelManager::numberPointTwoStar)
        .Field("acSoundGameLevel", &GameLevelManager::acSoundGameLevel)
        .Field("volumeSoundGameLevel", &GameLevelManager::volumeSoundGameLevel)
        .Field("acSoundGameFinish", &GameLevelManager::acSoundGameFinish)
        .Field("volumeSoundGameFinish", &GameLevelManager::volumeSoundGameFinish)
        .Field("acSoundGameOver", &GameLevelManager::acSoundGameOver)
        .Field("volumeSoundGameOver", &GameLevelManager::volumeSoundGameOver)
        .Op("PlussLife", &GameLevelManager::PlussLife)
        .Op("PlussCoin", &GameLevelManager::PlussCoin)
        .Op("LossCoin", &GameLevelManager::LossCoin)
        .Op("PlussPoint", &GameLevelManager::PlussPoint)
        .Op("LossPoint", &GameLevelManager::LossPoint)
        .Op("PlayerDie", &GameLevelManager::PlayerDie)
        .Op("PlayerRevival", &GameLevelManager::PlayerRevival)
        .Op("GameOver", &GameLevelManager::GameOver)
        .Op("GameFinish", &GameLevelManager::GameFinish)
        .Op("RandomAdmob", &GameLevelManager::RandomAdmob);
}

void GameLevelManager::Awake() {
    instance = this;
}

void GameLevelManager::Start() {
    // The flag is static and would keep its value from the level before, so without this line play
    // could seem open during the start wait.
    isPlayGame = false;
    isLevelOver = false;

    if (DisplayGameLevelManager* hub = Hub()) {
        hub->OffAllDisplay();
        if (DisplayPlayGame* entry = hub->displayPlayGame.Get())
            entry->EffectDisplayLoadScenesPlay();
    }

    PlayerManager* player = PlayerManager::instance.Get();
    if (player) {
        // The hub is left without a hero for the reset; the hero drawn below is put in once the
        // counters have their starting values.
        player->ChangeHero(CharacterHero::Null);
        player->ResetPlayer();
    }

    // The level's own properties; coins and stocks come from the saved progress.
    pointGame = 0;
    lifeCurrent = kLifeMax;
    if (DisplayAttributePlayer* bar = StatusBar()) {
        GameManager* game = GameManager::instance.Get();
        bar->ShowCoin(game ? game->gameData.coin : 0);
        for (CharacterHero hero : kHeroes) bar->ShowBullet(GetBullet(hero), hero);
        bar->ShowPoint(pointGame);
        bar->ShowHealth(lifeCurrent);
    }
    // The draw is used as an index, so it relies on the integer Range leaving out its upper bound:
    // with three heroes it must give 0, 1 or 2.
    const CharacterHero first = kHeroes[eng::Random::Range(0, static_cast<int>(kHeroes.size()))];
    if (player) {
        player->ChangeHero(first);
        // Read only after ChangeHero, so that the object moved to the start point is the new
        // hero's. The checkpoints take their positions in Awake, so localStart is already filled
        // when Start gets here.
        if (eng::Object* hero = player->tfHeroPlay.Get()) {
            eng::Vec2 start;
            if (CheckPointManager* checkpoints = CheckPointManager::instance.Get())
                start = checkpoints->localStart;
            hero->SetPosition(eng::Vec3(start, 0));
        }
    }

    // Start does not wait for the routine: it goes on at once, and the music already plays during
    // the 1.5 seconds.
    StartRoutine(WaitPlayGame(kTimeWaitPlay));

    if (SoundManager* sound = SoundManager::instance.Get())
        sound->PlaySoundBG(acSoundGameLevel, volumeSoundGameLevel);
}

eng::Routine GameLevelManager::WaitPlayGame(float time) {
    co_await eng::WaitSeconds{time};
    isPlayGame = true;
    if (DisplayAttributePlayer* bar = StatusBar()) bar->OnDisplayAttributePlayer();
    if (DisplayGameLevelManager* hub = Hub())
        if (DisplayButtonScreenMain* controls = hub->displayButtonScreenMain.Get())
            controls->OnDisplayButtonScreenMain();
}

void GameLevelManager::PlayerDie() {
    // The end is final: a hit in the seconds after the finish costs nothing.
    if (lifeCurrent <= 0 || !isPlayGame || isLevelOver) return;
    // Closed before the other steps, so further hits during the death stop at the guard above: one
    // death costs one life, however many hits land.
    isPlayGame = false;
    lifeCurrent = lifeCurrent - 1;
    SetPlayControl(false);
    // The hub reads the lowered count to decide on a revival.
    if (PlayerManager* player = PlayerManager::instance.Get()) player->PlayerDied();
    // Going from 1 life to 0 ends the level here. With lives left, play stays closed until the hub
    // calls PlayerRevival.
    if (lifeCurrent <= 0) {
        lifeCurrent = 0;
        GameOver();
    }
    if (DisplayAttributePlayer* bar = StatusBar()) bar->ShowHealth(lifeCurrent);
}

void GameLevelManager::PlayerRevival() {
    // A revival that was pending when the level ended does not turn play back on.
    if (isLevelOver) return;
    // Turns back on both switches that PlayerDie turned off; the life itself stays lost.
    isPlayGame = true;
    SetPlayControl(true);
}

void GameLevelManager::GameOver() {
    // Once per level, and never after a finish: one result screen, one advert, one sound.
    if (isLevelOver) return;
    // Set before the steps below, so that a second call reaching this method, even from one of
    // them, returns at the guard.
    isLevelOver = true;
    isPlayGame = false;
    SetPlayControl(false);
    if (DisplayNotificationManager* screens = ResultScreens())
        if (DisplayGameOver* over = screens->displayGameOver.Get())
            over->ShowDisplayGameOver(pointGame);
    RandomAdmob();
    if (SoundManager* sound = SoundManager::instance.Get())
        sound->PlaySfxGameNotification(acSoundGameOver, volumeSoundGameOver);
    // A loss unlocks nothing, so unlike in GameFinish no earlier step here has written the save.
    SaveLevelEnd();
}

// The limits are lower bounds of the next rating: with 100 and 200, 99 points give 1 star, 100
// give 2 and 200 give 3. The first limit must be below the second, or a rating of 2 can never come
// out.
int GameLevelManager::RatingStar(int point) const {
    if (point < numberPointOneStar) return 1;
    if (point < numberPointTwoStar) return 2;
    return 3;
}

void GameLevelManager::GameFinish() {
    if (isLevelOver) return;
    isLevelOver = true;
    // Rated once and kept, so the record, the log and the result screen all get the same number of
    // stars.
    const int star = RatingStar(pointGame);
    LevelManager* levels = LevelManager::instance.Get();
    // Recorded before the unlock below, whose save then carries it.
    if (levels) levels->UpdateAchievementCurrentLevel(pointGame, star);
    eng::Log::Info(std::to_string(star) + "____" + std::to_string(pointGame));
    if (DisplayNotificationManager* screens = ResultScreens())
        if (DisplayGameFinish* finish = screens->displayGameFinish.Get())
            finish->ShowDisplayFinish(star, pointGame);
    SetPlayControl(false);
    // Play stays on meanwhile (the hero runs out), but the result stands: nothing costs a
    // life any more.
    StartRoutine(WaitLastGameFinish(kTimeWaitFinish));
    if (levels) levels->UnlockNextLevel();
    RandomAdmob();
    if (SoundManager* sound = SoundManager::instance.Get())
        sound->PlaySfxGameNotification(acSoundGameFinish, volumeSoundGameFinish);
    SaveLevelEnd();
}

// PlayerRevival refuses once the level is over, so a late revival cannot open play again after
// this.
eng::Routine GameLevelManager::WaitLastGameFinish(float timeWait) {
    co_await eng::WaitSeconds{timeWait};
    isPlayGame = false;
}

// No chance is involved: each call passes the request on, and without the result screens there is
// no advert.
void GameLevelManager::RandomAdmob() {
    // An interstitial: a rewarded video here would promise a reward that nothing pays. The
    // result screens hold it until their result has been seen.
    if (DisplayNotificationManager* notes = ResultScreens()) notes->AdvertAfterResult();
}

void GameLevelManager::PlussLife(int life) {
    // Lives above the maximum are lost, not saved up: 2 lives plus 2 give 3.
    lifeCurrent = std::min(lifeCurrent + life, kLifeMax);
    if (DisplayAttributePlayer* bar = StatusBar()) bar->ShowHealth(lifeCurrent);
}

void GameLevelManager::PlussCoin(int coin) {
    GameManager* game = GameManager::instance.Get();
    if (!game) return;
    game->PlussCoin(coin);
    // The status bar gets the total read back from GameManager, not a sum kept here, so display
    // and saved progress cannot drift apart.
    if (DisplayAttributePlayer* bar = StatusBar()) bar->ShowCoin(game->gameData.coin);
}

void GameLevelManager::LossCoin(int coin) {
    GameManager* game = GameManager::instance.Get();
    if (!game) return;
    game->LossCoin(coin);
    if (DisplayAttributePlayer* bar = StatusBar()) bar->ShowCoin(game->gameData.coin);
}

// Points belong to this run alone and need no GameManager; they leave the class at the level's
// end, for the rating, the record and the result screens.
void GameLevelManager::PlussPoint(int plussPoint) {
    pointGame += plussPoint;
    if (DisplayAttributePlayer* bar = StatusBar()) bar->ShowPoint(pointGame);
}

void GameLevelManager::LossPoint(int lossPoint) {
    // Taking 50 from 30 points leaves 0, not -20.
    pointGame = std::max(pointGame - lossPoint, 0);
    if (DisplayAttributePlayer* bar = StatusBar()) bar->ShowPoint(pointGame);
}

int GameLevelManager::GetBullet(CharacterHero character) const {
    GameManager* game = GameManager::instance.Get();
    return game ? game->GetBullet(character) : 0;
}

void GameLevelManager::LostBullet(int number, CharacterHero character) {
    if (!IsHero(character)) {
        eng::Log::Info("Not Character Hero");
        return;
    }
    // The lower bound of the stock is applied in GameManager, so the bar is given the stock read
    // back afterwards instead of a difference worked out here.
    if (GameManager* game = GameManager::instance.Get()) game->LostBullet(number, character);
    if (DisplayAttributePlayer* bar = StatusBar()) bar->ShowBullet(GetBullet(character), character);
}

void GameLevelManager::PlussBullet(int number, CharacterHero character) {
    GameManager* game = GameManager::instance.Get();
    if (game) game->PlussBullet(number, character);  // logs "Not Character Hero" itself
    // The check comes after the forwarded call, unlike in LostBullet, because GameManager does the
    // logging here; it only keeps a value that is no hero from the status bar.
    if (!IsHero(character)) return;
    if (DisplayAttributePlayer* bar = StatusBar()) bar->ShowBullet(GetBullet(character), character);
}
