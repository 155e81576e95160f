// Scene data: fields filled through the type table, defaults, references, templates, and
// errors that name the file, the object and the field.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/base/Behaviour.h"
#include "engine/base/Log.h"
#include "engine/base/Runtime.h"
#include "engine/data/AssetStore.h"
#include "engine/data/Fields.h"
#include "engine/data/SceneLoader.h"
#include "engine/physics/Register.h"
#include "engine/render/Register.h"

using namespace eng;

namespace {

// Scene data names these values as text through the EnumNames specialization further down, which
// has to list every value that data may use.
enum class Mode { Slow, Fast };

// A plain struct used as a list element. It is described through a StructTable, so its fields can
// be filled and checked like those of a component.
struct Entry {
    int point = 0;
    int star = 0;
    static void Describe(StructTable<Entry>& t) {
        t.Field("point", &Entry::point).Field("star", &Entry::star);
    }
};

// Carries one field of nearly every kind the loader can fill, plus counters that data cannot
// reach: hits, awakeHp and friendSeenInAwake are left out of Describe and change only through Hit
// and Awake.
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
    // Stays at -1 until Awake runs, which tells an object that was never awoken from one awoken
    // with the default hp of 10.
    int awakeHp = -1;
    bool friendSeenInAwake = false;
    // Takes a snapshot of what is already filled in. Looking at hp or the reference after loading
    // could not show whether they were set before Awake or after it.
    void Awake() override {
        awakeHp = hp;
        friendSeenInAwake = static_cast<bool>(friendObject);
    }
    void Hit(int n) { hits += n; }
    // The quoted keys are what scene data uses, and they need not match the members: "friend" is a
    // C++ keyword, so its member is called friendObject. Op makes Hit callable by name through
    // SendMessage.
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

// Members are constructed in the order they are declared, and the loader is built from the runtime
// and the store, so it has to stay below both of them.
struct Fixture : ::testing::Test {
    Runtime rt{Settings()};
    AssetStore assets{std::string(RUNNER_FIXTURES) + "/loader"};
    SceneLoader loader{rt, assets};

    static ProjectSettings Settings() {
        ProjectSettings s;
        // Scenes refer to layers and tags by name, so "Enemy" has to exist here before the fixture
        // scene can put its object on layer 9 with that tag.
        s.layers[9] = "Enemy";
        s.tags.push_back("Enemy");
        return s;
    }
    void SetUp() override {
        TypeRegistry::Get().Register<Probe>("Probe");
        // With the loader as scene source, rt.LoadScene("Probe") can be called by bare scene name
        // in the tests below.
        rt.SetSceneSource(loader.Source());
    }
};

}  // namespace

// A specialization must be declared in a namespace that encloses its template, so the anonymous
// namespace is closed before this one and opened again after it.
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
    // 7 is neither the default 10 nor the unset mark -1, so the value from the data was in place
    // when Awake ran.
    EXPECT_EQ(p->awakeHp, 7);
    EXPECT_TRUE(p->friendSeenInAwake) << "references are resolved before Awake";
    EXPECT_FLOAT_EQ(p->speed, 2.5f);
    EXPECT_EQ(p->label, "walker");
    EXPECT_EQ(p->dir, (Vec2{1, -1}));
    // Colour channels are kept as floats, so a byte value of 128 becomes 128 / 255, about 0.502.
    EXPECT_FLOAT_EQ(p->tint.a, 128 / 255.0f);
    EXPECT_EQ(p->mode, Mode::Fast);
    EXPECT_EQ(p->steps, (std::vector<int>{1, 2, 3}));
    // Asserted rather than expected, since the next line indexes the list.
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
    // A reference inside a template must lead to the instance's own child and not to one belonging
    // to the template or to another copy.
    EXPECT_EQ(placed->GetComponent<Probe>()->friendObject.Get(), placed->Find("Spark"));
}

TEST_F(Fixture, TemplatesAreCopiedAtAPositionUnderAParentAndOperationsAreCalledByName) {
    ASSERT_TRUE(rt.LoadScene("Probe"));
    auto* p = rt.ActiveScene()->Find("Level")->GetComponent<Probe>();
    Object* copy = Instantiate(p->bullet, Vec3{4, 5, 0});
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Position().xy(), (Vec2{4, 5}));
    // No frame has run since the copy was made. Getting 10 instead of -1 shows that Instantiate
    // itself awakens the object.
    EXPECT_EQ(copy->GetComponent<Probe>()->awakeHp, 10);
    EXPECT_EQ(copy->GetComponent<Probe>()->friendObject.Get(), copy->Find("Spark"));
    Object* under = Instantiate(p->bullet, Vec3{2, 0, 0}, p->GetObject());
    EXPECT_EQ(under->Parent(), p->GetObject());
    // The position is meant in world space even with a parent. Level stands at x = 1, so a
    // position taken as local would have come out as 3 here.
    EXPECT_FLOAT_EQ(under->Position().x, 2);

    // The text "Hit" is looked up among the operations named in Describe, and the result tells
    // whether a receiver was found: true here, false for "Nothing" below.
    EXPECT_TRUE(copy->SendMessage("Hit", MessageArg::Int(3)));
    EXPECT_EQ(copy->GetComponent<Probe>()->hits, 3);
    EXPECT_FALSE(copy->SendMessage("Nothing"));
}

