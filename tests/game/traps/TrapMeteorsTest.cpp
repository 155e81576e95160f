// Meteors and the meteor drop: waiting, flying for a limited time, stopping still a trap; the
// cloud placed around its point and launched once when the player arrives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AttackableTrapTestSupport.h"
#include "engine/base/Random.h"
#include "engine/physics/Collider.h"

namespace traptest {
namespace {

constexpr const char* kMeteor = "templates/traps/ElementMeteors.json";
constexpr const char* kDrop = "templates/traps/TrapMeteors.json";

// The quarter-second step is exact in binary floating point, so four steps add up to exactly 1
// second and the step in which a flight ends can be asserted without a tolerance.
class ElementMeteorsTest : public QuarterStepTrapTest {};

TEST_F(ElementMeteorsTest, WaitsUntilLaunchedThenFliesForItsTimeAndStopsStillATrap) {
    BuildHeroes(1);
    auto* meteor = PlaceTrap<ElementMeteors>(kMeteor, {0, 0});
    ASSERT_NE(meteor, nullptr);
    EXPECT_FLOAT_EQ(meteor->TimeAction(), 5);  // the shipped one keeps the default
    // Shortened to 1 second so that the end of the flight lies only a few quarter steps away.
    SetField(meteor, "timeAction", 1);
    eng::Object* o = meteor->GetObject();
    // A full second passes before the launch: neither motion nor flight may begin on its own.
    Steps(4);
    EXPECT_FALSE(meteor->IsAction());
    EXPECT_EQ(o->Position(), eng::Vec3(0, 0, 0));

    // The direction is used at its full length, not normalised: speed 2 x (1, -1) x 0.25 gives
    // (0.5, -0.5) a step, where a unit vector would give about 0.35.
    meteor->ActionMeteors(2, {1, -1});
    EXPECT_TRUE(meteor->IsAction());
    // 0.5 along each axis per step. After four steps it has flown exactly 1 second, which
    // does not exceed the flight: a fifth step still moves it, then it stops.
    for (int step = 1; step <= 5; ++step) {
        Steps(1);
        EXPECT_NEAR(o->Position().x, 0.5f * step, 1e-4) << step;
        EXPECT_NEAR(o->Position().y, -0.5f * step, 1e-4) << step;
        EXPECT_EQ(meteor->IsAction(), step < 5) << step;
    }
    // Another second after the stop must add nothing to the 5 x 0.5 = 2.5 already flown.
    Steps(4);
    EXPECT_NEAR(o->Position().x, 2.5f, 1e-4);
    EXPECT_NEAR(o->Position().y, -2.5f, 1e-4);
    EXPECT_TRUE(o->ActiveSelf());
    // Still a trap where it stopped.
    IUndergoPlayerAttack* target = meteor;
    // The hit of 10 equals the shipped 10 points, so this single call uses them up and the object
    // is switched off.
    target->UndergoBulletPlayerAttack(10);
    EXPECT_FALSE(o->ActiveSelf());
}

TEST_F(ElementMeteorsTest, FliesAlongItsOwnAxes) {
    BuildHeroes(1);
    auto* meteor = PlaceTrap<ElementMeteors>(kMeteor, {0, 0});
    // Turned by 90 degrees, the meteor's own x axis points along the world's y. One step of 4 x
    // 0.25 = 1 must therefore show up in y; a direction read in world axes would put it in x.
    meteor->GetObject()->SetRotation(90);
    meteor->ActionMeteors(4, {1, 0});
    Steps(1);
    EXPECT_NEAR(meteor->GetObject()->Position().x, 0, 1e-4);
    EXPECT_NEAR(meteor->GetObject()->Position().y, 1, 1e-4);
}

// These meetings come from physics with flying heroes and bullets, so the fixture's normal step is
// used and each test waits for a result instead of counting steps.
class MeteorTrapTest : public TrapTest {};

TEST_F(MeteorTrapTest, AWaitingMeteorIsATrapToTheHeroAndToBullets) {
    BuildHeroes(1);
    Activate(CharacterHero::HeroRed, {0, 2});
    auto* touched = PlaceTrap<ElementMeteors>(kMeteor, {1.5f, 2});
    // Waiting for the first change of points stops the run right at the contact: 10 - 1 leaves 9,
    // and the hero loses one of its 3 lives because the meteor survived.
    ASSERT_TRUE(StepUntil([&] { return touched->HpTrap() != 10; }));
    EXPECT_EQ(touched->HpTrap(), 9);
    EXPECT_EQ(level->lifeCurrent, 2);

    // On its own row at y -3, far from the hero and the first meteor at y 2, so only the bullet
    // can change its points.
    auto* shot = PlaceTrap<ElementMeteors>(kMeteor, {3, -3});
    PlayerBulletManager* bullet = Shoot({0, -3}, {1, 0}, 10, 5);
    // A bullet switched off may have hit something or simply run out. The points settle which: 10
    // - 5 = 5 shows it ended on the meteor.
    ASSERT_TRUE(StepUntil([&] { return !bullet->GetObject()->ActiveSelf(); }, 100));
    EXPECT_EQ(shot->HpTrap(), 5);
    EXPECT_TRUE(shot->GetObject()->ActiveSelf());
}

TEST_F(MeteorTrapTest, AnEnergisedHeroSmashesAMeteor) {
    BuildHeroes(1);
    Activate(CharacterHero::HeroRed, {0, 2});
    // Energy must come before the meteor is placed, so that the first contact already hits with
    // the energised 50 instead of 1. That exceeds the 10 points, so the meteor goes and no life is
    // lost.
    pm->PlayerEatEnergy(5, 1);
    auto* meteor = PlaceTrap<ElementMeteors>(kMeteor, {1.5f, 2});
    ASSERT_TRUE(StepUntil([&] { return meteor->HpTrap() != 10; }));
    EXPECT_FALSE(meteor->GetObject()->ActiveSelf());
    EXPECT_EQ(level->lifeCurrent, 3);
}

class TrapMeteorsTest : public TrapTest {
protected:
    /// A drop built from scene data: a trigger area around `at`, the cloud's point at `centre`.
    /// The trigger area is a 1 x 6 box unless `area` gives another collider.
    TrapMeteors* Drop(eng::Vec2 at, eng::Vec2 centre, int number, eng::Vec2 distance,
                      eng::Vec2 speeds = {2, 4}, eng::Vec2 direction = {-1, -1},
                      Json area = Json{
                          {"type", "BoxCollider"}, {"isTrigger", true}, {"size", {1, 6}}}) {
        // The point is a child, so `centre` counts from the drop and not from the world origin: a
        // drop at (30, 0) with centre (5, 6) puts its cloud around (35, 6). The point is referred
        // to by its path of names, so renaming either object here breaks the link.
        Build({{{"name", "Drop"},
                {"position", {at.x, at.y}},
                {"components",
                 {area,
                  {{"type", "TrapMeteors"},
                   {"numberMeteors", number},
                   {"speedMoveMeteors", {speeds.x, speeds.y}},
                   {"directionMeteorsDrop", {direction.x, direction.y}},
                   {"distanceIns", {distance.x, distance.y}},
                   {"objMeteors", kMeteor},
                   {"tfPoinAttackMeteors", "Drop/Point"}}}},
                {"children", {{{"name", "Point"}, {"position", {centre.x, centre.y}}}}}}});
        eng::Object* o = rt->FindObject("Drop");
        return o ? o->GetComponent<TrapMeteors>() : nullptr;
    }
    // Call this after a step has filled the list; before that it returns nothing. The pointers are
    // borrowed and are good only while the drop's meteors exist.
    std::vector<ElementMeteors*> Meteors(TrapMeteors* drop) {
        std::vector<ElementMeteors*> out;
        for (auto& m : drop->ListObjMeteors()) out.push_back(m->GetComponent<ElementMeteors>());
        return out;
    }
};

TEST_F(TrapMeteorsTest, TheCloudIsPlacedAroundItsPointBeforeTheFirstFrame) {
    BuildHeroes(1);
    struct Case {
        // One range shared by both axes, lowest to highest, not a width and a height. With {1, 3}
        // a meteor lies 1 to 3 to the right of the point and 1 to 3 above it.
        eng::Vec2 distance;
        bool leftAndBelowToo;
    } cases[] = {{{-2, 2}, true}, {{1, 3}, false}};
    const eng::Vec2 centre{20, 8};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance.x);
        // The drop's own position is taken off, as the point is placed relative to it: (20, 8) -
        // (10, 0) = (10, 8).
        TrapMeteors* drop = Drop({10, 0}, centre - eng::Vec2{10, 0}, 40, c.distance);
        ASSERT_NE(drop, nullptr);
        EXPECT_TRUE(drop->ListObjMeteors().empty());  // created empty, filled before the frame
        // The same seed is set again after the step to replay the draws. This holds only while
        // nothing else draws from the generator between the seed and the placing.
        eng::Random::Seed(77);
        Steps(1);
        eng::Object* point = drop->GetObject()->Find("Point");
        ASSERT_EQ(drop->ListObjMeteors().size(), 40u);
        ASSERT_EQ(point->ChildCount(), 40u);
        // dx then dy, meteor after meteor, each from the same range.
        eng::Random::Seed(77);
        bool left = false, below = false;
        for (size_t i = 0; i < 40; ++i) {
            eng::Object* m = drop->ListObjMeteors()[i].Get();
            SCOPED_TRACE(i);
            ASSERT_NE(m, nullptr);
            EXPECT_EQ(m, point->Child(i));  // in creation order, below the point
            // Two separate statements fix the order of the draws. As arguments of one call their
            // order would be unspecified, and x and y could be swapped.
            const float dx = eng::Random::Range(c.distance.x, c.distance.y);
            const float dy = eng::Random::Range(c.distance.x, c.distance.y);
            EXPECT_FLOAT_EQ(m->Position().x, centre.x + dx);
            EXPECT_FLOAT_EQ(m->Position().y, centre.y + dy);
            EXPECT_FLOAT_EQ(m->Position().z, 0);
            EXPECT_FLOAT_EQ(m->Rotation(), 0);
            EXPECT_GE(dx, c.distance.x);
            EXPECT_LE(dx, c.distance.y);
            // The flags gather over the whole cloud: a range across zero must put some meteor on
            // the far side of the point, a purely positive one must not put a single one there.
            left = left || m->Position().x < centre.x;
            below = below || m->Position().y < centre.y;
            // Waiting where it was placed.
            EXPECT_FALSE(m->GetComponent<ElementMeteors>()->IsAction());
        }
        EXPECT_EQ(left, c.leftAndBelowToo);
        EXPECT_EQ(below, c.leftAndBelowToo);
        drop->GetObject()->SetActive(false);
        // The next case builds another object called "Drop" and looks it up by name, so the old
        // one has to be gone before then.
        rt->RemoveImmediate(drop->GetObject());
    }
}

