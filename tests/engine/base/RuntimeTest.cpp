// Lifecycle order, removal, weak handles and activity of scene objects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Behaviour.h"
#include "engine/base/Runtime.h"
#include "engine/base/Time.h"

using namespace eng;

namespace {

// Shared by all the recorders, so one list shows the order of steps across objects. The fixture
// clears it before each test, and tests clear it again to look at a single frame.
std::vector<std::string> journal;

// Writes "tag.Step" to the journal for each lifecycle call; the tag tells apart several recorders
// in one test.
struct Recorder : Behaviour {
    explicit Recorder(std::string t = "r") : tag(std::move(t)) {}
    std::string tag;
    void Awake() override { journal.push_back(tag + ".Awake"); }
    void OnEnable() override { journal.push_back(tag + ".OnEnable"); }
    void Start() override { journal.push_back(tag + ".Start"); }
    void FixedUpdate() override { journal.push_back(tag + ".FixedUpdate"); }
    void Update() override { journal.push_back(tag + ".Update"); }
    void OnDisable() override { journal.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { journal.push_back(tag + ".OnDestroy"); }
};

// Creates a child recorder during its first Update, like a shot spawning a bullet.
struct Spawner : Recorder {
    Spawner() : Recorder("s") {}
    bool spawned = false;
    void Update() override {
        Recorder::Update();
        // Without this guard each later frame would add another bullet and the expected journals
        // would not hold.
        if (spawned) return;
        spawned = true;
        Object* o = Runtime::Get().CreateObject("bullet");
        // No batch is open, so Awake and OnEnable run inside this call and land in the journal
        // right after "s.Update".
        o->AddComponent<Recorder>("b");
    }
};

struct RuntimeTest : ::testing::Test {
    Runtime rt;
    void SetUp() override { journal.clear(); }
};

TEST_F(RuntimeTest, LifecycleRunsInOrderAndObjectsMadeMidFrameStartBeforeTheirFirstStep) {
    Object* o = rt.CreateObject("spawner");
    o->AddComponent<Spawner>();
    // Start is absent here: it waits for the first frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"s.Awake", "s.OnEnable"}));
    journal.clear();

    rt.Frame(0.02f);  // one physics step, then the frame step that spawns
    // The bullet has neither Start nor Update in the frame that made it, although it was made
    // during the frame step.
    EXPECT_EQ(journal, (std::vector<std::string>{"s.Start", "s.FixedUpdate", "s.Update", "b.Awake",
                                                 "b.OnEnable"}));
    journal.clear();
    rt.Frame(0.02f);
    // b starts ahead of all the physics steps of this frame, then follows s in each kind of step
    // because it was added later.
    EXPECT_EQ(journal, (std::vector<std::string>{"b.Start", "s.FixedUpdate", "b.FixedUpdate",
                                                 "s.Update", "b.Update"}));
}

TEST_F(RuntimeTest, BatchedObjectsAwakeOnlyWhenTheBatchCloses) {
    rt.BeginBatch();
    Object* parent = rt.CreateObject("p");
    parent->AddComponent<Recorder>("p");
    Object* child = rt.CreateObject("c", parent);
    child->AddComponent<Recorder>("c");
    Object* hidden = rt.CreateObject("h", parent);
    hidden->AddComponent<Recorder>("h");
    // Switched off before the batch closes, so EndBatch passes it over without even an Awake.
    hidden->SetActive(false);
    EXPECT_TRUE(journal.empty());
    rt.EndBatch();
    // Parents come before children, and each object gets both its calls before the next one gets
    // any.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable"}));
    journal.clear();
    // The first activation makes up for the Awake that was skipped, then enables.
    hidden->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"h.Awake", "h.OnEnable"}));
}

// Looks for an active child during Awake, as managers that find their panels do.
struct ChildFinder : Behaviour {
    bool foundActiveChild = false;
    void Awake() override {
        for (auto& c : GetObject()->Children()) foundActiveChild |= c->ActiveInHierarchy();
        journal.push_back("finder.Awake");
    }
};

TEST_F(RuntimeTest, ABatchIsActiveInTheHierarchyBeforeTheFirstAwake) {
    rt.BeginBatch();
    Object* parent = rt.CreateObject("p");
    auto* finder = parent->AddComponent<ChildFinder>();
    Object* child = rt.CreateObject("c", parent);
    child->AddComponent<Recorder>("c");
    rt.EndBatch();
    EXPECT_TRUE(finder->foundActiveChild);
    // The child was seen as active although its own Awake came after the finder's.
    EXPECT_EQ(journal, (std::vector<std::string>{"finder.Awake", "c.Awake", "c.OnEnable"}));
}

