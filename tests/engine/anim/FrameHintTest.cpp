// A clip's frame looked up with a kept hint must be the frame the full lookup gives, at every
// time a clock can reach: moving on by frame times, crossing frame starts and loop ends by a
// hair, jumping back to the start, and on clips changed after the hint was made.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/render/Sprite.h"

using namespace eng;

namespace {

Sprite sprites[6];

// Frames of the given durations back to back, as the clip reader lays them out.
AnimationClip MakeClip(const std::vector<float>& durations, bool loop, float extraLength = 0) {
    AnimationClip clip;
    clip.loop = loop;
    double start = 0;
    for (size_t i = 0; i < durations.size(); ++i) {
        clip.frames.push_back({&sprites[i], static_cast<float>(start), durations[i]});
        start += durations[i];
    }
    clip.length = static_cast<float>(start) + extraLength;
    return clip;
}

// Times just around every frame start and every loop end, less and plus the lookup's slack,
// for the first few passes and one far on, in increasing order.
std::vector<double> EdgeTimes(const AnimationClip& clip) {
    std::vector<double> edges;
    for (double pass : {0.0, 1.0, 2.0, 3.0, 977.0}) {
        for (const ClipFrame& f : clip.frames)
            for (double slack : {-1e-5, 0.0, 1e-5})
                edges.push_back(pass * clip.length + f.start + slack);
        for (double slack : {-1e-5, 0.0, 1e-5}) edges.push_back((pass + 1) * clip.length + slack);
    }
    std::vector<double> times;
    for (double e : edges) {
        double at = e;
        for (int i = 0; i < 6; ++i) at = std::nextafter(at, -1.0);
        for (int i = 0; i < 13; ++i, at = std::nextafter(at, 1e9))
            if (at >= 0) times.push_back(at);
    }
    std::sort(times.begin(), times.end());
    return times;
}

}  // namespace

TEST(FrameHintTest, AKeptFrameIsTheFrameTheLookupFindsAtEveryTime) {
    struct Case {
        const char* name;
        std::vector<float> durations;
        bool loop;
        float extraLength;
    };
    const std::vector<Case> cases{
        {"looping, even frames", {1 / 12.f, 1 / 12.f, 1 / 12.f, 1 / 12.f}, true, 0},
        {"looping, uneven frames", {0.05f, 0.3f, 0.0173f, 0.2f}, true, 0},
        {"looping, longer than its frames", {0.1f, 0.1f}, true, 0.35f},
        {"looping, one frame", {0.25f}, true, 0},
        {"held at the end", {1 / 10.f, 1 / 10.f, 1 / 10.f}, false, 0},
        {"held, longer than its frames", {0.2f, 0.05f}, false, 0.5f},
    };
    for (const Case& c : cases) {
        AnimationClip clip = MakeClip(c.durations, c.loop, c.extraLength);
        // A clock moving on by frame times of several rates (sums of floats, as the animator
        // keeps them), then jumping back to the start as a restarted state does.
        for (float dt : {1 / 60.f, 1 / 30.f, 0.0173f, 1e-4f, 0.9f}) {
            FrameHint hint;
            double time = 0;
            for (int step = 0; step < 4000; ++step) {
                ASSERT_EQ(clip.SpriteAt(time, hint), clip.SpriteAt(time))
                    << c.name << ", steps of " << dt << ", at " << time;
                time += double(dt);
                if (step == 2500) time = 0;
            }
        }
        // Every time close around the frame starts and the loop ends, in order and then back.
        std::vector<double> times = EdgeTimes(clip);
        FrameHint hint;
        for (double t : times)
            ASSERT_EQ(clip.SpriteAt(t, hint), clip.SpriteAt(t)) << c.name << " at " << t;
        for (auto it = times.rbegin(); it != times.rend(); ++it)
            ASSERT_EQ(clip.SpriteAt(*it, hint), clip.SpriteAt(*it)) << c.name << " at " << *it;
    }
}

TEST(FrameHintTest, AHintMadeForAnotherOrAChangedClipIsNotUsed) {
    AnimationClip a = MakeClip({0.5f, 0.5f}, true);
    AnimationClip b = MakeClip({0.25f, 0.25f, 0.25f, 0.25f}, true);
    FrameHint hint;
    EXPECT_EQ(a.SpriteAt(0.3, hint), &sprites[0]);
    EXPECT_EQ(b.SpriteAt(0.3, hint), &sprites[1]);  // another clip
    EXPECT_EQ(a.SpriteAt(0.3, hint), &sprites[0]);

    a.loop = false;  // held now: past the end shows the last frame
    EXPECT_EQ(a.SpriteAt(1.3, hint), &sprites[1]);
    a.length = 2;  // a longer clip holds its last frame longer
    a.loop = true;
    EXPECT_EQ(a.SpriteAt(1.3, hint), &sprites[1]);
    EXPECT_EQ(a.SpriteAt(2.3, hint), &sprites[0]);
    a.frames.erase(a.frames.begin());  // one frame left: it shows at every time
    a.length = 0.5f;
    EXPECT_EQ(a.SpriteAt(2.3, hint), &sprites[1]);
}
