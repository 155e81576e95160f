#pragma once
// The hero enumeration, read by name or number from scene data.
#include <array>
#include <utility>

class EnumManager {
public:
    enum class CharacterHero : int { Null = 0, HeroRed = 1, HeroBlue = 2, HeroGreen = 3 };
};

using CharacterHero = EnumManager::CharacterHero;

namespace eng {
template <class E>
struct EnumNames;

template <>
struct EnumNames<EnumManager::CharacterHero> {
    using E = EnumManager::CharacterHero;
    static constexpr std::array<std::pair<const char*, E>, 4> values{{
        {"Null", E::Null},
        {"HeroRed", E::HeroRed},
        {"HeroBlue", E::HeroBlue},
        {"HeroGreen", E::HeroGreen},
    }};
};
}  // namespace eng