TEST_F(TrapMeteorsTest, ThePlayerArrivingLaunchesTheWholeCloudOnce) {
    // With an entry speed of 0, and gravity switched off below, the hero stays where the test puts
    // it, and entering or leaving the area happens through SetPosition alone.
    BuildHeroes(1, 0);
    // The cloud lies around (35, 6), at least 4 units to the right of the hero's place at x 30, so
    // no meteor touches the hero during these short flights.
    TrapMeteors* drop = Drop({30, 0}, {5, 6}, 5, {-1, 1}, {2, 4}, {-1, -0.5f});
    Steps(1);
    const std::vector<ElementMeteors*> meteors = Meteors(drop);
    ASSERT_EQ(meteors.size(), 5u);
    // One meteor shot down before the player arrives.
    meteors[2]->GetObject()->SetActive(false);
    const eng::Vec3 downAt = meteors[2]->GetObject()->Position();

    // Something that is not the player passes without effect.
    eng::Object* other = rt->CreateObject("Other");
    other->SetPosition(eng::Vec3(30, 0, 0));
    // Without gravity it stays inside the area for both steps, which gives a wrong launch every
    // chance to show.
    other->AddComponent<eng::Rigidbody>()->SetGravityScale(0);
    other->AddComponent<eng::BoxCollider>()->SetSize({0.5f, 0.5f});
    Steps(2);
    for (ElementMeteors* m : meteors) EXPECT_FALSE(m->IsAction());
    // Taken away before the hero comes, so the launch below can only be the hero's doing.
    other->SetActive(false);

    eng::Object* hero = Activate(CharacterHero::HeroBlue, {30, 0});
    Body(blue_)->SetGravityScale(0);
    // Seeded directly before the step that launches, then again after it, so that the speeds can
    // be drawn a second time and compared.
    eng::Random::Seed(5);
    Steps(1);
    eng::Random::Seed(5);
    EXPECT_FALSE(drop->GetObject()->GetComponent<eng::Collider>()->Enabled());
    for (ElementMeteors* m : meteors) {
        // One draw for each meteor in list order, including the one shot down. Leaving that one
        // out would shift the speeds of the two meteors after it.
        const float speed = eng::Random::Range(2.f, 4.f);
        EXPECT_TRUE(m->IsAction());
        EXPECT_FLOAT_EQ(m->SpeedMove(), speed);
        EXPECT_EQ(m->DirectionFly(), eng::Vec2(-1, -0.5f));
    }
    // The one shot down does nothing with its launch.
    Steps(10);
    EXPECT_FALSE(meteors[2]->GetObject()->ActiveSelf());
    EXPECT_EQ(meteors[2]->GetObject()->Position(), downAt);
    EXPECT_GT(meteors[0]->TimeCurrent(), 0);

    // Leaving and entering again launches nothing more: no meteor moves or draws a new speed.
    for (ElementMeteors* m : meteors) SetField(m, "timeAction", 0.1f);
    // The live meteors have already flown about 0.2 seconds, more than the 0.1 now allowed, so
    // they stop within these steps.
    Steps(10);
    std::vector<eng::Vec3> stoppedAt;
    std::vector<float> speeds;
    for (ElementMeteors* m : meteors) {
        // The meteor shot down took its launch while inactive, and with no steps of its own
        // nothing ends that flight. Its flag is therefore left unchecked.
        if (m->GetObject()->ActiveSelf()) {
            EXPECT_FALSE(m->IsAction());
        }
        stoppedAt.push_back(m->GetObject()->Position());
        speeds.push_back(m->SpeedMove());
    }
    // Each move is followed by steps so that physics can notice the exit and then the new entry.
    hero->SetPosition(eng::Vec3(60, 0, 0));
    Steps(3);
    hero->SetPosition(eng::Vec3(30, 0, 0));
    Steps(3);
    for (size_t i = 0; i < meteors.size(); ++i) {
        EXPECT_EQ(meteors[i]->GetObject()->Position(), stoppedAt[i]) << i;
        // The speed is compared as well as the place, since a second launch would draw a new one.
        EXPECT_EQ(meteors[i]->SpeedMove(), speeds[i]) << i;
    }
}