TEST_F(Fixture, CheckingReportsEveryErrorWithFileObjectAndField) {
    auto errors = loader.CheckFile("scenes/Broken.json");
    std::string all;
    for (auto& e : errors) all += e + "\n";
    // Only expected, so that a wrong count still lets the checks below show which message is
    // absent. The count also catches extra errors that those text searches would overlook.
    EXPECT_EQ(errors.size(), 5u) << all;
    auto has = [&](const std::string& s) { return all.find(s) != std::string::npos; };
    EXPECT_TRUE(has("scenes/Broken.json: Bad: Probe.speed: expected a number, found a string"))
        << all;
    EXPECT_TRUE(has("scenes/Broken.json: Worse: layer: unknown layer \"Nowhere\"")) << all;
    EXPECT_TRUE(has("scenes/Broken.json: Lost: Probe.friend: no object \"Nobody\"")) << all;
    EXPECT_TRUE(has("scenes/Broken.json: Lost: unknown component type \"Ghost\"")) << all;
    EXPECT_TRUE(has("Probe.hpp: unknown field")) << all;

    EXPECT_TRUE(loader.CheckFile("scenes/Probe.json").empty());
    // A file that cannot be parsed yields exactly one error, and so does a file that does not
    // exist. The assertion guards the index on the next line.
    ASSERT_EQ(loader.CheckFile("scenes/NotJson.json").size(), 1u);
    EXPECT_NE(loader.CheckFile("scenes/NotJson.json")[0].find("not valid JSON"), std::string::npos);
    ASSERT_EQ(loader.CheckFile("scenes/Missing.json").size(), 1u);
}

TEST_F(Fixture, ABrokenSceneStopsCleanlyAndKeepsTheOldOne) {
    ASSERT_TRUE(rt.LoadScene("Probe"));
    std::string error;
    EXPECT_FALSE(rt.LoadScene("Broken", &error));
    EXPECT_NE(error.find("Probe.speed"), std::string::npos);
    // The old scene is still the active one: a load that fails must not have cleared it first.
    EXPECT_NE(rt.ActiveScene()->Find("Level"), nullptr);
}

TEST_F(Fixture, AFailedBuildLeavesNoHalfBuiltObjects) {
    rt.NewScene("Empty");
    std::string error;
    // The bad value sits in the child while the parent has no fault of its own, so a build that
    // merely stopped at the error could leave Root behind in the scene.
    auto data = nlohmann::json::parse(
        R"({"objects": [{"name": "Root", "children": [{"name": "Kid",
            "components": [{"type": "Probe", "hp": "x"}]}]}]})");
    EXPECT_FALSE(loader.BuildScene(data, "inline.json", error));
    EXPECT_NE(error.find("inline.json: Root/Kid: Probe.hp"), std::string::npos) << error;
    EXPECT_EQ(rt.ActiveScene()->Find("Root"), nullptr);
    // Looking for Root by name is not enough, since a leftover could carry another name or none.
    // The scene must have no roots at all.
    EXPECT_TRUE(rt.ActiveScene()->Roots().empty());
}

TEST_F(Fixture, ABuildOfUncheckedDataRefusesAComponentWithoutAType) {
    rt.NewScene("Empty");
    std::string error;
    auto data = nlohmann::json::parse(
        R"({"objects": [{"name": "Root", "components": [{"type": "Probe"}, {"hp": 3}]}]})");
    // BuildScene is called without CheckData before it, so it cannot rely on "type" being there.
    // The first component is valid, which means the refusal comes with the object partly
    // described.
    EXPECT_FALSE(loader.BuildScene(data, "inline.json", error));
    EXPECT_EQ(error, "inline.json: Root: a component needs a \"type\"");
    EXPECT_TRUE(rt.ActiveScene()->Roots().empty());
}

