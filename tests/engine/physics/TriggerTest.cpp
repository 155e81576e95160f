// Trigger overlaps: one Enter per entry, Stay while inside, one Exit per leaving, for every
// kind of pair the game relies on, also when neither body is dynamic.
#include <cmath>
#include <map>
#include <random>

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

enum class Kind { None, Static, Kinematic, Dynamic };
enum class Drive { Velocity, Translate, MovePosition };

struct PairCase {
    const char* name;
    Kind zone;  // the body under the standing collider
    bool zoneTrigger;
    Kind mover;
    bool moverTrigger;
    Drive drive;
    bool meets;
};

std::ostream& operator<<(std::ostream& os, const PairCase& c) {
    return os << c.name;
}

// Moves its object along x at a speed, the way bullets and runners do.
struct Runner : Behaviour {
    Drive drive = Drive::Velocity;
    float speed = 5;
    void FixedUpdate() override {
        auto* rb = GetObject()->GetComponent<Rigidbody>();
        switch (drive) {
            case Drive::Velocity:
                rb->SetVelocity({speed, 0});
                break;
            case Drive::Translate:
                GetObject()->Translate({speed * Time::fixedDeltaTime, 0});
                break;
            case Drive::MovePosition:
                rb->MovePosition(rb->Position() + Vec2(speed * Time::fixedDeltaTime, 0));
                break;
        }
    }
};

struct TriggerPairs : PhysicsFixture, ::testing::WithParamInterface<PairCase> {
    TriggerPairs() : PhysicsFixture(NoGravity()) {}

    Object* Place(const std::string& name, Vec2 at, Kind kind, bool trigger) {
        Object* o = Make(name, at);
        if (kind != Kind::None) {
            auto* rb = o->AddComponent<Rigidbody>();
            rb->SetType(kind == Kind::Static      ? BodyType::Static
                        : kind == Kind::Kinematic ? BodyType::Kinematic
                                                  : BodyType::Dynamic);
        }
        o->AddComponent<BoxCollider>()->SetTrigger(trigger);
        return o;
    }
};

