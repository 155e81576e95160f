#include "game/core/GameManager.h"

#include <cstdint>
#include <exception>
#include <utility>

#include "engine/base/Log.h"
#include "engine/data/Fields.h"
#include "engine/platform/Platform.h"
#include "game/core/SaveFile.h"

namespace {
/// Sums wrap around at 32 bits, as the game's integer arithmetic always has, instead of
/// overflowing into undefined behaviour.
int WrapAdd(int a, int64_t b) {
    return static_cast<int>(static_cast<int64_t>(a) + b);
}
}  // namespace

void GameManager::Describe(eng::TypeTable<GameManager>& t) {
    Singleton<GameManager>::Describe(t);
    t.Field("numberCoinNewData", &GameManager::numberCoinNewData)
        .Field("numberBulletNewData", &GameManager::numberBulletNewData)
        .Op("PlussCoin", &GameManager::PlussCoin)
        .Op("LossCoin", &GameManager::LossCoin)
        .Op("AddLevelInGameData", &GameManager::AddLevelInGameData)
        .Op("ResetData", &GameManager::ResetData);
}

void GameManager::Awake() {
    Singleton<GameManager>::Awake();
    if (Removed()) return;  // a duplicate of the run-wide manager; the kept one owns the save
    gameData = GameData();
    fileDatapath = SaveFile::PathFor(eng::Platform::PersistentDataPath());
    if (LoadData()) return;
    gameData = NewProgress(numberCoinNewData, numberBulletNewData);
}

void GameManager::OnApplicationQuit() {
    // Only the recorded manager's progress is the one the game played with.
    if (instance == this) SaveData();
}

int GameManager::GetCoin() const {
    return gameData.coin;
}

void GameManager::PlussCoin(int _coin) {
    gameData.coin = WrapAdd(gameData.coin, _coin);
}

void GameManager::LossCoin(int _coin) {
    gameData.coin = WrapAdd(gameData.coin, -static_cast<int64_t>(_coin));
}

int* GameManager::Stock(CharacterHero character) {
    return const_cast<int*>(std::as_const(*this).Stock(character));
}

const int* GameManager::Stock(CharacterHero character) const {
    switch (character) {
        case CharacterHero::HeroRed:
            return &gameData.bulletHeroRed;
        case CharacterHero::HeroBlue:
            return &gameData.bulletHeroBlue;
        case CharacterHero::HeroGreen:
            return &gameData.bulletHeroGreen;
        default:
            return nullptr;
    }
}

int GameManager::GetBullet(CharacterHero character) const {
    const int* stock = Stock(character);
    return stock ? *stock : 0;
}

void GameManager::LostBullet(int number, CharacterHero character) {
    int* stock = Stock(character);
    if (!stock) return;
    *stock = WrapAdd(*stock, -static_cast<int64_t>(number));
    if (*stock < 0) *stock = 0;
}

void GameManager::PlussBullet(int number, CharacterHero character) {
    int* stock = Stock(character);
    if (!stock) {
        eng::Log::Info("Not Character Hero");
        return;
    }
    *stock = WrapAdd(*stock, number);
}

void GameManager::AddLevelInGameData(int levelUnlock) {
    if (levelUnlock < 0 || static_cast<size_t>(levelUnlock) != gameData.data.size()) return;
    gameData.data.emplace_back(0, 0);
    SaveData();
}

void GameManager::UpdatePointInGameData(int level, int point) {
    if (level < 1 || static_cast<size_t>(level) > gameData.data.size()) {
        eng::Log::Info("UpdatePointInGameData: no level " + std::to_string(level) +
                       " in the progress");
        return;
    }
    gameData.data[level - 1].point = point;
}

void GameManager::UpdateStarInGameData(int level, int star) {
    if (level < 1 || static_cast<size_t>(level) > gameData.data.size()) {
        eng::Log::Info("UpdateStarInGameData: no level " + std::to_string(level) +
                       " in the progress");
        return;
    }
    gameData.data[level - 1].star = star;
}

bool GameManager::CheckGameContainData() const {
    return SaveFile(fileDatapath, eng::Platform::Prefs()).Exists();
}

void GameManager::ResetData() {
    gameData = NewProgress(numberCoinNewData, numberBulletNewData);
    // The temporary goes too: a save whose rename failed must not bring the old progress back.
    SaveFile(fileDatapath, eng::Platform::Prefs()).Delete();
}

bool GameManager::LoadData() {
    SaveFile save(fileDatapath, eng::Platform::Prefs());
    try {
        std::optional<GameData> loaded = save.Load();
        if (!loaded) return false;
        gameData = std::move(*loaded);
        return true;
    } catch (const std::exception&) {
        save.Delete();
        return false;
    }
}

bool GameManager::SaveData() {
    std::string error;
    if (SaveFile(fileDatapath, eng::Platform::Prefs()).Save(gameData, &error)) return true;
    eng::Log::Info("cannot save the progress to '" + fileDatapath + "': " + error +
                   "; the progress is kept in memory");
    return false;
}

GameData GameManager::LoadForDisplay(int numberCoinNewData, int numberBulletNewData) {
    const SaveFile save(SaveFile::PathFor(eng::Platform::PersistentDataPath()),
                        eng::Platform::Prefs());
    SaveFile::Findings found = save.Examine();
    if (found.progress) return std::move(*found.progress);
    return NewProgress(numberCoinNewData, numberBulletNewData);
}
