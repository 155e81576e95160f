// The shipped content: the player template with its three heroes, the bullet and explosion
// templates and the clips that call the heroes' operations.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "HeroTestSupport.h"
#include "engine/render/SpriteRenderer.h"
#include "game/player/bullets/BulletHeroRed.h"
#include "game/player/bullets/EffectExplosion.h"

namespace {

using herotest::DamageProbe;
using herotest::HeroTest;
namespace fs = std::filesystem;

// Runs the hero tests' helpers on the real player template in place of heroes assembled by the
// test. A test that needs the player calls Instance first, then places a floor and activates a
// hero.
class ShippedPlayerTemplateTest : public HeroTest {
protected:
    /// The shipped player, parked far to the left. Throws when it cannot be built.
    void Instance() {
        eng::Object* player = eng::Instantiate(TemplateAt("templates/player/Player.json"),
                                               eng::Vec3(-500, 0, 0), 0.0f, nullptr);
        pm = player ? player->GetComponent<PlayerManager>() : nullptr;
        // Failures throw because a fatal gtest assertion inside a helper would only leave the
        // helper, and the test would run on with null pointers. The hub must also be the
        // registered instance, not just any component on the new object.
        if (!pm || PlayerManager::instance.Get() != pm)
            throw std::runtime_error("the player template has no player hub");
        // These fill the fixture's own hero pointers, which the tests then hand to helpers such as
        // Body and Anim.
        red_ = pm->Hero<HeroRedManager>();
        blue_ = pm->Hero<HeroBlueManager>();
        green_ = pm->Hero<HeroGreenManager>();
        if (!red_ || !blue_ || !green_) throw std::runtime_error("a hero is missing");
        // A frame of zero length runs a round of updates without moving game time on.
        rt->Frame(0);
    }
};

// Walks the folder itself, so a newly added template is checked without being listed here. It does
// change the count at the end, which has to be raised with it; a file that goes missing shows up
// there too.
TEST_F(ShippedPlayerTemplateTest, EveryShippedFileChecksClean) {
    int files = 0;
    for (auto& entry :
         fs::directory_iterator(fs::path(RUNNER_SOURCE_ASSETS) / "templates/player")) {
        const std::string path = "templates/player/" + entry.path().filename().string();
        SCOPED_TRACE(path);
        auto errors = loader->CheckFile(path);
        // The first error is read only when there is one, since front() on an empty vector is
        // undefined.
        EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
        ++files;
    }
    EXPECT_EQ(files, 7);  // the player, three bullets and their three explosions
}

TEST_F(ShippedPlayerTemplateTest, HeroesArePlayersWithTheirSpritesAndDerivedSpeeds) {
    Instance();
    // The casts give the list one element type, as the three heroes are different classes.
    for (eng::Component* hero :
         {static_cast<eng::Component*>(red_), static_cast<eng::Component*>(blue_),
          static_cast<eng::Component*>(green_)}) {
        eng::Object* o = hero->GetObject();
        SCOPED_TRACE(o->Name());
        EXPECT_EQ(o->Parent(), pm->GetObject());
        EXPECT_EQ(o->Layer(), LayerManager::iLayerPlayer);
        EXPECT_TRUE(o->CompareTag("Player"));
        EXPECT_NE(o->GetComponent<eng::SpriteRenderer>()->GetSprite(), nullptr);
        EXPECT_NE(Anim(hero)->Controller(), nullptr);
        EXPECT_FALSE(Child(hero, "EffectEnergy")->ActiveSelf());
    }
    EXPECT_FLOAT_EQ(red_->SpeedFlyDefault(), 4);
    EXPECT_FLOAT_EQ(blue_->SpeedMoveLand(), 3.6f);
    EXPECT_FLOAT_EQ(green_->SpeedMoveLandDefault(), 3.6f);
}

TEST_F(ShippedPlayerTemplateTest, SwitchCarriesThePlaceAndInputToTheNewHero) {
    Instance();
    FloorAt(0);
    Activate(CharacterHero::HeroRed, {2, 0.45f});
    Steps(10);
    // Taken before the switch, because the red hero then gives up this place to the blue one and
    // returns to the hub's own position with a static body.
    const eng::Vec3 p = red_->GetObject()->Position();
    pm->ChangeHero(CharacterHero::HeroBlue);
    EXPECT_EQ(blue_->GetObject()->Position(), p);
    EXPECT_EQ(red_->GetObject()->Position(), pm->GetObject()->Position());
    EXPECT_EQ(Body(red_)->Type(), eng::BodyType::Static);
    EXPECT_FLOAT_EQ(blue_->SpeedMove(), 0);
    // The blue hero arrives with no speed. These steps come before the check that it may jump, and
    // the jump then sets an upward speed of 9.
    Steps(2);
    ASSERT_TRUE(blue_->IsJump());
    control->EventButtonJump();
    EXPECT_FLOAT_EQ(Body(blue_)->Velocity().y, 9);
}

// Covers the whole chain: the attack button starts the clip, the clip calls the shot, the bullet
// hits and the explosion plays out. The loop allows 200 steps, 4 s, and stops as soon as the
// effect has gone.
TEST_F(ShippedPlayerTemplateTest, ShotFromTheShippedClipHitsAnEnemyAndItsExplosionEnds) {
    Instance();
    Activate(CharacterHero::HeroRed, {0, 10});
    eng::Object* enemy = Block("Enemy", {4, 10}, {1, 3}, "Enemy");
    auto* probe = enemy->AddComponent<DamageProbe>();
    control->EventButtonAttack();
    bool exploded = false, ended = false;
    eng::Ref<eng::Object> effect;
    for (int frame = 0; frame < 200 && !ended; ++frame) {
        Steps(1);
        // Keeps the first explosion seen. Its reference empties itself on removal, while the
        // exploded flag stays set, so "seen and now empty" means ended and not "never appeared".
        for (auto& root : rt->ActiveScene()->Roots())
            if (root->GetComponent<EffectExplosion>() && !effect) effect = root.get();
        exploded = exploded || effect;
        ended = exploded && !effect;
    }
    EXPECT_EQ(probe->bulletHits, 1);
    EXPECT_EQ(probe->lastDamage, 10);
    EXPECT_EQ(level->GetBullet(CharacterHero::HeroRed), 4);
    EXPECT_TRUE(exploded);
    EXPECT_TRUE(ended);
    EXPECT_FALSE(Anim(red_)->GetBool("isAttack"));
}

TEST_F(ShippedPlayerTemplateTest, ShippedRedHeroSettlesHoveringAboutAUnitOverTheFloor) {
    Instance();
    FloorAt(0);
    Activate(CharacterHero::HeroRed, {0, 4});
    Steps(250);  // five seconds: it has sunk to the floor's reach
    // Both start outside any height the hero can reach, so the first sample replaces them. After
    // that they hold the extremes over five seconds, which a single reading of a swinging height
    // would miss.
    float low = 100, high = -100;
    for (int i = 0; i < 250; ++i) {
        Steps(1);
        low = std::min(low, red_->GetObject()->Position().y);
        high = std::max(high, red_->GetObject()->Position().y);
    }
    // Held at the probe's reach: the hover push lifts it out, the lift alone lets it sink back.
    EXPECT_GT(low, 0.95f);
    EXPECT_LT(high, 1.05f);
    EXPECT_NEAR(Body(red_)->Velocity().x, 4, 1e-4f);

    control->EventButtonJump();
    // Tracks the highest point over five seconds, long enough for the hero to come down again and
    // be back near 1 at the final check.
    float top = 0;
    for (int i = 0; i < 250; ++i) {
        Steps(1);
        top = std::max(top, red_->GetObject()->Position().y);
    }
    EXPECT_GT(top, 2.5f);  // a flap of a couple of units
    EXPECT_LT(top, 5);
    EXPECT_NEAR(red_->GetObject()->Position().y, 1, 0.1f);  // and back to its hover
}

}  // namespace