TEST_P(TriggerPairs, EachEntryEntersOnceStaysAndExitsOnce) {
    const PairCase& c = GetParam();
    Object* zone = Place("zone", {0, 0}, c.zone, c.zoneTrigger);
    Object* mover = Place("mover", {-2, 0}, c.mover, c.moverTrigger);
    auto* run = mover->AddComponent<Runner>();
    run->drive = c.drive;
    auto* atZone = zone->AddComponent<Listener>();
    auto* atMover = mover->AddComponent<Listener>();

    // 0.1 per step: the boxes meet after about 10 steps and part after about 30.
    Step(45);
    int enters = c.meets ? 1 : 0;
    EXPECT_EQ(atZone->Count("TriggerEnter"), enters);
    EXPECT_EQ(atZone->Count("TriggerExit"), enters);
    EXPECT_EQ(atMover->Count("TriggerEnter"), enters);
    EXPECT_EQ(atMover->Count("TriggerExit"), enters);
    EXPECT_EQ(atMover->Count("CollisionEnter"), 0);  // a trigger pair never touches
    if (c.meets) {
        EXPECT_GT(atZone->Count("TriggerStay"), 15);
        EXPECT_EQ(atZone->Count("TriggerStay"), atMover->Count("TriggerStay"));
        EXPECT_EQ(atZone->calls.front(), "TriggerEnter:mover");
        EXPECT_EQ(atMover->calls.front(), "TriggerEnter:zone");
        EXPECT_EQ(atZone->calls.back(), "TriggerExit:mover");
        EXPECT_EQ(atZone->triggers.front(), mover->GetComponent<Collider>());
    } else {
        EXPECT_TRUE(atZone->calls.empty());
    }

    run->speed = -5;  // and back through: a second entry
    Step(45);
    EXPECT_EQ(atZone->Count("TriggerEnter"), 2 * enters);
    EXPECT_EQ(atMover->Count("TriggerExit"), 2 * enters);
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, TriggerPairs,
    ::testing::Values(PairCase{"StaticZoneDynamicBody", Kind::None, true, Kind::Dynamic, false,
                               Drive::Velocity, true},
                      PairCase{"StaticZoneKinematicBody", Kind::None, true, Kind::Kinematic, false,
                               Drive::Velocity, true},
                      PairCase{"StaticEnemyKinematicBulletMovedByTransform", Kind::None, false,
                               Kind::Kinematic, true, Drive::Translate, true},
                      PairCase{"StaticBodyZoneKinematicHeroMovedByMovePosition", Kind::Static, true,
                               Kind::Kinematic, false, Drive::MovePosition, true},
                      PairCase{"KinematicZoneKinematicBody", Kind::Kinematic, true, Kind::Kinematic,
                               false, Drive::Velocity, true},
                      PairCase{"DynamicZoneDynamicTrigger", Kind::Dynamic, true, Kind::Dynamic,
                               true, Drive::Velocity, true},
                      PairCase{"TwoStaticCollidersNeverMeet", Kind::None, true, Kind::Static, false,
                               Drive::Translate, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct Triggers : PhysicsFixture {
    Triggers() : PhysicsFixture(NoGravity()) {}
};

// Writes every call it hears into a log shared by several objects, as "object:Kind".
struct Teller : Behaviour {
    std::vector<std::string>* log = nullptr;
    void OnCollisionEnter(const Collision&) override { Note("CollisionEnter"); }
    void OnTriggerEnter(Collider*) override { Note("TriggerEnter"); }
    void Note(const char* kind) { log->push_back(GetObject()->Name() + ":" + kind); }
};

TEST_F(Triggers, TheColliderMadeFirstHearsFirstWhereverTheHeapPutIt) {
    // Calls of one pair go to its two parties one after the other, and the first one's answer
    // may end the pair before the second hears (a coin taken on touch). Which goes first must
    // not depend on where the heap put the two colliders: that differs between builds.
    for (bool trigger : {true, false}) {
        SCOPED_TRACE(trigger ? "trigger" : "solid");
        Object* early = Box("early", {0, 0}, {1, 1}, true, BodyType::Dynamic);
        Object* late = Box("late", {5, 0}, {1, 1}, false, BodyType::Static, trigger);
        // A collider made after late, likely in the place early's first one left: the new one
        // is made last, whatever its address says.
        early->RemoveComponent(early->GetComponent<Collider>());
        Step();
        early->AddComponent<BoxCollider>()->SetSize({1, 1});
        std::vector<std::string> log;
        for (Object* o : {early, late}) o->AddComponent<Teller>()->log = &log;
        early->SetPosition(Vec2(4.5f, 0));
        Step();
        const char* kind = trigger ? "TriggerEnter" : "CollisionEnter";
        EXPECT_EQ(log, (std::vector<std::string>{std::string("late:") + kind,
                                                 std::string("early:") + kind}));
        rt.Remove(early);
        rt.Remove(late);
        Step();
    }
}

TEST_F(Triggers, CallbacksReachTheBodysObjectAndNameTheOtherCollider) {
    Object* hero = Box("hero", {0, 0}, {1, 1}, true, BodyType::Kinematic);
    Object* limb = Make("limb", {0, 0.5f}, hero);
    auto* limbBox = limb->AddComponent<CircleCollider>();
    limbBox->SetTrigger(true);
    Object* coin = Box("coin", {0, 3}, {0.5f, 0.5f}, false, BodyType::Static, true);
    auto* atHero = hero->AddComponent<Listener>();
    auto* atLimb = limb->AddComponent<Listener>();
    auto* atCoin = coin->AddComponent<Listener>();

    hero->SetPosition(Vec2(0, 2));  // only the limb reaches the coin
    Step();
    EXPECT_EQ(atLimb->calls, std::vector<std::string>{"TriggerEnter:coin"});
    EXPECT_EQ(atHero->calls, std::vector<std::string>{"TriggerEnter:coin"});
    EXPECT_EQ(atCoin->calls, std::vector<std::string>{"TriggerEnter:limb"});
    EXPECT_EQ(atCoin->triggers.front(), limbBox);
    EXPECT_EQ(limbBox->AttachedRigidbody(), hero->GetComponent<Rigidbody>());
    EXPECT_TRUE(limbBox->IsTouching(coin->GetComponent<Collider>()));
}

TEST_F(Triggers, LeavingByDeactivationExitsAtTheNextStepAndRemovalEndsSilently) {
    Object* zone = Box("zone", {0, 0}, {2, 2}, false, BodyType::Static, true);
    auto* atZone = zone->AddComponent<Listener>();
    Object* a = Box("a", {0, 0}, {1, 1}, true, BodyType::Kinematic);
    Object* b = Box("b", {0.2f, 0}, {1, 1}, true, BodyType::Kinematic);
    Step();
    ASSERT_EQ(atZone->Count("TriggerEnter"), 2);

    a->SetActive(false);
    EXPECT_EQ(world->TriggerPairCount(), 1);  // ended at once
    rt.RemoveImmediate(b);
    Step();
    EXPECT_EQ(atZone->Count("TriggerExit"), 1);
    EXPECT_EQ(atZone->calls.back(), "TriggerExit:a");
    EXPECT_EQ(world->TriggerPairCount(), 0);

    a->SetActive(true);  // back in: a new entry
    Step();
    EXPECT_EQ(atZone->Count("TriggerEnter"), 3);
}

// Removes things from inside its callbacks, as bullets and pickups do.
struct Spender : Behaviour {
    enum class Act { DeactivateSelf, RemoveOther, RemoveSelf, DisableOwnCollider } act;
    int* heard = nullptr;  // outlives a bullet that removes itself
    void OnTriggerEnter(Collider* other) override {
        ++*heard;
        switch (act) {
            case Act::DeactivateSelf:
                GetObject()->SetActive(false);
                break;
            case Act::RemoveOther:
                Runtime::Get().RemoveImmediate(other->GetObject());
                break;
            case Act::RemoveSelf:
                Runtime::Get().RemoveImmediate(GetObject());
                break;
            case Act::DisableOwnCollider:
                GetObject()->GetComponent<Collider>()->SetEnabled(false);
        }
    }
};

TEST_F(Triggers, RemovingAnythingFromACallbackIsSafe) {
    using Act = Spender::Act;
    for (Act act :
         {Act::DeactivateSelf, Act::RemoveOther, Act::RemoveSelf, Act::DisableOwnCollider}) {
        rt.NewScene("round");
        Object* bullet = Box("bullet", {0, 0}, {0.5f, 0.5f}, true, BodyType::Kinematic, true);
        int heard = 0;
        auto* spender = bullet->AddComponent<Spender>();
        spender->act = act;
        spender->heard = &heard;
        std::vector<Ref<Listener>> enemies;
        for (int i = 0; i < 3; ++i) {
            Object* e = Box("enemy" + std::to_string(i), {0.1f * i, 0}, {1, 1}, false);
            enemies.push_back(e->AddComponent<Listener>());
        }
        Step();
        int told = 0;
        for (auto& e : enemies)
            if (e) told += e->Count("TriggerEnter");
        if (act == Act::RemoveOther) {
            EXPECT_EQ(heard, 3);  // each enemy met is taken away in turn
        } else {
            EXPECT_EQ(heard, 1) << "the spent bullet hears nothing more";
            EXPECT_LE(told, 1);  // only the enemy whose pair was delivered before it
        }
        Step(3);
        EXPECT_EQ(world->TriggerPairCount(), 0);
    }
}

// Counts what it hears per other collider, so the balance of Enter and Exit can be checked.
struct Tally : Behaviour {
    std::map<Collider*, int> inside;
    void OnTriggerEnter(Collider* other) override { ++inside[other]; }
    void OnTriggerExit(Collider* other) override { --inside[other]; }
};

TEST_F(Triggers, PairsFollowOverlapsExactlyWhileThingsJumpRestAndSleep) {
    // Boxes of 0.4 on a 0.25 grid: two of them either overlap by 0.15 or more or keep 0.1
    // apart, never a borderline touch.
    std::mt19937 random(7);
    auto cell = [&](int n) { return 0.25f * static_cast<int>(random() % n); };
    std::vector<Object*> zones, movers;
    std::vector<Tally*> tallies;
    for (int i = 0; i < 12; ++i) {
        zones.push_back(
            Box("zone", {cell(16), cell(16)}, {0.4f, 0.4f}, false, BodyType::Static, true));
        tallies.push_back(zones.back()->AddComponent<Tally>());
    }
    for (int i = 0; i < 30; ++i)
        movers.push_back(
            Box("mover", {cell(16), cell(16)}, {0.4f, 0.4f}, true, BodyType::Kinematic));
    auto overlap = [](Object* p, Object* q) {
        Vec2 d = p->Position().xy() - q->Position().xy();
        return std::fabs(d.x) < 0.4f && std::fabs(d.y) < 0.4f;
    };
    for (int step = 0; step < 200; ++step) {
        // A third of the movers jump now and then; the rest keep still and fall asleep, and
        // zones are put down among them.
        for (int k = 0; k < 2; ++k) movers[random() % 10]->SetPosition(Vec2(cell(16), cell(16)));
        if (step % 5 == 0) zones[random() % zones.size()]->SetPosition(Vec2(cell(16), cell(16)));
        Step();
        for (size_t z = 0; z < zones.size(); ++z)
            for (Object* m : movers) {
                Collider* mc = m->GetComponent<Collider>();
                bool want = overlap(zones[z], m);
                ASSERT_EQ(zones[z]->GetComponent<Collider>()->IsTouching(mc), want)
                    << "step " << step;
                ASSERT_EQ(tallies[z]->inside[mc], want ? 1 : 0) << "step " << step;
            }
    }
    int sleeping = 0;
    for (Object* m : movers) sleeping += !m->GetComponent<Rigidbody>()->IsAwake();
    EXPECT_GE(sleeping, 20);  // resting pairs were part of it
}

TEST_F(Triggers, ZonesThatRestLongMeetAMoverWhereverTheyWereMovedResizedOrSwitched) {
    // Zones wait along (and above) a runner's path for many steps; some are changed before it
    // comes: each one is met where it stands then, as it is then.
    Object* runner = Box("runner", {0, 0}, {0.4f, 0.4f}, true, BodyType::Kinematic);
    runner->AddComponent<Runner>();
    std::map<std::string, Object*> zones;
    auto zone = [&](const std::string& name, Vec2 at, bool body = false) {
        zones[name] = Box(name, at, {0.5f, 0.5f}, body, BodyType::Static, true);
        zones[name]->AddComponent<Listener>();
    };
    zone("onPath", {4, 0});
    zone("aboveStays", {6, 3});
    zone("switchedOff", {8, 0});
    zone("switchedOffAndOn", {10, 0});
    zone("movedDown", {12, 3});
    zone("grownDown", {14, 3});
    zone("shrunk", {16, 0});
    zone("bodyMovedDown", {18, 3}, true);
    zone("movedAway", {20, 0});
    Step(30);  // the runner at about 3, every zone long at rest
    zones["switchedOff"]->SetActive(false);
    zones["switchedOffAndOn"]->SetActive(false);
    Step();
    zones["switchedOffAndOn"]->SetActive(true);
    zones["movedDown"]->SetPosition(Vec2(12, 0));
    zones["grownDown"]->GetComponent<BoxCollider>()->SetSize({0.5f, 6.5f});
    zones["shrunk"]->GetComponent<BoxCollider>()->SetSize({0.5f, 0.02f});
    zones["shrunk"]->SetPosition(Vec2(16, 1));
    zones["bodyMovedDown"]->SetPosition(Vec2(18, 0));
    zones["movedAway"]->SetPosition(Vec2(20, 3));
    Step(250);  // past them all
    ASSERT_GT(runner->Position().x, 22);
    const std::map<std::string, int> want = {
        {"onPath", 1},           {"aboveStays", 0},    {"switchedOff", 0},
        {"switchedOffAndOn", 1}, {"movedDown", 1},     {"grownDown", 1},
        {"shrunk", 0},           {"bodyMovedDown", 1}, {"movedAway", 0}};
    for (auto& [name, entries] : want) {
        auto* heard = zones[name]->GetComponent<Listener>();
        EXPECT_EQ(heard->Count("TriggerEnter"), entries) << name;
        EXPECT_EQ(heard->Count("TriggerExit"), entries) << name;
    }
}

}  // namespace
}  // namespace physics_test
