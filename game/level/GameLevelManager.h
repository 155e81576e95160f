#pragma once
// The rules of one level while it is played: its points, the player's lives, whether play is
// on, and how the level starts, loses a life, ends in game over or ends in a finish rated with
// one to three stars. Everything that happens in a level reports here; coins and bullet stocks
// are forwarded to the saved progress, and every change is pushed to the status bar.
//
// Reached as GameLevelManager::instance (the newest manager wins, one per level scene).
#include "engine/base/Behaviour.h"
#include "engine/base/Ref.h"
#include "engine/base/Routine.h"
#include "engine/data/TypeRegistry.h"
#include "game/core/EnumManager.h"
#include "game/core/ReadOnly.h"

namespace eng {
class AudioClip;
}

class GameLevelManager : public eng::Behaviour {
public:
    static constexpr int kLifeMax = 3;            ///< lives at the start and at most
    static constexpr float kTimeWaitPlay = 1.5f;  ///< from the level's start to play
    static constexpr float kTimeWaitFinish = 2;   ///< from the finish to the end of play

    static void Describe(eng::TypeTable<GameLevelManager>& t);

    /// Play is on: the player hub drives the hero only while it is true; deaths, the hero
    /// reaching the finish and the energy pickup are ignored while it is false.
    inline static bool isPlayGame = false;
    /// The level's manager: set at creation, the newest wins.
    inline static eng::Ref<GameLevelManager> instance;

    /// Records this object as the instance.
    void Awake() override;
    /// The level start: screens hidden, player hub reset, points 0 and 3 lives shown, a random
    /// hero put on the start point, music on; play begins 1.5 seconds later.
    void Start() override;

    /// Lives left: 3 at the start, never above 3, never below 0.
    ReadOnly<int, GameLevelManager> lifeCurrent{kLifeMax};
    /// The level's points (never below 0).
    int PointGame() const { return pointGame; }

    // --- what happens in a level -------------------------------------------------------------
    /// lives := min(lives + life, 3).
    void PlussLife(int life);
    void PlussCoin(int coin);
    /// No lower bound: the shop checks the price first.
    void LossCoin(int coin);
    void PlussPoint(int plussPoint);
    /// points := max(points - lossPoint, 0).
    void LossPoint(int lossPoint);
    /// The hero's saved stock; 0 for no hero.
    int GetBullet(CharacterHero character) const;
    /// Stock - number, not below 0; logs "Not Character Hero" for a value that is no hero.
    void LostBullet(int number, CharacterHero character);
    void PlussBullet(int number, CharacterHero character);

    /// Costs a life; ignored outside play (start wait, a death being played out) and once the
    /// level has ended (also in the 2 seconds of play after the finish).
    void PlayerDie();
    /// Play and control on again once the player hub has revived the hero; nothing once the
    /// level has ended.
    void PlayerRevival();
    /// Ends the level as lost (last life, or a boss reaching the finish point). Only the
    /// first end of a level counts: after a finish or a game over it does nothing.
    void GameOver();
    /// Ends the level as won: rated, recorded, result screen, next level unlocked (which
    /// writes the save), advert, finish sound. Play stays on for 2 more seconds. Only the
    /// first end of a level counts.
    void GameFinish();
    /// The level has ended, won or lost: the result stands.
    bool IsLevelOver() const { return isLevelOver; }
    /// The level end's full-screen advert: an interstitial, shown once the result screen has
    /// been seen.
    void RandomAdmob();

    /// 1 below numberPointOneStar, 2 below numberPointTwoStar, otherwise 3.
    int RatingStar(int point) const;

    eng::Routine WaitPlayGame(float time);
    eng::Routine WaitLastGameFinish(float timeWait);

private:
    bool isLevelOver = false;
    int pointGame = 0;
    int numberPointOneStar = 0;
    int numberPointTwoStar = 0;
    const eng::AudioClip* acSoundGameLevel = nullptr;
    float volumeSoundGameLevel = 1;
    const eng::AudioClip* acSoundGameFinish = nullptr;
    float volumeSoundGameFinish = 1;
    const eng::AudioClip* acSoundGameOver = nullptr;
    float volumeSoundGameOver = 1;
};