TEST_F(Fixture, AsyncLoadsReportProgressAndActivateAfterSomeFrames) {
    auto load = rt.LoadSceneAsync("Probe");
    EXPECT_FALSE(load->IsDone());
    rt.Frame(0.016f);
    EXPECT_FALSE(load->IsDone());
    EXPECT_GT(load->Progress(), 0);
    // Starts at 1 because one frame has already run above. The limit of 10 makes a load that never
    // finishes fail the test instead of hanging it.
    int frames = 1;
    while (!load->IsDone() && frames < 10) {
        rt.Frame(0.016f);
        ++frames;
    }
    EXPECT_TRUE(load->IsDone());
    EXPECT_EQ(rt.ActiveScene()->Name(), "Probe");
    EXPECT_NE(rt.ActiveScene()->Find("Level"), nullptr);
}

// --- data that must be refused rather than crash -------------------------------------------

std::string Joined(const std::vector<std::string>& errors) {
    // An empty list gives an empty string, so tests can compare with "" to ask for no problems and
    // have the unexpected ones printed when that fails.
    std::string all;
    for (auto& e : errors) all += e + "\n";
    return all;
}

TEST_F(Fixture, ABrokenTemplatePlacedManyTimesGivesAMessageOfBoundedSize) {
    // A template that places itself sixty times, placed sixty times by another, placed twice
    // by the scene: listed in full, its problems multiply to megabytes.
    auto placing = [](const char* name, const char* path) {
        nlohmann::json t{{"name", name}, {"children", nlohmann::json::array()}};
        // Every child is another instance of the given path. With a template's own path this makes
        // a loop, with another path a plain fan-out.
        for (int i = 0; i < 60; ++i) t["children"].push_back({{"template", path}});
        return t.dump();
    };
    loader.Assets().SetMemoryFile("templates/Bomb.json", placing("Bomb", "templates/Bomb.json"));
    loader.Assets().SetMemoryFile("templates/Wide.json", placing("Wide", "templates/Bomb.json"));
    auto scene = nlohmann::json::parse(
        R"({"objects": [{"template": "templates/Wide.json"}, {"template": "templates/Wide.json"}]})");
    // Listed in full this would be 2 instances of Wide, times 60 Bombs, times 60 placements of
    // itself: 7,200 problems, each with its own chain of names.
    std::vector<std::string> errors = loader.CheckData(scene, "scenes/Bomb.json");
    // One error for each of the two instances in the scene, with the problems inside the template
    // folded into it. The size limit below therefore applies to each whole message.
    ASSERT_EQ(errors.size(), 2u) << Joined(errors);
    for (const std::string& e : errors) {
        EXPECT_NE(e.find("a template contains itself: templates/Wide.json -> templates/Bomb.json"),
                  std::string::npos);
        EXPECT_NE(e.find("more problems not listed"), std::string::npos);
        EXPECT_LT(e.size(), 100'000u);
    }
    loader.ForgetTemplate("templates/Bomb.json");
    loader.ForgetTemplate("templates/Wide.json");
    loader.Assets().ClearMemoryFiles();
}

TEST_F(Fixture, InstancesTakeTheirOwnOverridesAndChildrenWithoutChangingTheTemplate) {
    assets.SetMemoryFile("templates/Shared.json", R"({"name": "Shared", "components": [
        {"type": "Probe", "hp": 1, "label": "kept"}], "children": [{"name": "A"}]})");
    // One overrides hp and adds a child, Two takes the template as it is, and Three overrides hp
    // with text. Only Three may be reported.
    assets.SetMemoryFile("scenes/Instances.json", R"({"objects": [
        {"template": "templates/Shared.json", "name": "One",
         "components": [{"type": "Probe", "hp": 2}], "children": [{"name": "B"}]},
        {"template": "templates/Shared.json", "name": "Two"},
        {"template": "templates/Shared.json", "name": "Three",
         "components": [{"type": "Probe", "hp": "many"}]}]})");
    // Checked twice: the second time every template entry has been checked before.
    for (int round = 0; round < 2; ++round) {
        std::vector<std::string> errors = loader.CheckFile("scenes/Instances.json");
        ASSERT_EQ(errors.size(), 1u) << Joined(errors);
        EXPECT_EQ(
            errors[0],
            "scenes/Instances.json: Three: Probe.hp: expected a whole number, found a string");
    }
    // The same scene without Three, whose bad override would make the whole build fail.
    auto scene = nlohmann::json::parse(R"({"objects": [
        {"template": "templates/Shared.json", "name": "One",
         "components": [{"type": "Probe", "hp": 2}], "children": [{"name": "B"}]},
        {"template": "templates/Shared.json", "name": "Two"}]})");
    std::string error;
    ASSERT_TRUE(loader.BuildScene(scene, "scenes/Instances.json", error)) << error;
    Object* one = rt.ActiveScene()->Find("One");
    Object* two = rt.ActiveScene()->Find("Two");
    ASSERT_TRUE(one && two);
    EXPECT_EQ(one->GetComponent<Probe>()->hp, 2);
    EXPECT_EQ(one->GetComponent<Probe>()->label, "kept");
    // Two is built after One from the same template. It would show 2 here if One's override had
    // been merged into the shared data instead of a copy.
    EXPECT_EQ(two->GetComponent<Probe>()->hp, 1);
    // Children add up where component fields are overridden: the template's A comes first,
    // followed by the instance's own B.
    ASSERT_EQ(one->Children().size(), 2u);
    EXPECT_EQ(one->Children()[0]->Name(), "A");
    EXPECT_EQ(one->Children()[1]->Name(), "B");
    ASSERT_EQ(two->Children().size(), 1u);
    assets.ClearMemoryFiles();
    loader.ForgetTemplate("templates/Shared.json");
}

