#include "game/core/LevelManager.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/base/Runtime.h"
#include "engine/base/Time.h"
#include "engine/data/Fields.h"
#include "game/core/GameManager.h"
#include "game/core/LoadingScenes.h"

namespace {
const char* const kMenuScene = "Menu Game";
}  // namespace

void LevelProperty::Describe(eng::StructTable<LevelProperty>& t) {
    t.Field("nameScenesLoad", &LevelProperty::nameScenesLoad)
        .Field("messegasLoadScens", &LevelProperty::messegasLoadScens);
}

void LevelManager::Describe(eng::TypeTable<LevelManager>& t) {
    Singleton<LevelManager>::Describe(t);
    t.Field("allLevelGame", &LevelManager::allLevelGame)
        .Field("indexLevelLoadScene", &LevelManager::indexLevelLoadScene)
        .Op("UnlockNextLevel", &LevelManager::UnlockNextLevel)
        .Op("LoadingLevelCurrentPlayGame", &LevelManager::LoadingLevelCurrentPlayGame)
        .Op("LoadingNextLevelPlayGame", &LevelManager::LoadingNextLevelPlayGame)
        .Op("UnlockNewLevel", &LevelManager::UnlockNewLevel);
}

void LevelManager::Awake() {
    Singleton<LevelManager>::Awake();
    if (Removed()) return;  // a duplicate of the run-wide catalogue
    UpdateDataInLevelProperty();
}

void LevelManager::UpdateDataInLevelProperty() {
    GameManager* game = GameManager::instance.Get();
    if (!game) eng::Log::Info("LevelManager: no GameManager; every level stays locked");
    size_t n = game ? game->gameData.data.size() : 0;

    if (allLevelGame.empty()) {
        // A configuration error of the scene data: nothing can be played.
        eng::Log::Info("thiet lap lai he thong level in  LevelManager");
        eng::Time::timeScale = 0;
        return;
    }
    if (n > allLevelGame.size()) {
        // Levels the catalogue no longer has are the only progress that cannot be kept.
        eng::Log::Warning("the saved progress has " + std::to_string(n) +
                          " levels and the catalogue " + std::to_string(allLevelGame.size()) +
                          "; the results of the levels past the catalogue are dropped");
        game->KeepLevels(static_cast<int>(allLevelGame.size()));
        n = game->gameData.data.size();
    }
    for (size_t i = 0; i < n && i < allLevelGame.size(); ++i) {
        LevelProperty& level = allLevelGame[i];
        level.isLock(false);
        level.star(game->gameData.data[i].star);
        level.point(game->gameData.data[i].point);
    }

    isPlayEditMap = false;
    eng::Scene* active = eng::Runtime::Get().ActiveScene();
    const std::string scene = active ? active->Name() : std::string();
    if (scene == kMenuScene) return;

    eng::Log::Warning("You are running edit map " + scene);
    isPlayEditMap = true;
    for (size_t i = 0; i < allLevelGame.size(); ++i)
        if (allLevelGame[i].nameScenesLoad == scene) {
            indexLevelLoadScene = static_cast<int>(i) + 1;
            return;
        }
    // A starting value from the scene data names the level instead.
    if (indexLevelLoadScene == 0) eng::Log::Info("Add Scene In Scene In Build");
}

LevelProperty* LevelManager::Entry(int number, const char* operation) {
    if (number >= 1 && static_cast<size_t>(number) <= allLevelGame.size())
        return &allLevelGame[number - 1];
    eng::Log::Info(std::string("LevelManager.") + operation + ": no level " +
                   std::to_string(number) + " in the catalogue");
    return nullptr;
}

int LevelManager::IndexLevelInAllLevel(const LevelProperty& level) const {
    for (size_t i = 0; i < allLevelGame.size(); ++i)
        if (&allLevelGame[i] == &level) return static_cast<int>(i) + 1;
    return 0;
}

void LevelManager::UnlockNextLevel() {
    const int k = indexLevelLoadScene;  // the current level's number: entry k is the next
    if (isPlayEditMap || k < 0 || static_cast<size_t>(k) >= allLevelGame.size()) return;
    LevelProperty& next = allLevelGame[k];
    if (!next.isLock()) return;
    next.ResetLevel();
    if (GameManager* game = GameManager::instance.Get()) game->AddLevelInGameData(k);
}

void LevelManager::UpdateAchievementCurrentLevel(int point, int star) {
    if (isPlayEditMap) return;
    LevelProperty* level = Entry(indexLevelLoadScene, "UpdateAchievementCurrentLevel");
    if (!level || level->isLock() || point < level->point()) return;
    level->point(point);
    level->star(star);
    if (GameManager* game = GameManager::instance.Get()) {
        game->UpdatePointInGameData(indexLevelLoadScene, point);
        game->UpdateStarInGameData(indexLevelLoadScene, star);
    }
}

void LevelManager::UpdateAchievementLevel(int indexLevel, int point, int star) {
    if (isPlayEditMap) return;
    LevelProperty* level = Entry(indexLevel, "UpdateAchievementLevel");
    if (!level || level->isLock()) return;
    level->point(point);
    level->star(star);
    if (GameManager* game = GameManager::instance.Get()) {
        game->UpdatePointInGameData(indexLevel, point);
        game->UpdateStarInGameData(indexLevel, star);
    }
}

void LevelManager::UnlockNewLevel(int indexUnlock) {
    if (isPlayEditMap) return;
    LevelProperty* level = Entry(indexUnlock, "UnlockNewLevel");
    if (!level || !level->isLock()) return;  // an unlocked level keeps its best result
    GameManager* game = GameManager::instance.Get();
    // The save holds one entry per unlocked level in catalogue order: only the next level can
    // join it without leaving a gap.
    if (!game || game->gameData.data.size() != static_cast<size_t>(indexUnlock - 1)) {
        eng::Log::Info("LevelManager.UnlockNewLevel: level " + std::to_string(indexUnlock) +
                       " is not the next level to unlock");
        return;
    }
    level->ResetLevel();
    game->AddLevelInGameData(indexUnlock - 1);
}

bool LevelManager::Load(const LevelProperty& level) {
    if (LoadingScenes* loading = LoadingScenes::instance.Get())
        return loading->ShowLoading(level.nameScenesLoad, level.messegasLoadScens);
    // Without a loading screen the level still loads, only without the screen.
    eng::Log::Info("LevelManager: no loading screen; loading \"" + level.nameScenesLoad +
                   "\" directly");
    eng::Runtime::Get().LoadSceneAsync(level.nameScenesLoad);
    return true;
}

void LevelManager::LoadingLevelPlayGame(const LevelProperty& level) {
    // The lock state is not looked at: the level boards offer unlocked levels only. The
    // current level changes only with a load that started.
    const int index = IndexLevelInAllLevel(level);
    if (Load(level)) indexLevelLoadScene = index;
}

void LevelManager::LoadingLevelCurrentPlayGame() {
    if (LevelProperty* level = Entry(indexLevelLoadScene, "LoadingLevelCurrentPlayGame"))
        Load(*level);
}

void LevelManager::LoadingNextLevelPlayGame() {
    LevelProperty* next = Entry(indexLevelLoadScene + 1, "LoadingNextLevelPlayGame");
    if (!next) return;
    // A refused load (another one still running) leaves the current level as it was.
    if (Load(*next)) ++indexLevelLoadScene;
}
