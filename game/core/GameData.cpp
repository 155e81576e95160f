#include "game/core/GameData.h"

GameData NewProgress(int coins, int bullets) {
    GameData progress;
    progress.data.emplace_back(0, 0);
    progress.bulletHeroRed = bullets;
    progress.bulletHeroBlue = bullets;
    progress.bulletHeroGreen = bullets;
    progress.coin = coins;
    return progress;
}

std::string FormatProgress(const GameData& gameData) {
    std::string text;
    text += "coin " + std::to_string(gameData.coin) + "\n";
    text += "bulletHeroRed " + std::to_string(gameData.bulletHeroRed) + "\n";
    text += "bulletHeroBlue " + std::to_string(gameData.bulletHeroBlue) + "\n";
    text += "bulletHeroGreen " + std::to_string(gameData.bulletHeroGreen) + "\n";
    for (size_t i = 0; i < gameData.data.size(); ++i) {
        const LevelGame& level = gameData.data[i];
        text += "level " + std::to_string(i + 1) + " point " + std::to_string(level.point) +
                " star " + std::to_string(level.star) + "\n";
    }
    return text;
}
