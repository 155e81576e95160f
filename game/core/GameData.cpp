/*
 * Creates, repairs and prints progress records, and supplies the bounded addition for coin and
 * bullet counts. NewProgress and KeepInRange both leave at least one level entry.
 */
#include "game/core/GameData.h"

#include <algorithm>
#include <limits>

GameData NewProgress(int coins, int bullets) {
    GameData progress;
    progress.data.emplace_back(0, 0);
    progress.bulletHeroRed = bullets;
    progress.bulletHeroBlue = bullets;
    progress.bulletHeroGreen = bullets;
    progress.coin = coins;
    return progress;
}

bool KeepInRange(GameData& gameData) {
    bool changed = false;
    const auto atLeastZero = [&](int& value) {
        if (value < 0) {
            value = 0;
            changed = true;
        }
    };
    atLeastZero(gameData.coin);
    atLeastZero(gameData.bulletHeroRed);
    atLeastZero(gameData.bulletHeroBlue);
    atLeastZero(gameData.bulletHeroGreen);
    for (LevelGame& level : gameData.data) {
        atLeastZero(level.point);
        // A stored 7 becomes 3 and a -1 becomes 0. The flag below is only ever switched on, so an
        // earlier correction is not forgotten.
        const int star = std::clamp(level.star, 0, 3);
        changed = changed || star != level.star;
        level.star = star;
    }
    if (gameData.data.empty()) {
        gameData.data.emplace_back(0, 0);
        changed = true;
    }
    return changed;
}

int SaturatingAdd(int a, long long b) {
    // Adding in 64 bits keeps the sum exact for a b of int size: 2147483647 + 1 gives 2147483648,
    // which is then held at 2147483647.
    const long long sum = static_cast<long long>(a) + b;
    return static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}

std::string FormatProgress(const GameData& gameData) {
    std::string text;
    text += "coin " + std::to_string(gameData.coin) + "\n";
    text += "bulletHeroRed " + std::to_string(gameData.bulletHeroRed) + "\n";
    text += "bulletHeroBlue " + std::to_string(gameData.bulletHeroBlue) + "\n";
    text += "bulletHeroGreen " + std::to_string(gameData.bulletHeroGreen) + "\n";
    for (size_t i = 0; i < gameData.data.size(); ++i) {
        const LevelGame& level = gameData.data[i];
        // Entries count from 0 and levels from 1, so entry 0 prints as level 1.
        text += "level " + std::to_string(i + 1) + " point " + std::to_string(level.point) +
                " star " + std::to_string(level.star) + "\n";
    }
    return text;
}