TEST_F(TrapMeteorsTest, ACloudLaunchesOnceWhateverTheShapeOfItsArea) {
    BuildHeroes(1, 0);
    // A circle in place of the usual box: launching once must not depend on one class of collider.
    TrapMeteors* drop =
        Drop({30, 0}, {5, 6}, 3, {-1, 1}, {2, 4}, {-1, -0.5f},
             Json{{"type", "CircleCollider"}, {"isTrigger", true}, {"radius", 1.5}});
    Steps(1);
    const std::vector<ElementMeteors*> meteors = Meteors(drop);
    ASSERT_EQ(meteors.size(), 3u);
    // Shortened before the launch: after one step of 0.02 seconds the flight still shows, after
    // ten it is over.
    for (ElementMeteors* m : meteors) SetField(m, "timeAction", 0.1f);
    eng::Object* hero = Activate(CharacterHero::HeroBlue, {30, 0});
    Body(blue_)->SetGravityScale(0);
    Steps(1);
    for (ElementMeteors* m : meteors) EXPECT_TRUE(m->IsAction());
    Steps(10);  // the short flight is over
    // Out and in again, twice: nothing is launched again.
    for (int round = 0; round < 2; ++round) {
        hero->SetPosition(eng::Vec3(60, 0, 0));
        Steps(3);
        hero->SetPosition(eng::Vec3(30, 0, 0));
        // A single step is enough for a launch to show, as it was the first time, and too short
        // for a 0.1 second flight to end unnoticed.
        Steps(1);
        for (ElementMeteors* m : meteors) EXPECT_FALSE(m->IsAction()) << "round " << round;
    }
}

