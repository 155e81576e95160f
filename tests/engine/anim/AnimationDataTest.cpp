// Loading sprites, clips and controllers, and the messages broken files give.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/anim/AnimTestSupport.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/Register.h"
#include "engine/base/Runtime.h"
#include "engine/data/AssetStore.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/Register.h"
#include "engine/render/Sprite.h"

using namespace eng;

namespace {

// Drives AssetStore::Load over the files under the fixture's root: a good file must give a pointer
// with the parsed fields, a bad one null and an error text. The store is built from the root of
// the files member, so files has to be declared first, and SetUp registers the render and
// animation types with that store before a test body loads. Broken clips and controllers go
// through one parameterised test fed by two tables of file and message. The last two tests do
// without the fixture: one walks the project's own assets with a second store, the other compares
// clip time with std::fmod.
struct AnimationData : ::testing::Test {
    test::AnimAssets files;
    AssetStore assets{files.Root()};
    void SetUp() override {
        RegisterRender(TypeRegistry::Get(), assets);
        RegisterAnim(TypeRegistry::Get(), assets);
    }
};

TEST_F(AnimationData, SpriteIsTheWholeImageAtTheProjectsPixelDensityWithACentredPivot) {
    ProjectSettings settings;
    settings.pixelsPerUnit = 32;
    // Load is not told the density. The settings reach it through the Runtime, so that has to be
    // built before the sprite is loaded.
    Runtime rt(settings);
    std::string error;
    const Sprite* s = assets.Load<Sprite>("sprites/f2.png", error);
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(s->texture, "sprites/f2.png");
    EXPECT_EQ(s->textureWidth, 128);
    EXPECT_EQ(s->textureHeight, 64);
    EXPECT_EQ(s->rect, (PixelRect{0, 0, 128, 64}));
    EXPECT_EQ(s->pivot, Vec2(0.5f, 0.5f));
    EXPECT_FLOAT_EQ(s->pixelsPerUnit, 32);
    // Pixels over density: 128 / 32 = 4 units wide and 64 / 32 = 2 high.
    EXPECT_EQ(s->WorldSize(), Vec2(4, 2));
    EXPECT_EQ(assets.Load<Sprite>("sprites/f2.png", error), s) << "loaded once, shared";
}

TEST_F(AnimationData, BrokenSpriteFilesNameTheFile) {
    // Twenty bytes of a PNG hold the 8-byte signature, the first chunk's length and type, and the
    // width. The cut falls just before the height.
    files.Write("sprites/short.png", test::PngHeader(4, 4).substr(0, 20));
    files.Write("sprites/empty.png", test::PngHeader(0, 7));
    // Whole but for its end marker: the header is sound, the picture is not.
    const std::string whole = test::PngHeader(4, 4);
    // The closing IEND chunk has no data, so it is 12 bytes: 4 of length, 4 of type and 4 of
    // checksum.
    files.Write("sprites/cut.png", whole.substr(0, whole.size() - 12));
    struct Case {
        const char* path;
        const char* message;
    } cases[] = {
        {"sprites/nothere.png", "cannot open \"sprites/nothere.png\""},
        {"sprites/broken.png", "\"sprites/broken.png\": not a PNG image"},
        {"sprites/short.png", "\"sprites/short.png\": PNG header cut short"},
        {"sprites/empty.png", "\"sprites/empty.png\": PNG image of size 0 x 7"},
        {"sprites/cut.png", "\"sprites/cut.png\": PNG image cut short"},
    };
    for (const Case& c : cases) {
        // A fresh string for each case, so that a message left by the case before cannot pass for
        // this one's.
        std::string error;
        EXPECT_EQ(assets.Load<Sprite>(c.path, error), nullptr) << c.path;
        EXPECT_EQ(error, c.message);
    }
}

TEST_F(AnimationData, ClipReadsFramesDurationsAndEventsInTimeOrder) {
    std::string error;
    const AnimationClip* loop = assets.Load<AnimationClip>("anim/clips/loop.json", error);
    ASSERT_TRUE(loop) << error;
    EXPECT_TRUE(loop->loop) << "clips loop unless they say otherwise";
    ASSERT_EQ(loop->frames.size(), 2u);
    EXPECT_FLOAT_EQ(loop->frames[0].duration, 0.1f);
    // Frame starts are running sums of the durations: frame 1 starts at 0.1 where frame 0 ends,
    // and 0.1 + 0.3 gives the clip's length of 0.4.
    EXPECT_FLOAT_EQ(loop->frames[1].start, 0.1f);
    EXPECT_FLOAT_EQ(loop->frames[1].duration, 0.3f);
    EXPECT_FLOAT_EQ(loop->length, 0.4f);
    // Compares pointers: the frame must hold the very sprite the store hands out for that path,
    // not an equal copy.
    EXPECT_EQ(loop->frames[1].sprite, assets.Load<Sprite>("sprites/f1.png", error));
    ASSERT_EQ(loop->events.size(), 2u);
    EXPECT_EQ(loop->events[1].arg.kind, MessageArg::Kind::Int);
    EXPECT_EQ(loop->events[1].arg.i, 7);

    const AnimationClip* shot = assets.Load<AnimationClip>("anim/clips/shot.json", error);
    ASSERT_TRUE(shot) << error;
    EXPECT_FALSE(shot->loop);
    ASSERT_EQ(shot->events.size(), 3u);
    EXPECT_EQ(shot->events[0].operation, "Begin");
    EXPECT_EQ(shot->events[1].operation, "Shot");
    EXPECT_FLOAT_EQ(shot->events[1].time, 0.1f) << "an event at a frame is at its start";
    EXPECT_EQ(shot->events[2].operation, "End");
    EXPECT_FLOAT_EQ(shot->events[2].time, 0.4f) << "\"end\" is the clip's length";

    const AnimationClip* args = assets.Load<AnimationClip>("anim/clips/args.json", error);
    ASSERT_TRUE(args) << error;
    EXPECT_FLOAT_EQ(args->length, 0.5f) << "an explicit length holds the last frame";
    // These four events share one time, so sorting by time has to be stable: an unstable sort
    // could swap them and change the order in which operations are called.
    std::vector<std::string> sameTime;
    for (auto& e : args->events) sameTime.push_back(e.operation);
    EXPECT_EQ(sameTime, (std::vector<std::string>{"TakeFloat", "TakeString", "Nobody", "TakeInt"}))
        << "events at one time keep the file's order";
}

// Looks frames up on both sides of their starts. In the loop 0.55 s is 0.15 s into the second
// pass, which is past 0.1 and so frame 1. The clip that does not loop stays on frame 3 from 0.3 s
// onwards, even at 9 s.
TEST_F(AnimationData, ClipFramesByTimeWrapWhenLoopingAndHoldTheLastOtherwise) {
    std::string error;
    const AnimationClip* loop = assets.Load<AnimationClip>("anim/clips/loop.json", error);
    const AnimationClip* shot = assets.Load<AnimationClip>("anim/clips/shot.json", error);
    ASSERT_TRUE(loop && shot) << error;
    // Two rows rest on the lookup's slack. As a float 0.4 is slightly more than 0.4, so 4.0 s
    // falls a hair short of ten loops and must still give frame 0, not frame 1. Likewise 0.1 -
    // 1e-7 already counts as the start of frame 1.
    struct Case {
        const AnimationClip* clip;
        double time;
        int frame;
    } cases[] = {
        {loop, 0, 0},   {loop, 0.05, 0}, {loop, 0.1, 1}, {loop, 0.39, 1},
        {loop, 0.4, 0}, {loop, 0.55, 1}, {loop, 4.0, 0}, {shot, 0.0, 0},
        {shot, 0.3, 3}, {shot, 0.4, 3},  {shot, 9.0, 3}, {shot, 0.1 - 1e-7, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.clip->FrameAt(c.time), c.frame) << c.clip->name << " at " << c.time;
}

TEST_F(AnimationData, ControllerReadsParametersStatesAndTransitions) {
    std::string error;
    const AnimatorController* c =
        assets.Load<AnimatorController>("anim/controllers/hero.json", error);
    ASSERT_TRUE(c) << error;
    ASSERT_EQ(c->parameters.size(), 3u);
    EXPECT_GE(c->FindParameter("isJump"), 0);
    // An unknown name gives -1, which must not be used as an index. The checks for 0 or more guard
    // the lookups that are used as one.
    EXPECT_EQ(c->FindParameter("isRun"), -1);
    ASSERT_EQ(c->states.size(), 4u);
    // defaultState is an index into states, as are the ends of a transition, apart from the
    // special kAnyState source.
    EXPECT_EQ(c->states[c->defaultState].name, "Idle");
    int attack = c->FindState("Attack");
    ASSERT_GE(attack, 0);
    EXPECT_FLOAT_EQ(c->states[attack].speed, 2);
    EXPECT_EQ(c->states[attack].clip, assets.Load<AnimationClip>("anim/clips/shot.json", error))
        << "a clip named by path is the shared asset";
    const AnimationClip* jump = c->states[c->FindState("Jump")].clip;
    ASSERT_TRUE(jump);
    EXPECT_EQ(jump->frames.size(), 2u) << "a clip written inside the controller";
    ASSERT_EQ(c->transitions.size(), 6u);
    EXPECT_EQ(c->transitions[0].from, AnimatorTransition::kAnyState);
    EXPECT_EQ(c->transitions[0].to, c->FindState("Died"));
    ASSERT_EQ(c->transitions[0].conditions.size(), 1u);
    // Conditions refer to their parameter by index, resolved from the name while loading. This is
    // why a misspelt parameter can be reported at load time.
    EXPECT_EQ(c->transitions[0].conditions[0].parameter, c->FindParameter("isDied"));

    const AnimatorController* seq =
        assets.Load<AnimatorController>("anim/controllers/sequence.json", error);
    ASSERT_TRUE(seq) << error;
    EXPECT_EQ(seq->defaultState, 0) << "the first state unless one is named";
    EXPECT_TRUE(seq->transitions[1].hasExitTime);
    // Exit times count plays of the state's clip, not seconds: 2 means two full passes.
    EXPECT_FLOAT_EQ(seq->transitions[1].exitTime, 2);
    EXPECT_FALSE(seq->transitions[1].canTransitionToSelf);
    EXPECT_TRUE(seq->transitions[2].canTransitionToSelf);
}

// One broken file and what loading it must report. The file name also picks the asset type and
// becomes part of the test's name.
struct BrokenCase {
    const char* file;
    const char* message;  // the whole message, or its beginning when it ends with "..."
};

// Joins the fixture to the parameter interface, so each case gets its own store and a fresh SetUp.
class BrokenAnimationFile : public AnimationData,
                            public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenAnimationFile, FailsWithAMessageNamingTheFileAndTheFault) {
    const BrokenCase& c = GetParam();
    std::string path = std::string("anim/broken/") + c.file;
    std::string error;
    // The file name's prefix decides the type: "ctrl_default.json" loads as a controller,
    // "no_rate.json" as a clip. A controller case added without "ctrl_" would be read by the clip
    // loader and give another message.
    bool loaded = std::string(c.file).starts_with("ctrl_")
                      ? assets.Load<AnimatorController>(path, error) != nullptr
                      : assets.Load<AnimationClip>(path, error) != nullptr;
    EXPECT_FALSE(loaded);
    std::string expected = std::string(c.message);
    // Dropping the three dots leaves a prefix to compare. It suits messages whose tail is the JSON
    // parser's own wording, which may differ between versions of that library.
    if (expected.ends_with("...")) {
        expected.resize(expected.size() - 3);
        EXPECT_TRUE(error.starts_with(expected)) << error;
    } else {
        EXPECT_EQ(error, expected);
    }
}

// Messages give the file, then the place inside it, then the fault. Indices in the place count
// from 0, so "frames[1]" is the second frame, and a clip with 2 frames has no frame 4.
INSTANTIATE_TEST_SUITE_P(
    Clips, BrokenAnimationFile,
    ::testing::Values(
        BrokenCase{"nothere.json", "cannot open \"anim/broken/nothere.json\""},
        BrokenCase{"not_json.json",
                   "anim/broken/not_json.json: not valid JSON: parse error at line 3..."},
        // Past the range of a double: the parser's out-of-range error, not a crash.
        BrokenCase{"huge_number.json",
                   "anim/broken/huge_number.json: not valid JSON: number overflow..."},
        BrokenCase{"unknown_key.json",
                   "anim/broken/unknown_key.json: unknown key \"lop\" (expected frameRate, loop, "
                   "frames, events, length)"},
        BrokenCase{"missing_sprite.json",
                   "anim/broken/missing_sprite.json: frames[1]: cannot open "
                   "\"sprites/nothere.png\""},
        BrokenCase{"bad_png.json",
                   "anim/broken/bad_png.json: frames[0]: \"sprites/broken.png\": not a PNG image"},
        BrokenCase{"no_rate.json",
                   "anim/broken/no_rate.json: frames[0]: no \"duration\", and the clip has no "
                   "\"frameRate\""},
        BrokenCase{"event_late.json",
                   "anim/broken/event_late.json: events[0].time: outside the clip (0 to 0.2 "
                   "seconds)"},
        BrokenCase{"event_no_call.json",
                   "anim/broken/event_no_call.json: events[0]: missing \"call\" (the operation "
                   "to call)"},
        BrokenCase{"event_frame.json",
                   "anim/broken/event_frame.json: events[0].frame: no frame 4 (the clip has 2)"},
        BrokenCase{"two_args.json",
                   "anim/broken/two_args.json: events[0]: an event takes one argument at most"}),
    [](const auto& info) {
        // GoogleTest allows just letters, digits and underscores in these names, so the extension
        // is cut: "no_rate.json" becomes "no_rate". Names within one instantiation must also
        // differ.
        std::string name = info.param.file;
        return name.substr(0, name.find('.'));
    });

// Faults inside a clip keep the controller's place in front. An inline clip extends the path, as
// in "clip.frames[0]", while a clip in a file of its own adds its complete message, file name
// included, after "clip: ".
INSTANTIATE_TEST_SUITE_P(
    Controllers, BrokenAnimationFile,
    ::testing::Values(
        BrokenCase{"ctrl_nothere.json", "cannot open \"anim/broken/ctrl_nothere.json\""},
        BrokenCase{"ctrl_unknown_state.json",
                   "anim/broken/ctrl_unknown_state.json: transitions[0].to: no state named "
                   "\"Run\""},
        BrokenCase{"ctrl_unknown_param.json",
                   "anim/broken/ctrl_unknown_param.json: transitions[0].when.isJunp: no "
                   "parameter named \"isJunp\""},
        BrokenCase{"ctrl_duplicate.json",
                   "anim/broken/ctrl_duplicate.json: states[1].name: a second state named "
                   "\"Idle\""},
        BrokenCase{"ctrl_no_condition.json",
                   "anim/broken/ctrl_no_condition.json: transitions[0]: needs conditions "
                   "(\"when\") or an \"exitTime\""},
        BrokenCase{"ctrl_param_type.json",
                   "anim/broken/ctrl_param_type.json: parameters.speed: expected true or false "
                   "(the default of a boolean parameter)"},
        BrokenCase{"ctrl_missing_clip.json",
                   "anim/broken/ctrl_missing_clip.json: states[0] \"Idle\".clip: cannot open "
                   "\"anim/clips/nothere.json\""},
        BrokenCase{"ctrl_bad_inline.json",
                   "anim/broken/ctrl_bad_inline.json: states[0] \"Idle\".clip.frames[0]: "
                   "\"sprites/broken.png\": not a PNG image"},
        BrokenCase{"ctrl_broken_clip.json",
                   "anim/broken/ctrl_broken_clip.json: states[0] \"Idle\".clip: "
                   "anim/broken/unknown_key.json: unknown key \"lop\"..."},
        BrokenCase{"ctrl_self_flag.json",
                   "anim/broken/ctrl_self_flag.json: transitions[0].canTransitionToSelf: only "
                   "for transitions from AnyState"},
        BrokenCase{"ctrl_default.json",
                   "anim/broken/ctrl_default.json: defaultState: no state named \"Run\""},
        BrokenCase{"ctrl_no_states.json",
                   "anim/broken/ctrl_no_states.json: states: expected a list of states"}),
    [](const auto& info) {
        // The prefix stays in the name, as in "ctrl_default", and the same limits on characters
        // and duplicates hold here.
        std::string name = info.param.file;
        return name.substr(0, name.find('.'));
    });

TEST(ShippedAnimationFiles, EveryClipAndControllerUnderAssetsAnimLoads) {
    namespace fs = std::filesystem;
    const fs::path root = RUNNER_SOURCE_ASSETS;
    // A store of its own, rooted at the project's assets. Registration takes the store as an
    // argument, so it is repeated for this one.
    AssetStore shipped(root.string());
    RegisterRender(TypeRegistry::Get(), shipped);
    RegisterAnim(TypeRegistry::Get(), shipped);
    // Has to come before the walk: the directory iterator throws when its directory does not
    // exist. With no "anim" directory the test passes without checking a file.
    if (!fs::exists(root / "anim")) return;
    for (auto& entry : fs::recursive_directory_iterator(root / "anim")) {
        if (entry.path().extension() != ".json") continue;
        // Asset paths are relative to the root and use forward slashes. generic_string gives that
        // form on Windows too.
        std::string path = fs::relative(entry.path(), root).generic_string();
        // A controller has states; anything else must be a clip.
        auto data = nlohmann::json::parse(std::ifstream(entry.path()), nullptr, false);
        // Parsing with exceptions off turns bad JSON into a discarded value, which is no object.
        // Such a file goes to the clip loader, whose failure then fails the test with a message.
        bool controller = data.is_object() && data.contains("states");
        std::string error;
        bool loaded = controller ? shipped.Load<AnimatorController>(path, error) != nullptr
                                 : shipped.Load<AnimationClip>(path, error) != nullptr;
        // EXPECT rather than ASSERT, so one bad file does not hide the ones after it.
        EXPECT_TRUE(loaded) << error;
    }
}

}  // namespace