TEST_F(Fixture, ATemplateForgottenBetweenLoadsIsReadAgain) {
    assets.SetMemoryFile("scenes/Uses.json",
                         R"({"objects": [{"template": "templates/Changing.json"}]})");
    // Returns the loaded hp as text, or the error when the load fails, so that one comparison
    // covers both outcomes. The gtest ASSERT macros cannot be used in here because they return
    // void.
    auto hpAfterLoad = [&](const char* templateText, bool forget) {
        assets.SetMemoryFile("templates/Changing.json", templateText);
        if (forget) loader.ForgetTemplate("templates/Changing.json");
        std::string error;
        if (!rt.LoadScene("Uses", &error)) return error;
        return std::to_string(rt.ActiveScene()->Find("Changing")->GetComponent<Probe>()->hp);
    };
    EXPECT_EQ(
        hpAfterLoad(R"({"name": "Changing", "components": [{"type": "Probe", "hp": 3}]})", false),
        "3");
    // Read once per run: a changed file counts once the loader forgets what it read.
    EXPECT_EQ(
        hpAfterLoad(R"({"name": "Changing", "components": [{"type": "Probe", "hp": 4}]})", false),
        "3");
    // The text is the same as in the call before and only the forget flag differs, so the change
    // from "3" to "4" comes from forgetting alone.
    EXPECT_EQ(
        hpAfterLoad(R"({"name": "Changing", "components": [{"type": "Probe", "hp": 4}]})", true),
        "4");
    // The message leads from the scene to the instance, then to the template file and the object
    // and field inside it. The instance has no name of its own in the scene, so it appears as
    // "Object".
    EXPECT_EQ(
        hpAfterLoad(R"({"name": "Changing", "components": [{"type": "Probe", "hp": []}]})", true),
        "scenes/Uses.json: Object: template templates/Changing.json: Changing: Probe.hp: "
        "expected a whole number, found a list");
    assets.ClearMemoryFiles();
    loader.ForgetTemplate("templates/Changing.json");
}

TEST_F(Fixture, ATemplateIsCheckedAgainWhenATemplateItNamesIsForgotten) {
    // Gun mentions Shot only in a field and does not place it as a child. That is still a
    // dependency: a fault in Shot makes a scene using Gun faulty.
    assets.SetMemoryFile("templates/Gun.json", R"({"name": "Gun", "components": [
        {"type": "Probe", "bullet": "templates/Shot.json"}]})");
    assets.SetMemoryFile("templates/Shot.json", R"({"name": "Shot"})");
    auto scene = nlohmann::json::parse(R"({"objects": [{"template": "templates/Gun.json"}]})");
    // This first pass gives the loader the chance to remember Gun as free of problems, which is
    // the answer that must not outlive the change to Shot.
    EXPECT_TRUE(loader.CheckData(scene, "scenes/Guns.json").empty());
    assets.SetMemoryFile("templates/Shot.json", R"({"name": "Shot", "speed": 1})");
    // Only Shot is forgotten. Gun's own text has not changed, yet its earlier result has to be
    // dropped along with Shot's.
    loader.ForgetTemplate("templates/Shot.json");
    std::vector<std::string> errors = loader.CheckData(scene, "scenes/Guns.json");
    ASSERT_EQ(errors.size(), 1u) << Joined(errors);
    EXPECT_NE(errors[0].find("templates/Shot.json: Shot: unknown key \"speed\""), std::string::npos)
        << errors[0];
    assets.ClearMemoryFiles();
    loader.ForgetTemplate("templates/Gun.json");
    loader.ForgetTemplate("templates/Shot.json");
}