TEST_F(RuntimeTest, ActivityFollowsTheHierarchy) {
    Object* parent = rt.CreateObject("p");
    Object* child = rt.CreateObject("c", parent);
    auto* r = child->AddComponent<Recorder>();
    parent->SetActive(false);
    // A parent's switch leaves the child's own flag alone; only the state worked out through the
    // hierarchy changes.
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_FALSE(r->ActiveAndEnabled());
    // Drops the entries written so far, such as those of creation, so that the frame alone is
    // judged.
    journal.clear();
    rt.Frame(0.02f);
    EXPECT_TRUE(journal.empty()) << "an inactive object takes no steps";
    parent->SetActive(true);
    EXPECT_TRUE(r->ActiveAndEnabled());
    // Disabling calls OnDisable at once, with no frame needed.
    r->SetEnabled(false);
    EXPECT_EQ(journal.back(), "r.OnDisable");
}

TEST_F(RuntimeTest, RemovalIsDeferredUnlessImmediateAndRefsEmptyAfterwards) {
    Object* a = rt.CreateObject("a");
    Object* child = rt.CreateObject("child", a);
    auto* rec = child->AddComponent<Recorder>();
    // Weak handles: they test false once their target is gone, where the raw pointers above would
    // dangle.
    Ref<Object> refA(a), refChild(child);
    Ref<Recorder> refRec(rec);

    rt.Remove(a);
    EXPECT_TRUE(refA) << "deferred removal waits for the end of the frame";
    // Even a frame of zero length carries out pending removals, and the child and its component go
    // with the parent.
    rt.Frame(0.0f);
    EXPECT_FALSE(refA);
    EXPECT_FALSE(refChild);
    EXPECT_FALSE(refRec);
    EXPECT_EQ(journal.back(), "r.OnDestroy");

    Object* b = rt.CreateObject("b");
    Ref<Object> refB(b);
    rt.RemoveImmediate(b);
    EXPECT_FALSE(refB);
    EXPECT_EQ(rt.FindObject("b"), nullptr);
}

TEST_F(RuntimeTest, KeptObjectsSurviveSceneChangesAndOthersGo) {
    Object* keep = rt.CreateObject("manager");
    Object* level = rt.CreateObject("level");
    Ref<Object> refKeep(keep), refLevel(level);
    // Must come before the scene change, which removes the objects not marked this way.
    rt.KeepAcrossScenes(keep);
    rt.NewScene("Next");
    EXPECT_TRUE(refKeep);
    EXPECT_FALSE(refLevel);
    EXPECT_EQ(rt.ActiveScene()->Name(), "Next");
    // The kept object is the same one, at the same address, and can still be found by name from
    // the new scene.
    EXPECT_EQ(rt.FindObject("manager"), keep);
}

TEST_F(RuntimeTest, TransformsComposeThroughParentsAndTranslateFollowsOwnAxes) {
    Object* parent = rt.CreateObject("p");
    parent->SetPosition(Vec3{10, 0, 1});
    parent->SetLocalScale({2, 2});
    Object* child = rt.CreateObject("c", parent);
    child->SetLocalPosition({1, 1, 2});
    // The parent's scale applies before its offset: x is 10 + 2 * 1 = 12 and y is 0 + 2 * 1 = 2.
    // Depth is not scaled, so z is 1 + 2 = 3.
    EXPECT_FLOAT_EQ(child->Position().x, 12);
    EXPECT_FLOAT_EQ(child->Position().y, 2);
    EXPECT_FLOAT_EQ(child->Position().z, 3);

    Object* o = rt.CreateObject("o");
    o->SetRotation(90);
    o->Translate({1, 0});  // own right is world up
    EXPECT_NEAR(o->Position().x, 0, 1e-5);
    EXPECT_NEAR(o->Position().y, 1, 1e-5);
    // World space ignores the rotation, so this moves x from 0 to 1.
    o->Translate({1, 0}, Space::World);
    EXPECT_NEAR(o->Position().x, 1, 1e-5);

    // Re-parenting keeps the world position.
    child->SetParent(nullptr);
    EXPECT_FLOAT_EQ(child->Position().x, 12);
    // The scale that came from the parent is now the child's own: 2 * 1 = 2.
    EXPECT_FLOAT_EQ(child->LocalScale().x, 2);
}

// Not derived from any component class, so finding it means casting across from the component to
// its interface.
struct Hittable {
    virtual ~Hittable() = default;
    virtual int Hits() const = 0;
};
struct Target : Behaviour, Hittable {
    int Hits() const override { return 3; }
};

TEST_F(RuntimeTest, ComponentsAreFoundByClassOrInterfaceOnTheObjectOrInChildren) {
    Object* root = rt.CreateObject("root");
    Object* child = rt.CreateObject("child", root);
    child->AddComponent<Target>();
    // The plain lookup stays on the object itself and does not see the child's component.
    EXPECT_EQ(root->GetComponent<Hittable>(), nullptr);
    ASSERT_NE(root->GetComponentInChildren<Hittable>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Hittable>()->Hits(), 3);
    child->SetActive(false);
    // Inactive children are skipped unless the caller passes true.
    EXPECT_EQ(root->GetComponentInChildren<Target>(), nullptr);
    EXPECT_NE(root->GetComponentInChildren<Target>(true), nullptr);
    // Lookup by name still finds the child, which is inactive at this point.
    EXPECT_EQ(root->Find("child"), child);
}

