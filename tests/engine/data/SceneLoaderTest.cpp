// Scene data: fields filled through the type table, defaults, references, templates, and
// errors that name the file, the object and the field.
#include <gtest/gtest.h>

#include "engine/base/Behaviour.h"
#include "engine/base/Log.h"
#include "engine/base/Runtime.h"
#include "engine/data/AssetStore.h"
#include "engine/data/Fields.h"
#include "engine/data/SceneLoader.h"

using namespace eng;

namespace {

enum class Mode { Slow, Fast };

struct Entry {
    int point = 0;
    int star = 0;
    static void Describe(StructTable<Entry>& t) {
        t.Field("point", &Entry::point).Field("star", &Entry::star);
    }
};

struct Probe : Behaviour {
    int hp = 10;  // default when the data is silent
    float speed = 1;
    std::string label;
    Vec2 dir;
    Color tint;
    Mode mode = Mode::Slow;
    std::vector<int> steps;
    Ref<Object> friendObject;
    Ref<Probe> buddy;
    Template bullet;
    std::vector<Entry> entries;
    int hits = 0;
    int awakeHp = -1;
    bool friendSeenInAwake = false;
    void Awake() override {
        awakeHp = hp;
        friendSeenInAwake = static_cast<bool>(friendObject);
    }
    void Hit(int n) { hits += n; }
    static void Describe(TypeTable<Probe>& t) {
        t.Field("hp", &Probe::hp)
            .Field("speed", &Probe::speed)
            .Field("label", &Probe::label)
            .Field("dir", &Probe::dir)
            .Field("tint", &Probe::tint)
            .Field("mode", &Probe::mode)
            .Field("steps", &Probe::steps)
            .Field("friend", &Probe::friendObject)
            .Field("buddy", &Probe::buddy)
            .Field("bullet", &Probe::bullet)
            .Field("entries", &Probe::entries)
            .Op("Hit", &Probe::Hit);
    }
};

struct Fixture : ::testing::Test {
    Runtime rt{Settings()};
    AssetStore assets{std::string(RUNNER_FIXTURES) + "/loader"};
    SceneLoader loader{rt, assets};

    static ProjectSettings Settings() {
        ProjectSettings s;
        s.layers[9] = "Enemy";
        s.tags.push_back("Enemy");
        return s;
    }
    void SetUp() override {
        TypeRegistry::Get().Register<Probe>("Probe");
        rt.SetSceneSource(loader.Source());
    }
};

}  // namespace

template <>
struct eng::EnumNames<Mode> {
    static constexpr std::array<std::pair<const char*, Mode>, 2> values{
        {{"Slow", Mode::Slow}, {"Fast", Mode::Fast}}};
};

namespace {

TEST_F(Fixture, FieldsAreFilledBeforeAwakeAndDefaultsStayWhereDataIsSilent) {
    std::string error;
    ASSERT_TRUE(rt.LoadScene("Probe", &error)) << error;
    Object* level = rt.ActiveScene()->Find("Level");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->Tag(), "Enemy");
    EXPECT_EQ(level->Layer(), 9);
    EXPECT_EQ(level->Position(), (Vec3{1, 2, 3}));
    auto* p = level->GetComponent<Probe>();
    EXPECT_EQ(p->awakeHp, 7);
    EXPECT_TRUE(p->friendSeenInAwake) << "references are resolved before Awake";
    EXPECT_FLOAT_EQ(p->speed, 2.5f);
    EXPECT_EQ(p->label, "walker");
    EXPECT_EQ(p->dir, (Vec2{1, -1}));
    EXPECT_FLOAT_EQ(p->tint.a, 128 / 255.0f);
    EXPECT_EQ(p->mode, Mode::Fast);
    EXPECT_EQ(p->steps, (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(p->entries.size(), 1u);
    EXPECT_EQ(p->entries[0].point, 800);
    Object* eye = level->Find("Eye");
    EXPECT_EQ(p->friendObject.Get(), eye);
    EXPECT_EQ(p->buddy.Get(), eye->GetComponent<Probe>());
    EXPECT_FALSE(eye->ActiveSelf());
    EXPECT_EQ(eye->GetComponent<Probe>()->hp, 10);
    EXPECT_EQ(eye->GetComponent<Probe>()->awakeHp, -1) << "inactive objects are not awoken";

    Object* placed = level->Find("Placed");
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->GetComponent<Probe>()->hp, 99) << "instance overrides merge";
    EXPECT_EQ(placed->GetComponent<Probe>()->label, "bullet") << "template values stay";
    EXPECT_EQ(placed->GetComponent<Probe>()->friendObject.Get(), placed->Find("Spark"));
}

TEST_F(Fixture, TemplatesAreCopiedAtAPositionUnderAParentAndOperationsAreCalledByName) {
    ASSERT_TRUE(rt.LoadScene("Probe"));
    auto* p = rt.ActiveScene()->Find("Level")->GetComponent<Probe>();
    Object* copy = Instantiate(p->bullet, Vec3{4, 5, 0});
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Position().xy(), (Vec2{4, 5}));
    EXPECT_EQ(copy->GetComponent<Probe>()->awakeHp, 10);
    EXPECT_EQ(copy->GetComponent<Probe>()->friendObject.Get(), copy->Find("Spark"));
    Object* under = Instantiate(p->bullet, Vec3{2, 0, 0}, p->GetObject());
    EXPECT_EQ(under->Parent(), p->GetObject());
    EXPECT_FLOAT_EQ(under->Position().x, 2);