TEST_F(Fixture, AFileThatIsNotJsonIsRefusedWithTheParsersMessageForItsOwnText) {
    // Whitespace between tokens matters to the parser, and its messages count lines and
    // columns of the file as written.
    const char* texts[] = {
        "[1 2]",
        "{\"name\": \"A\",\n  \"position\": [- 1, 0]}",
        "{\"name\": \"A\", \"active\": tru e}",
        "{\"name\": \"A\",\n\n  \"position\": [1. , 0]}",
        "  \xEF\xBB\xBF{\"name\": \"A\"}",
        "{\"name\": \"A \\\" ,\n b\" \"id\": \"x\"}",
        "{\"name\": \"A\"}\n  x",
        "{\"name\": \"A\n\"}",
        "\n",
    };
    for (const char* text : texts) {
        assets.SetMemoryFile("templates/Text.json", text);
        // All the texts share one path, so without this the loader could answer for the text of
        // the round before.
        loader.ForgetTemplate("templates/Text.json");
        std::string expected;
        try {
            // The expected message is taken from the parser itself, run on the raw text. It
            // therefore keeps matching if the library words its errors differently.
            nlohmann::json parsed = nlohmann::json::parse(text);
            ADD_FAILURE() << "parsed: " << parsed.dump();
        } catch (const nlohmann::json::exception& e) {
            expected = std::string("templates/Text.json: not valid JSON: ") + e.what();
        }
        // If the text did parse, expected is still empty and the round ends here, since there is
        // no message to compare with.
        ASSERT_FALSE(expected.empty()) << text;
        std::vector<std::string> errors = loader.CheckFile("templates/Text.json");
        ASSERT_EQ(errors.size(), 1u) << text << ": " << Joined(errors);
        // Compared in full, including the position the parser reports. Any trimming or rewriting
        // of the text before parsing would shift that position and show up here.
        EXPECT_EQ(errors[0], expected);
    }
    // Spaces inside strings are the data's own, wherever they are.
    assets.SetMemoryFile("templates/Text.json",
                         "{ \"name\" : \" A  b \" ,\n \"components\" : [ {\"type\": \"Probe\", "
                         "\"label\": \"x : [ y ]\"} ] }");
    loader.ForgetTemplate("templates/Text.json");
    ASSERT_TRUE(loader.CheckFile("templates/Text.json").empty());
    Object* o = Instantiate(loader.GetTemplate("templates/Text.json", nullptr), Vec3{});
    ASSERT_NE(o, nullptr);
    // The blanks at both ends and the double one in the middle must survive, so whitespace may be
    // dropped between tokens but not inside a string. The label below tries the same with brackets
    // and a colon.
    EXPECT_EQ(o->Name(), " A  b ");
    EXPECT_EQ(o->GetComponent<Probe>()->label, "x : [ y ]");
    assets.ClearMemoryFiles();
    loader.ForgetTemplate("templates/Text.json");
}

TEST_F(Fixture, AFileWithManyProblemsListsTheFirstTwentyAndSaysThereAreMore) {
    nlohmann::json scene{{"objects", nlohmann::json::array()}};
    // The objects are named O0 to O29 and each has exactly one fault, so the index of an error
    // should equal the number in its object's name.
    for (int i = 0; i < 30; ++i)
        scene["objects"].push_back(
            {{"name", "O" + std::to_string(i)}, {"components", {{{"type", "NoSuchType"}}}}});
    std::vector<std::string> errors = loader.CheckData(scene, "scenes/Many.json");
    // 20 problems plus the closing note make 21. The remaining ten, O20 to O29, are covered by the
    // note.
    ASSERT_EQ(errors.size(), 21u) << Joined(errors);
    EXPECT_NE(errors[0].find("scenes/Many.json: O0"), std::string::npos) << errors[0];
    EXPECT_NE(errors[19].find("scenes/Many.json: O19"), std::string::npos) << errors[19];
    EXPECT_EQ(errors[20], "more problems not listed");
}