TEST_F(RuntimeTest, PhysicsStepsFollowScaledTime) {
    Object* o = rt.CreateObject("o");
    o->AddComponent<Recorder>();
    // Runs one frame and gives its number of physics steps. The journal keeps that frame's
    // entries, which the check on Update below relies on.
    auto steps = [&](float dt) {
        journal.clear();
        rt.Frame(dt);
        return std::count(journal.begin(), journal.end(), "r.FixedUpdate");
    };
    // A frame of no time takes no physics step, and gets Start out of the way.
    steps(0);  // Start
    // 0.1 s holds five steps of 0.02 s.
    EXPECT_EQ(steps(0.1f), 5);
    Time::timeScale = 0;
    EXPECT_EQ(steps(0.1f), 0);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "r.Update"), 1)
        << "frames still run while time is stopped";
    EXPECT_EQ(Time::deltaTime, 0);
    Time::timeScale = 0.25f;
    // Each frame gives 0.08 * 0.25 = 0.02 s of game time, one step, so the two frames make 2.
    EXPECT_EQ(steps(0.08f) + steps(0.08f), 2);
}

// Each overrides only some steps; the frame loop leaves the others out after their default
// has run once, and the steps that remain keep their order through removals and additions.
struct UpdateOnly : Behaviour {
    explicit UpdateOnly(std::string t) : tag(std::move(t)) {}
    std::string tag;
    void Start() override { journal.push_back(tag + ".Start"); }
    void Update() override { journal.push_back(tag + ".Update"); }
};
struct FixedOnly : Behaviour {
    void Start() override { journal.push_back("f.Start"); }
    void FixedUpdate() override { journal.push_back("f.FixedUpdate"); }
};
struct StartOnly : Behaviour {
    void Start() override { journal.push_back("n.Start"); }
};
// Changes the set of behaviours while the loop is walking it. Its frame counter advances in Update
// alone, so every test frame must hold exactly one physics step; a second one would remove victim
// twice.
struct Director : Behaviour {
    Object* victim = nullptr;
    Behaviour* toggled = nullptr;
    int frame = 0;
    void FixedUpdate() override {
        journal.push_back("d.FixedUpdate");
        if (frame == 1) {
            Runtime::Get().RemoveImmediate(victim);
            Runtime::Get().CreateObject("late")->AddComponent<UpdateOnly>("late");
        }
    }
    void Update() override {
        journal.push_back("d.Update");
        // By now this frame's physics step is over, so switching f off or on shows from the next
        // frame.
        if (frame == 2) toggled->SetEnabled(false);
        if (frame == 3) toggled->SetEnabled(true);
        ++frame;
    }
};

TEST_F(RuntimeTest, StepsLeaveOutDefaultsAndKeepTheirOrderThroughRemovalsAndAdditions) {
    Object* u = rt.CreateObject("u");
    u->AddComponent<UpdateOnly>("u");
    rt.CreateObject("n")->AddComponent<StartOnly>();
    auto* f = rt.CreateObject("f")->AddComponent<FixedOnly>();
    auto* d = rt.CreateObject("d")->AddComponent<Director>();
    // Must be set before the frames run, since Director uses both pointers without checking them.
    d->victim = u;
    d->toggled = f;
    using J = std::vector<std::string>;
    // Row i is the frame in which Director's counter equals i. When f returns in the fifth row it
    // is back ahead of d, its old place, and does not start a second time.
    const J frames[] = {
        {"u.Start", "n.Start", "f.Start", "f.FixedUpdate", "d.FixedUpdate", "u.Update", "d.Update"},
        // u removed inside the physics step, late made there: it starts before the frame step.
        {"f.FixedUpdate", "d.FixedUpdate", "late.Start", "d.Update", "late.Update"},
        {"f.FixedUpdate", "d.FixedUpdate", "d.Update", "late.Update"},  // f switched off
        {"d.FixedUpdate", "d.Update", "late.Update"},                   // and on again
        {"f.FixedUpdate", "d.FixedUpdate", "d.Update", "late.Update"},
        {"f.FixedUpdate", "d.FixedUpdate", "d.Update", "late.Update"},
    };
    for (size_t i = 0; i < std::size(frames); ++i) {
        journal.clear();
        // Exactly one physics step long.
        rt.Frame(0.02f);
        EXPECT_EQ(journal, frames[i]) << "frame " << i + 1;
    }
    int visited = 0;
    rt.ForEachBehaviour([&](Behaviour*) { ++visited; });
    // n, f, d and late; u was removed. n counts although it appears in no row after the first.
    EXPECT_EQ(visited, 4) << "every live behaviour is still known, whatever steps it takes";
}

}  // namespace