    EXPECT_TRUE(copy->SendMessage("Hit", MessageArg::Int(3)));
    EXPECT_EQ(copy->GetComponent<Probe>()->hits, 3);
    EXPECT_FALSE(copy->SendMessage("Nothing"));
}

TEST_F(Fixture, CheckingReportsEveryErrorWithFileObjectAndField) {
    auto errors = loader.CheckFile("scenes/Broken.json");
    std::string all;
    for (auto& e : errors) all += e + "\n";
    EXPECT_EQ(errors.size(), 5u) << all;
    auto has = [&](const std::string& s) { return all.find(s) != std::string::npos; };
    EXPECT_TRUE(has("scenes/Broken.json: Bad: Probe.speed: expected a number, found a string"))
        << all;
    EXPECT_TRUE(has("scenes/Broken.json: Worse: layer: unknown layer \"Nowhere\"")) << all;
    EXPECT_TRUE(has("scenes/Broken.json: Lost: Probe.friend: no object \"Nobody\"")) << all;
    EXPECT_TRUE(has("scenes/Broken.json: Lost: unknown component type \"Ghost\"")) << all;
    EXPECT_TRUE(has("Probe.hpp: unknown field")) << all;

    EXPECT_TRUE(loader.CheckFile("scenes/Probe.json").empty());
    ASSERT_EQ(loader.CheckFile("scenes/NotJson.json").size(), 1u);
    EXPECT_NE(loader.CheckFile("scenes/NotJson.json")[0].find("not valid JSON"), std::string::npos);
    ASSERT_EQ(loader.CheckFile("scenes/Missing.json").size(), 1u);
}

TEST_F(Fixture, ABrokenSceneStopsCleanlyAndKeepsTheOldOne) {
    ASSERT_TRUE(rt.LoadScene("Probe"));
    std::string error;
    EXPECT_FALSE(rt.LoadScene("Broken", &error));
    EXPECT_NE(error.find("Probe.speed"), std::string::npos);
    EXPECT_NE(rt.ActiveScene()->Find("Level"), nullptr);
}

TEST_F(Fixture, AFailedBuildLeavesNoHalfBuiltObjects) {
    rt.NewScene("Empty");
    std::string error;
    auto data = nlohmann::json::parse(
        R"({"objects": [{"name": "Root", "children": [{"name": "Kid",
            "components": [{"type": "Probe", "hp": "x"}]}]}]})");
    EXPECT_FALSE(loader.BuildScene(data, "inline.json", error));
    EXPECT_NE(error.find("inline.json: Root/Kid: Probe.hp"), std::string::npos) << error;
    EXPECT_EQ(rt.ActiveScene()->Find("Root"), nullptr);
    EXPECT_TRUE(rt.ActiveScene()->Roots().empty());
}

TEST_F(Fixture, AsyncLoadsReportProgressAndActivateAfterSomeFrames) {
    auto load = rt.LoadSceneAsync("Probe");
    EXPECT_FALSE(load->IsDone());
    rt.Frame(0.016f);
    EXPECT_FALSE(load->IsDone());
    EXPECT_GT(load->Progress(), 0);
    int frames = 1;
    while (!load->IsDone() && frames < 10) {
        rt.Frame(0.016f);
        ++frames;
    }
    EXPECT_TRUE(load->IsDone());
    EXPECT_EQ(rt.ActiveScene()->Name(), "Probe");
    EXPECT_NE(rt.ActiveScene()->Find("Level"), nullptr);
}

TEST(ProjectSettingsFile, LayersPairsTagsAndNumbers) {
    ProjectSettings s;
    std::string error;
    ASSERT_TRUE(ReadProjectSettings(R"({"layers": {"Default": 0, "Player": 8, "Enemy": 9},
        "ignoreCollisions": [["Player", "Enemy"]], "tags": ["Player"], "fixedStep": 0.02,
        "gravity": [0, -20]})",
                                    s, error))
        << error;
    EXPECT_EQ(s.LayerNumber("Enemy"), 9);
    EXPECT_EQ(s.LayerNumber("Wall"), -1);
    EXPECT_FALSE(s.LayersCollide(8, 9));
    EXPECT_TRUE(s.LayersCollide(8, 8));
    EXPECT_TRUE(s.HasTag("Player"));
    EXPECT_FLOAT_EQ(s.gravity.y, -20);
    EXPECT_FALSE(ReadProjectSettings(R"({"layers": {"A": 40}})", s, error));
    EXPECT_NE(error.find("layers.A"), std::string::npos);
    EXPECT_FALSE(ReadProjectSettings(R"({"ignoreCollisions": [["A", "B"]]})", s, error));
}

}  // namespace