TEST_F(Fixture, ATemplateThatContainsItselfIsRefusedNamingTheChain) {
    // The chain starts with the file being checked and ends with the first path that comes round
    // again, so LoopA is listed as A, B, A.
    struct Case {
        const char* file;
        const char* chain;
    } cases[] = {
        {"templates/SelfChild.json", "templates/SelfChild.json -> templates/SelfChild.json"},
        {"templates/LoopA.json",
         "templates/LoopA.json -> templates/LoopB.json -> templates/LoopA.json"},
    };
    for (const Case& c : cases) {
        std::string all = Joined(loader.CheckFile(c.file));
        EXPECT_NE(all.find(std::string("a template contains itself: ") + c.chain),
                  std::string::npos)
            << c.file << ":\n"
            << all;
    }
    // Placed from a scene, the chain starts at the instance.
    auto scene = nlohmann::json::parse(
        R"({"objects": [{"name": "Root", "children": [{"template": "templates/LoopB.json"}]}]})");
    std::string all = Joined(loader.CheckData(scene, "scenes/Loop.json"));
    EXPECT_NE(all.find("scenes/Loop.json: Root"), std::string::npos) << all;
    EXPECT_NE(all.find("templates/LoopB.json -> templates/LoopA.json -> templates/LoopB.json"),
              std::string::npos)
        << all;
    rt.NewScene("Empty");
    std::string error;
    // The build must find the loop too, because without that it would go on placing instances
    // inside each other with no end.
    EXPECT_FALSE(loader.BuildScene(scene, "scenes/Loop.json", error));
    EXPECT_NE(error.find("contains itself"), std::string::npos) << error;
    EXPECT_TRUE(rt.ActiveScene()->Roots().empty());

    // A template that only names itself in a field (a bullet that splits into bullets) is fine.
    EXPECT_EQ(Joined(loader.CheckFile("templates/Splitter.json")), "");
    Template splitter = loader.GetTemplate("templates/Splitter.json", nullptr);
    Object* copy = Instantiate(splitter, Vec3{1, 0, 0});
    ASSERT_NE(copy, nullptr);
    // The copy's own bullet field leads back to the same template data. Naming a template in a
    // field does not place an instance, so there is nothing to unfold.
    EXPECT_EQ(copy->GetComponent<Probe>()->bullet.data, splitter.data);
    EXPECT_NE(copy->Find("Bullet"), nullptr);
}

TEST_F(Fixture, NestingOfAnyDepthIsRefusedWithoutExhaustingTheStack) {
    // Objects inside objects, in one file and through a chain of templates.
    auto nested = [](int levels) {
        nlohmann::json o = {{"name", "Leaf"}};
        // Wraps the leaf in one more box per round, giving levels + 1 objects from top to bottom.
        // With a limit of 100, 99 boxes and the leaf just pass, while 100 boxes and the leaf are
        // one too many.
        for (int i = 0; i < levels; ++i)
            o = nlohmann::json{{"name", "Box"}, {"children", nlohmann::json::array({o})}};
        return nlohmann::json{{"objects", nlohmann::json::array({o})}};
    };
    EXPECT_EQ(Joined(loader.CheckData(nested(SceneLoader::kMaxObjectDepth - 1), "scenes/N.json")),
              "");
    std::string all =
        Joined(loader.CheckData(nested(SceneLoader::kMaxObjectDepth), "scenes/N.json"));
    EXPECT_NE(all.find("objects nested more than 100 deep"), std::string::npos) << all;
    // Each file adds two levels, C and D, and D holds the next file's C. Sixty files and the
    // closing End come to 121 levels, although no single file is nested deeply.
    for (int i = 0; i < 60; ++i) {
        std::string next = "templates/chain/" + std::to_string(i + 1) + ".json";
        assets.SetMemoryFile("templates/chain/" + std::to_string(i) + ".json",
                             R"({"name": "C", "children": [{"name": "D", "children": [
                                 {"template": ")" +
                                 next + R"("}]}]})");
    }
    // The chain ends here without returning to an earlier file, so the refusal can only be about
    // depth and not about a template containing itself.
    assets.SetMemoryFile("templates/chain/60.json", R"({"name": "End"})");
    all = Joined(loader.CheckFile("templates/chain/0.json"));
    EXPECT_NE(all.find("objects nested more than 100 deep"), std::string::npos) << all;

    // JSON nested far deeper than any object could be, in memory and in a file.
    const int deep = 100000;
    // As many brackets are closed as opened, so this is well-formed JSON and only its depth is at
    // fault. It sits inside a field value, where the limit on nested objects does not apply.
    std::string object = R"({"name": "X", "components": [{"type": "Probe", "steps": )" +
                         std::string(deep, '[') + std::string(deep, ']') + "}]}";
    all = Joined(loader.CheckData(nlohmann::json::parse(R"({"objects": [)" + object + "]}"),
                                  "scenes/Deep.json"));
    EXPECT_NE(all.find("scenes/Deep.json: data nested more than 256 levels deep"),
              std::string::npos)
        << all.substr(0, 200);
    assets.SetMemoryFile("templates/Deep.json", object);
    all = Joined(loader.CheckFile("templates/Deep.json"));
    EXPECT_NE(all.find("templates/Deep.json: data nested more than 256 levels deep"),
              std::string::npos)
        << all.substr(0, 200);
    // The third way to the same data: the scene itself is shallow and the depth is met only in the
    // template it places.
    auto scene = nlohmann::json::parse(R"({"objects": [{"template": "templates/Deep.json"}]})");
    all = Joined(loader.CheckData(scene, "scenes/UsesDeep.json"));
    EXPECT_NE(all.find("nested more than 256 levels deep"), std::string::npos) << all;
}

