#pragma once
// The hero enumeration, read by name or number from scene data.
#include <array>
#include <cstddef>
#include <utility>

class EnumManager {
public:
    enum class CharacterHero : int { Null = 0, HeroRed = 1, HeroBlue = 2, HeroGreen = 3 };
};

using CharacterHero = EnumManager::CharacterHero;

/// Every playable hero, in the order they are set up, shown and drawn from at a level's start.
inline constexpr std::array kHeroes{CharacterHero::HeroRed, CharacterHero::HeroBlue,
                                    CharacterHero::HeroGreen};
/// The size of an array indexed by CharacterHero, its Null slot included.
inline constexpr std::size_t kCharacterHeroSlots = kHeroes.size() + 1;

constexpr std::size_t HeroSlot(CharacterHero kind) {
    return static_cast<std::size_t>(kind);
}

constexpr bool IsHero(CharacterHero kind) {
    return HeroSlot(kind) >= 1 && HeroSlot(kind) < kCharacterHeroSlots;
}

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
