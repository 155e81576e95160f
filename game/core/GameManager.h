#pragma once
// The run-wide owner of the player's progress: coins, bullet stocks and level results. Loads
// the save at creation (or starts new progress) and writes it when a level is unlocked and
// when the app quits. Reached as GameManager::instance.
#include <string>

#include "engine/data/TypeRegistry.h"
#include "game/core/EnumManager.h"
#include "game/core/GameData.h"
#include "game/core/Singleton.h"

class GameManager : public Singleton<GameManager> {
public:
    static void Describe(eng::TypeTable<GameManager>& t);

    /// The creation step: the base step, then the save's progress or new progress. No progress
    /// is written here; the load deletes a save file that nothing vouches for and finishes a
    /// save that was interrupted before its rename.
    void Awake() override;
    void OnApplicationQuit() override;

    /// The current progress. Others read it and change it through the operations below (the
    /// level state also changes coin directly); only GameManager replaces it.
    GameData gameData;

    int GetCoin() const;
    void PlussCoin(int _coin);
    /// No lower bound: callers check the price first.
    void LossCoin(int _coin);
    /// 0 for Null or any value that is no hero.
    int GetBullet(CharacterHero character) const;
    /// Never below 0; nothing happens for a value that is no hero.
    void LostBullet(int number, CharacterHero character);
    /// No upper bound; logs "Not Character Hero" for a value that is no hero.
    void PlussBullet(int number, CharacterHero character);
    /// Unlocks the next level and saves, only when levelUnlock equals the number of entries.
    void AddLevelInGameData(int levelUnlock);
    /// level is 1-based and must name an existing entry. No save.
    void UpdatePointInGameData(int level, int point);
    void UpdateStarInGameData(int level, int star);
    /// Whether a save file exists.
    bool CheckGameContainData() const;
    /// New progress in place of the current one; deletes the save file, keeps the preference.
    void ResetData();
    /// True when the save was trusted and read into gameData.
    bool LoadData();
    /// Writes the progress crash-safely. On failure it logs why and returns false; the
    /// progress stays in memory and the game plays on.
    bool SaveData();

    const std::string& FileDatapath() const { return fileDatapath; }

    /// The progress a start-up would load, for display: reads the save of the configured data
    /// folder exactly as the creation step does, but deletes, renames and writes nothing.
    /// The arguments are the new progress shown when no save is trusted.
    static GameData LoadForDisplay(int numberCoinNewData = 100, int numberBulletNewData = 5);

private:
    int* Stock(CharacterHero character);
    const int* Stock(CharacterHero character) const;

    int numberCoinNewData = 100;
    int numberBulletNewData = 5;
    std::string fileDatapath;
};