TEST_F(TrapMeteorsTest, TheShippedDropSendsItsMeteorsDownLeftWhenTheHeroFliesIn) {
    BuildHeroes(1, 5);
    eng::Object* drop = Place(kDrop, {2, 0});
    ASSERT_NE(drop, nullptr);
    Activate(CharacterHero::HeroRed, {0, 0});
    // This step fills the cloud while the hero, at 5 units per second, covers only about 0.1 of
    // the way, so the first position can be read before the launch.
    Steps(1);
    auto* trap = drop->GetComponent<TrapMeteors>();
    ASSERT_EQ(trap->ListObjMeteors().size(), 6u);
    eng::Object* point = drop->Find("PointAttackMeteors");
    for (auto& m : trap->ListObjMeteors()) EXPECT_EQ(m->Parent(), point);
    const eng::Vec3 first = trap->ListObjMeteors()[0]->Position();
    // The area's collider going off is the visible sign of the launch.
    ASSERT_TRUE(StepUntil([&] { return !drop->GetComponent<eng::Collider>()->Enabled(); }));
    // About half a second of flight, enough to tell the direction.
    Steps(25);
    const eng::Vec3 later = trap->ListObjMeteors()[0]->Position();
    // Down and to the left, as the shipped drop sends them.
    EXPECT_LT(later.x, first.x);
    EXPECT_LT(later.y, first.y);
}

}  // namespace
}  // namespace traptest