namespace {

TEST(ClipTimeTest, ALoopingClipsTimeIsTheRemainderOfTheTimeRun) {
    // Times as a long run reaches them: sums of frame times, far past the clip's length, and
    // times a hair either side of a whole number of loops.
    for (float length : {0.3f, 0.5f, 1.0f / 3.0f, 0.7f, 1.25f, 2.0f}) {
        // Just the length and the loop flag are set; the clip has no frames.
        eng::AnimationClip clip;
        clip.length = length;
        clip.loop = true;
        // Widened from the float and not written anew as a double: 1.0f / 3.0f differs from 1.0 /
        // 3.0, and over thousands of loops that difference would add up.
        const double y = static_cast<double>(length);
        std::vector<double> times;
        double run = 0;
        for (int i = 0; i < 20000; ++i) {
            // Steps cycle through 1, 1.37 and 1.74 sixtieths of a second, so the sums do not
            // settle into a pattern with the length. The 20000 steps reach about 457 s, some 1500
            // loops of the 0.3 s clip.
            run += double(1 / 60.0f) * (1 + 0.37 * (i % 3));
            times.push_back(run);
        }
        for (int loops : {1, 2, 7, 1000, 123456})
            for (double d : {-1e-12, 0.0, 1e-12}) times.push_back(loops * y + d);
        for (double x : times) {
            if (x <= 0) continue;
            const double t = std::fmod(x, y);
            // Less than 1e-5 s before the loop's end already counts as the next loop's start. For
            // length 0.5 and x = 1 - 1e-12 the remainder is 0.5 - 1e-12, so 0 is wanted and not a
            // time at the very end.
            const double want = y - t < 1e-5 ? 0 : t;
            // Exact equality, not a tolerance: ClipTime has to give the same double as fmod,
            // however it gets there.
            ASSERT_EQ(clip.ClipTime(x), want) << "length " << length << " at " << x;
        }
    }
}

}  // namespace