TEST_F(Fixture, TemplatesThatMultiplyPastTheObjectLimitAreRefused) {
    // 400 instances of 400 objects each: 160,400 objects from two small files.
    std::string wide = R"({"name": "Wide", "children": [)";
    std::string row = R"({"name": "Row", "children": [)";
    for (int i = 0; i < 400; ++i) {
        // The comma goes before every entry except the first, because JSON allows none at the end
        // of a list.
        wide += std::string(i ? "," : "") + R"({"template": "templates/Row.json"})";
        row += std::string(i ? "," : "") + R"({"name": "Cell"})";
    }
    assets.SetMemoryFile("templates/Wide.json", wide + "]}");
    assets.SetMemoryFile("templates/Row.json", row + "]}");
    // Row alone has 401 objects, itself and its 400 cells, far below the limit. It is only the
    // multiplication in Wide that is refused.
    EXPECT_EQ(Joined(loader.CheckFile("templates/Row.json")), "");
    // Each Row brings 401 objects, so the limit of 20,000 is passed within the fiftieth: 49 of
    // them make 19,649 and 50 make 20,050.
    std::string all = Joined(loader.CheckFile("templates/Wide.json"));
    EXPECT_NE(all.find("more than 20000 objects"), std::string::npos) << all.substr(0, 300);
}

TEST_F(Fixture, NumbersMustBeFiniteAndFitTheirField) {
    // The cases below use colliders, Rigidbody and SpriteRenderer. Unless these are registered,
    // the errors would be about unknown types instead of numbers.
    RegisterPhysics(TypeRegistry::Get(), assets);
    RegisterRender(TypeRegistry::Get(), assets);
    // Several numbers are picked to look valid once cut down. 4294967297 is 2^32 + 1 and would
    // become 1 in 32 bits, a good hp and the Mode Fast; 4294967296 would become 0. 1e39 is finite
    // as a double but past the largest float, about 3.4e38.
    struct Case {
        const char* object;  // the object's keys besides its name
        const char* message;
    } cases[] = {
        {R"("components": [{"type": "SpriteRenderer", "sortingOrder": 40000}])",
         "X: SpriteRenderer.sortingOrder: number out of range (expected -32768 to 32767)"},
        {R"("components": [{"type": "SpriteRenderer", "sortingOrder": 18446744073709551615}])",
         "X: SpriteRenderer.sortingOrder: number out of range"},
        {R"("components": [{"type": "Probe", "hp": 18446744073709551615}])",
         "X: Probe.hp: number out of range"},
        {R"("components": [{"type": "Probe", "hp": 4294967297}])",
         "X: Probe.hp: number out of range"},
        {R"("components": [{"type": "Probe", "mode": 4294967297}])",
         "X: Probe.mode: unknown value 4294967297"},
        {R"("active": 4294967296)", "X: active: expected true or false"},
        {R"("position": [1e300, 0])", "X: position: number out of range"},
        {R"("position": [0, 2000000])",
         "X: position: number out of range (expected -1e+06 to 1e+06)"},
        {R"("rotation": -1e30)", "X: rotation: number out of range"},
        {R"("scale": [1, 1e5])", "X: scale: number out of range"},
        {R"("components": [{"type": "BoxCollider", "size": [1e39, 1]}])",
         "X: BoxCollider.size: number out of range"},
        {R"("components": [{"type": "BoxCollider", "offset": [0, -1e7]}])",
         "X: BoxCollider.offset: number out of range"},
        {R"("components": [{"type": "Rigidbody", "gravityScale": 1e20}])",
         "X: Rigidbody.gravityScale: number out of range"},
        {R"("components": [{"type": "CircleCollider", "radius": 1e20}])",
         "X: CircleCollider.radius: number out of range"},
        {R"("components": [{"type": "EdgeCollider", "points": [[0, 0], [5e6, 0]]}])",
         "X: EdgeCollider.points[1]: number out of range"},
        {R"("components": [{"type": "Probe", "speed": 1e39, "dir": [0, -1e39]}])",
         "X: Probe.dir: number out of range"},
    };
    for (const Case& c : cases) {
        auto scene =
            nlohmann::json::parse(std::string(R"({"objects": [{"name": "X", )") + c.object + "}]}");
        std::string all = Joined(loader.CheckData(scene, "scenes/N.json"));
        // Only the start of the message has to match, so a case may leave out the allowed range
        // that follows "number out of range".
        EXPECT_NE(all.find(std::string("scenes/N.json: ") + c.message), std::string::npos)
            << c.object << ":\n"
            << all;
        // Built without the check, the same data fails the same way rather than going on.
        rt.NewScene("Empty");
        std::string error;
        EXPECT_FALSE(loader.BuildScene(scene, "scenes/N.json", error)) << c.object;
        // The build is held only to naming the file and the object, not to the exact wording that
        // the check gives.
        EXPECT_NE(error.find("scenes/N.json: X"), std::string::npos) << c.object << ": " << error;
        EXPECT_TRUE(rt.ActiveScene()->Roots().empty()) << c.object;
    }
    // A number past even double's range is no JSON number at all.
    assets.SetMemoryFile("scenes/Overflow.json", R"({"objects": [{"position": [1e400, 0]}]})");
    // 1e400 is beyond the largest double, about 1.8e308, so the parser itself rejects it and the
    // error concerns the file, not the position field.
    std::string all = Joined(loader.CheckFile("scenes/Overflow.json"));
    EXPECT_NE(all.find("scenes/Overflow.json: not valid JSON"), std::string::npos) << all;
    // The limits themselves are allowed: -1e6 for a position, -32768 for a sorting order and
    // 1000000 for a size. Turning by more than a full circle and a negative scale are fine as
    // well.
    auto fine = nlohmann::json::parse(R"({"objects": [{"name": "X", "position": [-1e6, 3.5],
        "rotation": 720, "scale": [-1, 2], "components": [
        {"type": "SpriteRenderer", "sortingOrder": -32768},
        {"type": "BoxCollider", "size": [1000000, 0.5]}]}]})");
    EXPECT_EQ(Joined(loader.CheckData(fine, "scenes/N.json")), "");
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
    // An unknown layer name gives -1, which cannot be mistaken for layer 0, "Default".
    EXPECT_EQ(s.LayerNumber("Wall"), -1);
    EXPECT_FALSE(s.LayersCollide(8, 9));
    // Ignoring the pair Player and Enemy must not stop two objects on the Player layer from
    // colliding with each other.
    EXPECT_TRUE(s.LayersCollide(8, 8));
    EXPECT_TRUE(s.HasTag("Player"));
    EXPECT_FLOAT_EQ(s.gravity.y, -20);
    EXPECT_FALSE(ReadProjectSettings(R"({"layers": {"A": 40}})", s, error));
    EXPECT_NE(error.find("layers.A"), std::string::npos);
    // Neither "A" nor "B" is a declared layer, and a pair naming unknown layers is refused instead
    // of being skipped.
    EXPECT_FALSE(ReadProjectSettings(R"({"ignoreCollisions": [["A", "B"]]})", s, error));
}

