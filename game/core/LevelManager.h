#pragma once
// The run-wide level catalogue: every level's scene and loading message from the scene data,
// with its lock state and best result brought in line with the saved progress at creation (a
// level is unlocked exactly when the save has an entry for it). It remembers the level being
// played, records results, unlocks the next level and loads levels through the loading screen.
// A run started directly in a level scene (editing a map) records nothing. Reached as
// LevelManager::instance; it must be created after GameManager.
#include <vector>

#include "engine/data/TypeRegistry.h"
#include "game/core/LevelProperty.h"
#include "game/core/Singleton.h"

class LevelManager : public Singleton<LevelManager> {
public:
    /// One catalogue entry, also reachable as LevelManager::LevelProperty.
    using LevelProperty = ::LevelProperty;

    static void Describe(eng::TypeTable<LevelManager>& t);

    /// The base step, then the reconciliation with the saved progress.
    void Awake() override;

    /// Unlocks the level after the one being played, in the catalogue and in the save (which
    /// is then written).
    void UnlockNextLevel();
    /// Records the result of the level being played when point is at least its best; an
    /// equal score replaces the stars too. The save file is not written here.
    void UpdateAchievementCurrentLevel(int point, int star);
    /// Records a result for level indexLevel (from 1), whatever the best was.
    void UpdateAchievementLevel(int indexLevel, int point, int star);
    /// Makes that very catalogue entry (found by identity) the current level and loads it;
    /// the current level stays when the loading screen refuses the load.
    void LoadingLevelPlayGame(const LevelProperty& level);
    /// Loads the current level again.
    void LoadingLevelCurrentPlayGame();
    /// Loads the level after the current one and makes it current once the load started.
    void LoadingNextLevelPlayGame();
    /// Unlocks level indexUnlock (from 1) with an empty result when it is the next level to
    /// unlock; an unlocked level keeps its result.
    void UnlockNewLevel(int indexUnlock);

    bool IsPlayEditMap() const { return isPlayEditMap; }

    /// The catalogue; entry i is level i + 1.
    std::vector<LevelProperty> allLevelGame;
    /// Number (from 1) of the level being played or last loaded; 0 before any.
    int indexLevelLoadScene = 0;

private:
    void UpdateDataInLevelProperty();
    /// Position of that very entry plus 1; 0 when it is not one of the catalogue's.
    int IndexLevelInAllLevel(const LevelProperty& level) const;
    /// The entry of level number (from 1), or nullptr with a log line.
    LevelProperty* Entry(int number, const char* operation);
    /// True when the level's load started.
    bool Load(const LevelProperty& level);

    bool isPlayEditMap = false;
};
