#pragma once
// The run-wide owner of the player's progress: coins, bullet stocks and level results. Loads
// the save at creation (or starts new progress) and writes it whenever progress changes in a
// way a player would miss: a level unlocked or ended, a purchase, a paid reward, the app going
// to the background, and the app quitting. Reached as GameManager::instance.
#include <optional>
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
    /// Going to the background saves: a phone may end the app there without a quit.
    void OnApplicationPause(bool paused) override;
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
    /// progress stays in memory and the game plays on. Also false, without writing, in a run
    /// whose start could not read the stored progress (it is kept as it was, see LoadData).
    bool SaveData();
    /// SaveData unless storage already holds exactly this progress (from this run's load or
    /// last save). Called at a level's end, after a purchase or a paid reward and when the app
    /// goes to the background.
    bool SaveProgress();
    /// Keeps only the first `count` level entries (a save with more levels than the catalogue
    /// loses only the levels the catalogue no longer has). No save.
    void KeepLevels(int count);
    /// True when this run does not save because the stored progress could not be read.
    bool SavingOff() const { return savingOff; }

    const std::string& FileDatapath() const { return fileDatapath; }

    /// The progress a start-up would load, for display: reads the save of the configured data
    /// folder exactly as the creation step does, but deletes, moves, renames and writes
    /// nothing. The arguments are the new progress shown when no save is trusted. What a
    /// start would say about the files (a save it would move aside, storage it cannot read)
    /// goes to the log, as the start would say it.
    static GameData LoadForDisplay(int numberCoinNewData = 100, int numberBulletNewData = 5);

private:
    int* Stock(CharacterHero character);
    const int* Stock(CharacterHero character) const;

    int numberCoinNewData = 100;
    int numberBulletNewData = 5;
    std::string fileDatapath;
    /// What storage holds as far as this run knows (loaded or last saved); empty: unknown.
    std::optional<GameData> stored;
    bool savingOff = false;
};