TEST(ProjectSettingsFile, NumbersOutOfRangeAreRefusedNamingTheKey) {
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {R"({"fixedStep": 1e-9})", "project.json: fixedStep: expected seconds from 0.0001 to 1"},
        {R"({"fixedStep": 0})", "project.json: fixedStep: expected seconds"},
        {R"({"fixedStep": 1e400})", "project.json: not valid JSON"},
        {R"({"fixedStep": 0.001, "maxFrameStep": 5})",
         "project.json: fixedStep: 0.001 s would take more than 1000 physics steps for a frame "
         "of maxFrameStep (5 s)"},
        {R"({"maxFrameStep": 100})", "project.json: maxFrameStep: expected seconds"},
        {R"({"pixelsPerUnit": -3})", "project.json: pixelsPerUnit: expected a number"},
        {R"({"gravity": [0, -1e39]})", "project.json: gravity: expected [x, y] from"},
        {R"({"referenceResolution": [1280, 0]})", "project.json: referenceResolution: expected"},
        {R"({"layers": {"Wrapped": 4294967297}})", "project.json: layers.Wrapped: expected"},
    };
    for (const Case& c : cases) {
        // Fresh settings for each case, so that a value accepted in one cannot affect the next.
        // This matters for fixedStep and maxFrameStep, which are also judged together.
        ProjectSettings s;
        std::string error;
        EXPECT_FALSE(ReadProjectSettings(c.text, s, error)) << c.text;
        // rfind with position 0 can match only at the very start, so this asks whether the error
        // begins with the message, and the table may leave out how it ends.
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << c.text << ": " << error;
    }
    ProjectSettings s;
    std::string error;
    // The same fixedStep of 0.001 that was refused above with maxFrameStep 5, where a frame could
    // need 5,000 steps. With 0.5 it needs at most 500, which is within the limit of 1,000.
    EXPECT_TRUE(ReadProjectSettings(R"({"fixedStep": 0.001, "maxFrameStep": 0.5,
        "pixelsPerUnit": 100, "gravity": [0, -30], "referenceResolution": [1920, 1080]})",
                                    s, error))
        << error;
    EXPECT_FLOAT_EQ(s.fixedStep, 0.001f);
}

}  // namespace
