/*
 * Pins the numeric values of CharacterHero and the way scene data is turned into them. The first
 * test needs only the enum; the second uses the core fixture, whose loader supplies the context
 * for reading a field.
 */
#include <gtest/gtest.h>

#include <utility>

#include "CoreTestSupport.h"
#include "engine/data/Fields.h"
#include "engine/data/LoadContext.h"
#include "game/core/EnumManager.h"

namespace {

using coretest::Json;

// Scene data may give a hero by number, so renumbering the enum would silently change which hero
// existing data means.
TEST(EnumManagerTest, CharacterHeroNumbersAreFixed) {
    const std::pair<CharacterHero, int> cases[] = {{CharacterHero::Null, 0},
                                                   {CharacterHero::HeroRed, 1},
                                                   {CharacterHero::HeroBlue, 2},
                                                   {CharacterHero::HeroGreen, 3}};
    for (auto [hero, number] : cases) {
        EXPECT_EQ(static_cast<int>(hero), number);
        EXPECT_EQ(static_cast<CharacterHero>(number), hero);
    }
    // Value initialisation yields 0, so an unset hero is Null only while Null keeps that number.
    EXPECT_EQ(CharacterHero{}, CharacterHero::Null);
}

// Has its own name because gtest does not allow TEST and TEST_F in one suite.
class EnumManagerDataTest : public coretest::CoreTest {};

TEST_F(EnumManagerDataTest, SceneDataNamesHeroesByNameOrNumber) {
    eng::LoadContext ctx(*loader, "test scene");
    const std::pair<Json, CharacterHero> cases[] = {{"Null", CharacterHero::Null},
                                                    {"HeroRed", CharacterHero::HeroRed},
                                                    {"HeroGreen", CharacterHero::HeroGreen},
                                                    {2, CharacterHero::HeroBlue}};
    for (auto& [value, expected] : cases) {
        CharacterHero hero = CharacterHero::Null;
        eng::FieldReader<CharacterHero>::Read(hero, value, ctx);
        EXPECT_EQ(hero, expected) << value;
    }
    CharacterHero hero = CharacterHero::Null;
    // An unknown name and 4, one past the last hero, are both rejected with an error instead of
    // falling back to Null.
    EXPECT_THROW(eng::FieldReader<CharacterHero>::Read(hero, "HeroPurple", ctx), eng::LoadError);
    EXPECT_THROW(eng::FieldReader<CharacterHero>::Read(hero, 4, ctx), eng::LoadError);
}

}  // namespace
