// The parallax backdrop and the drifting clouds: texture offsets against camera travel and time.
#include <cmath>
#include <vector>

#include "engine/render/QuadRenderer.h"
#include "game/level/LevelTestSupport.h"

namespace leveltest {
namespace {

class BackdropTest : public LevelTest {
protected:
    /// A camera at x 10 and a backdrop with both layers (or only the mountains).
    void BuildBackdrop(bool withTree = true) {
        Json layers = Json::array();
        layers.push_back(
            Json{{"name", "Mountain"},
                 {"components",
                  {{{"type", "QuadRenderer"}, {"size", {16, 8}}, {"textureOffset", {0, 0.25}}}}}});
        if (withTree)
            layers.push_back(Json{
                {"name", "Tree"},
                {"components",
                 {{{"type", "QuadRenderer"}, {"size", {16, 8}}, {"textureOffset", {0, 0.75}}}}}});
        Json effect = {{"type", "BackGroundEffect"},
                       {"backGroundMountain", "Backdrop/Mountain"},
                       {"speedMountain", 0.1}};
        if (withTree) {
            effect["backGroundTree"] = "Backdrop/Tree";
            effect["speedTree"] = 0.3;
        }
        Build({Json{{"name", "Main Camera"},
                    {"position", {10, 4, -10}},
                    {"components", {{{"type", "Camera"}, {"orthographicSize", 5}}}}},
               Json{{"name", "Backdrop"}, {"components", {effect}}, {"children", layers}}});
        Step();
    }
    eng::QuadRenderer* Layer(const std::string& name) {
        return Find("Backdrop/" + name)->GetComponent<eng::QuadRenderer>();
    }
    void CameraTo(float x) {
        Find("Main Camera")->SetPosition(eng::Vec3(x, 4, -10));
        Step();
    }
};

TEST_F(BackdropTest, LayersShiftByTheFractionOfTravelTimesTheirSpeed) {
    BuildBackdrop();
    struct Case {
        float travel, mountain, tree;
    };
    // The remainder keeps the travel's sign, so offsets lie strictly between -1 and 1.
    for (Case c : {Case{25, 0.5f, 0.5f}, Case{-5, -0.5f, -0.5f}, Case{2, 0.2f, 0.6f}, Case{0, 0, 0},
                   Case{-12, -0.2f, -0.6f}}) {
        CameraTo(10 + c.travel);
        EXPECT_NEAR(Layer("Mountain")->TextureOffset().x, c.mountain, 1e-4) << c.travel;
        EXPECT_NEAR(Layer("Tree")->TextureOffset().x, c.tree, 1e-4) << c.travel;
        // The vertical offsets stay as the scene set them.
        EXPECT_FLOAT_EQ(Layer("Mountain")->TextureOffset().y, 0.25f);
        EXPECT_FLOAT_EQ(Layer("Tree")->TextureOffset().y, 0.75f);
    }
}

TEST_F(BackdropTest, AMissingLayerIsSkipped) {
    BuildBackdrop(/*withTree=*/false);
    CameraTo(35);
    EXPECT_NEAR(Layer("Mountain")->TextureOffset().x, 0.5f, 1e-4);
}

class CloudTest : public LevelTest {
protected:
    eng::QuadRenderer* BuildCloud(eng::Vec2 speed, eng::Vec2 times) {
        Build({Json{{"name", "Cloud"},
                    {"components",
                     {{{"type", "QuadRenderer"}, {"size", {16, 4}}, {"textureOffset", {0, 0.5}}},
                      {{"type", "CloudEffect"},
                       {"speedMove", {speed.x, speed.y}},
                       {"timeRandomDirection", {times.x, times.y}}}}}}});
        return Find("Cloud")->GetComponent<eng::QuadRenderer>();
    }
    void Frames(int n, float dt) {
        for (int i = 0; i < n; ++i) rt().Frame(dt);
    }
};

TEST_F(CloudTest, DriftsLeftThenBackAfterTheDirectionTime) {
    eng::QuadRenderer* cloud = BuildCloud({1, 1}, {2, 2});
    // Quarter-second frames add exactly, so the change falls on a known frame.
    Frames(4, 0.25f);
    EXPECT_FLOAT_EQ(cloud->TextureOffset().x, -1);
    Frames(4, 0.25f);
    EXPECT_FLOAT_EQ(cloud->TextureOffset().x, -2);  // 2 s exactly is not yet past the limit
    Frames(1, 0.25f);
    EXPECT_FLOAT_EQ(cloud->TextureOffset().x, -1.75f);  // turned: moving right again
    Frames(7, 0.25f);
    EXPECT_FLOAT_EQ(cloud->TextureOffset().x, 0);
    EXPECT_FLOAT_EQ(cloud->TextureOffset().y, 0.5f);
}

TEST_F(CloudTest, FollowsGameTimeAtSixtyFramesASecond) {
    eng::QuadRenderer* cloud = BuildCloud({1, 1}, {2, 2});
    Frames(120, 1 / 60.0f);
    EXPECT_NEAR(cloud->TextureOffset().x, -2, 0.03);
    Frames(120, 1 / 60.0f);
    EXPECT_NEAR(cloud->TextureOffset().x, 0, 0.05);
}

TEST_F(CloudTest, ANewSpeedAtATurnChangesTheDriftNotThePicture) {
    // Speeds drawn from 1..3 at each turn of a one-second leg. Each frame moves the offset by
    // the frame's time times one speed of the range, the way the leg goes: no frame jumps, even
    // at a turn, and within a leg every frame moves it by the same amount.
    eng::QuadRenderer* cloud = BuildCloud({1, 3}, {1, 1});
    float timeCurrent = 0;
    bool right = false;
    int leg = 0;
    std::vector<float> steps;  // one per leg, as first seen
    float last = cloud->TextureOffset().x;
    for (int frame = 0; frame < 16; ++frame) {
        Frames(1, 0.25f);
        timeCurrent += 0.25f;
        if (timeCurrent > 1) {
            right = !right;
            timeCurrent = 0;
            ++leg;
        }
        const float offset = cloud->TextureOffset().x;
        const float step = (offset - last) / (right ? 0.25f : -0.25f);
        last = offset;
        EXPECT_GE(step, 1 - 1e-4f) << "frame " << frame;
        EXPECT_LE(step, 3 + 1e-4f) << "frame " << frame;
        if (static_cast<int>(steps.size()) <= leg) steps.resize(leg + 1, 0);
        if (steps[leg] == 0)
            steps[leg] = step;
        else
            EXPECT_NEAR(step, steps[leg], 1e-4) << "frame " << frame;
    }
    ASSERT_GE(steps.size(), 3u);
    EXPECT_NE(steps[0], steps[1]);
}

}  // namespace
}  // namespace leveltest
