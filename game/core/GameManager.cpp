/*
 * Keeps the run's progress in memory and moves it between gameData and the save file. Awake loads
 * or creates it, the operations change it, and SaveData writes it, here on a level unlock, on quit
 * and, if it changed, on pause. The member stored mirrors what was last read or written, which
 * lets SaveProgress skip an identical write. savingOff, set when the stored progress could not be
 * read, stops both saving and deleting.
 */
#include "game/core/GameManager.h"

#include <cstdint>
#include <exception>
#include <utility>

#include "engine/base/Log.h"
#include "engine/data/Fields.h"
#include "engine/platform/Files.h"
#include "engine/platform/Platform.h"
#include "game/core/SaveFile.h"

namespace {
/// What a start says about the files it found, once, as one line each.
void Report(const SaveFile::Findings& found, const std::string& path, bool moving) {
    // The flag moving separates a real load, which may already have set the file aside, from a
    // read for display, which only tells what a start would do.
    if (!found.unreadable.empty()) {
        eng::Log::Warning(found.unreadable +
                          (moving ? "; the saved progress is left as it is, and this run plays "
                                    "with its progress in memory and does not save"
                                  : "; a start of the game leaves it as it is, plays with new "
                                    "progress in memory and does not save"));
        return;
    }
    if (!found.DiscardSaveFile()) return;
    std::string line = "the save '" + path + "' " + found.rejectReason;
    if (!moving)
        line += "; a start of the game moves it aside to '" + eng::files::AsideName(path) + "'";
    else if (!found.movedTo.empty())
        line += "; moved it aside to '" + found.movedTo + "'";
    else
        line += "; it could not be moved aside and is left as it is";
    eng::Log::Warning(line + ", and new progress begins");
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
    // False covers both no usable save and a failed read. Both begin with new progress, but after
    // a failed read savingOff keeps it in memory.
    if (LoadData()) return;
    gameData = NewProgress(numberCoinNewData, numberBulletNewData);
}

void GameManager::OnApplicationPause(bool paused) {
    // Pausing writes only when the progress differs from the stored copy; quitting goes straight
    // to SaveData without that comparison.
    if (paused && instance == this) SaveProgress();
}

void GameManager::OnApplicationQuit() {
    // Only the recorded manager's progress is the one the game played with.
    if (instance == this) SaveData();
}

int GameManager::GetCoin() const {
    return gameData.coin;
}

// Sums hold at the ends of the range: a wrapped sum would turn a fortune into a debt.
void GameManager::PlussCoin(int _coin) {
    gameData.coin = SaturatingAdd(gameData.coin, _coin);
}

void GameManager::LossCoin(int _coin) {
    // Widened before the sign change, because the negative of the smallest int does not fit an
    // int. Unlike a bullet stock, the sum is not held at 0.
    gameData.coin = SaturatingAdd(gameData.coin, -static_cast<int64_t>(_coin));
}

int* GameManager::Stock(CharacterHero character) {
    // Shares the switch of the const overload. Casting const away is allowed because this overload
    // runs on a non-const manager, whose members may be changed.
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
        // Null and values outside the enumeration have no stock, so callers must test the pointer
        // before using it.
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
    *stock = SaturatingAdd(*stock, -static_cast<int64_t>(number));
    // A loss stops at an empty stock: 3 bullets less 5 gives -2, kept as 0.
    if (*stock < 0) *stock = 0;
}

void GameManager::PlussBullet(int number, CharacterHero character) {
    int* stock = Stock(character);
    if (!stock) {
        eng::Log::Info("Not Character Hero");
        return;
    }
    *stock = SaturatingAdd(*stock, number);
}

void GameManager::AddLevelInGameData(int levelUnlock) {
    // levelUnlock is the index of the entry to add, so only the next level in order can open: with
    // 2 entries only 2 passes, and it opens level 3. A repeated or skipping call neither changes
    // nor saves anything.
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
    // Replaces the old points even when they were higher; no comparison is made here. The change
    // stays in memory until a later save.
    gameData.data[level - 1].point = point;
}

void GameManager::UpdateStarInGameData(int level, int star) {
    if (level < 1 || static_cast<size_t>(level) > gameData.data.size()) {
        eng::Log::Info("UpdateStarInGameData: no level " + std::to_string(level) +
                       " in the progress");
        return;
    }
    // Stored as given: the limit of 0 to 3 is applied by KeepInRange when progress is loaded, not
    // here.
    gameData.data[level - 1].star = star;
}

bool GameManager::CheckGameContainData() const {
    return SaveFile(fileDatapath, eng::Platform::Prefs()).Exists();
}

void GameManager::KeepLevels(int count) {
    // Only shortens the list: with 5 entries a count of 3 drops the last two, while 5, 8 or -1
    // changes nothing.
    if (count >= 0 && static_cast<size_t>(count) < gameData.data.size())
        gameData.data.resize(static_cast<size_t>(count));
}

void GameManager::ResetData() {
    gameData = NewProgress(numberCoinNewData, numberBulletNewData);
    // The copy describes a save that is about to be deleted; kept, it could make SaveProgress skip
    // a needed write.
    stored.reset();
    // Stored progress this run could not read is not this run's to delete.
    if (savingOff) return;
    // The temporary goes too: a save whose rename failed must not bring the old progress back.
    SaveFile(fileDatapath, eng::Platform::Prefs()).Delete();
}

bool GameManager::LoadData() {
    SaveFile save(fileDatapath, eng::Platform::Prefs());
    SaveFile::Findings found;
    try {
        std::optional<GameData> loaded = save.Load(&found);
        Report(found, fileDatapath, true);
        // What cannot be read now may be whole: nothing of this run goes over it.
        savingOff = !found.unreadable.empty();
        if (!loaded) return false;
        gameData = std::move(*loaded);
        // Copied before the repair on purpose: a corrected value then differs from the copy, so
        // the next SaveProgress writes it, while progress that needed no repair is not rewritten.
        stored = gameData;
        KeepInRange(gameData);
        return true;
    } catch (const std::exception& e) {
        // Out of memory and the like: the stored progress is kept, this run does not save.
        eng::Log::Warning(std::string("cannot load the progress from '") + fileDatapath +
                          "': " + e.what() + "; it is left as it is and this run does not save");
        savingOff = true;
        return false;
    }
}

bool GameManager::SaveData() {
    if (savingOff) return false;
    // The one place the progress reaches storage.
    std::string error;
    if (SaveFile(fileDatapath, eng::Platform::Prefs()).Save(gameData, &error)) {
        stored = gameData;
        return true;
    }
    // After a failed write the copy no longer vouches for what storage holds, so the next
    // SaveProgress tries again even if nothing has changed since.
    stored.reset();
    eng::Log::Info("cannot save the progress to '" + fileDatapath + "': " + error +
                   "; the progress is kept in memory");
    return false;
}

bool GameManager::SaveProgress() {
    if (stored && *stored == gameData) return true;
    return SaveData();
}

GameData GameManager::LoadForDisplay(int numberCoinNewData, int numberBulletNewData) {
    const std::string path = SaveFile::PathFor(eng::Platform::PersistentDataPath());
    const SaveFile save(path, eng::Platform::Prefs());
    // Examine takes the place of Load, and the repair below touches only the returned record;
    // gameData, stored and savingOff play no part.
    SaveFile::Findings found = save.Examine();
    Report(found, path, false);
    if (found.progress) {
        KeepInRange(*found.progress);
        return std::move(*found.progress);
    }
    return NewProgress(numberCoinNewData, numberBulletNewData);
}
