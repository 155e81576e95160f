#pragma once
// The player's progress: coins, one bullet stock per hero, and the best result of every
// unlocked level. Plain records, written to the save file field by field in this order.
#include <string>
#include <vector>

/// One level's best result.
class LevelGame {
public:
    LevelGame() = default;
    LevelGame(int _point, int _star) : point(_point), star(_star) {}
    bool operator==(const LevelGame&) const = default;

    int point = 0;  ///< best points scored in the level
    int star = 0;   ///< stars (0 to 3) that went with that best
};

class GameData {
public:
    bool operator==(const GameData&) const = default;

    int coin = 0;
    int bulletHeroRed = 0;
    int bulletHeroBlue = 0;
    int bulletHeroGreen = 0;
    /// One entry per unlocked level, in catalogue order: entry i belongs to level i + 1.
    std::vector<LevelGame> data;
};

/// New progress: level 1 unlocked with (0, 0), each hero's stock `bullets`, `coins` coins.
GameData NewProgress(int coins, int bullets);

/// Brings progress read from storage within what the game can hold: coins, bullet stocks and
/// points not below 0, stars from 0 to 3, and at least level 1 unlocked (a save without
/// entries opens level 1 with an empty result). True when something had to change.
bool KeepInRange(GameData& gameData);

/// a + b, held at the int range's ends instead of wrapping.
int SaturatingAdd(int a, long long b);

/// The progress as text, one "name value" line per field and then one
/// "level N point P star S" line per entry, each line ending in a newline.
std::string FormatProgress(const GameData& gameData);
