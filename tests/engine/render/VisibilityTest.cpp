#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Behaviour.h"
#include "engine/base/Runtime.h"
#include "engine/data/AssetStore.h"
#include "engine/render/Camera.h"
#include "engine/render/QuadRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace {
using namespace eng;

struct SeenLog : Behaviour {
    std::vector<std::string>* log = nullptr;
    std::string name;
    void OnBecameVisible() override { log->push_back(name + " visible"); }
    void OnBecameInvisible() override { log->push_back(name + " invisible"); }
};

ProjectSettings Small() {
    ProjectSettings s;
    s.referenceResolution = {160, 90};
    return s;
}

// A camera seeing x -8..8, y -4.5..4.5, and no drawing target: visibility runs headless.
class VisibilityTest : public ::testing::Test {
protected:
    VisibilityTest() : rt(Small()), assets("") {
        render = rt.AddSystem(std::make_unique<RenderSystem>(assets));
        camera = rt.CreateObject("Main Camera")->AddComponent<Camera>();
        camera->SetOrthographicSize(4.5f);
        camera->GetObject()->SetPosition(Vec3{0, 0, -10});
        sprite.rect = {0, 0, 10, 10};
        sprite.pixelsPerUnit = 10;  // one world unit
        sprite.textureWidth = sprite.textureHeight = 10;
    }
    SpriteRenderer* Add(const std::string& name, Vec2 at) {
        Object* o = rt.CreateObject(name);
        o->SetPosition(at);
        auto* r = o->AddComponent<SpriteRenderer>();
        r->SetSprite(&sprite);
        auto* b = o->AddComponent<SeenLog>();
        b->log = &log;
        b->name = name;
        return r;
    }
    std::vector<std::string> Frame() {
        log.clear();
        rt.Frame(1 / 60.0f);
        return log;
    }
    using Lines = std::vector<std::string>;

    Runtime rt;
    AssetStore assets;
    RenderSystem* render;
    Camera* camera;
    Sprite sprite;
    std::vector<std::string> log;
};

TEST_F(VisibilityTest, EnteringAndLeavingTheView) {
    SpriteRenderer* in = Add("in", {0, 0});
    SpriteRenderer* out = Add("out", {20, 0});
    EXPECT_FALSE(render->IsVisible(in));  // a renderer starts unseen
    EXPECT_EQ(Frame(), (Lines{"in visible"}));
    EXPECT_TRUE(render->IsVisible(in));
    EXPECT_FALSE(render->IsVisible(out));
    EXPECT_EQ(Frame(), Lines{});  // no repeat while nothing changes

    out->GetObject()->SetPosition(Vec2{8.4f, 0});  // its half-unit edge reaches into the view
    in->GetObject()->SetPosition(Vec2{-8.6f, 0});  // now wholly past the left edge
    EXPECT_EQ(Frame(), (Lines{"in invisible", "out visible"}));

    // The camera moving counts as much as the object.
    camera->GetObject()->SetPosition(Vec3{-10, 0, -10});
    EXPECT_EQ(Frame(), (Lines{"in visible", "out invisible"}));
    EXPECT_FALSE(render->IsVisible(out));
    EXPECT_EQ(render->FramesDrawn(), 0u);  // headless: nothing drawn at all
}

TEST_F(VisibilityTest, DisablingDeactivatingAndRemovingMakeUnseen) {
    SpriteRenderer* a = Add("a", {0, 0});
    SpriteRenderer* b = Add("b", {1, 1});
    Add("c", {-1, -1});
    Frame();
    a->SetEnabled(false);
    b->GetObject()->SetActive(false);
    EXPECT_EQ(Frame(), (Lines{"a invisible", "b invisible"}));
    EXPECT_FALSE(render->IsVisible(a));
    a->SetEnabled(true);
    b->GetObject()->SetActive(true);
    EXPECT_EQ(Frame(), (Lines{"a visible", "b visible"}));
    // A removed object gets no message, and nothing else changes.
    rt.RemoveImmediate(rt.FindObject("c"));
    EXPECT_EQ(Frame(), Lines{});
}

TEST_F(VisibilityTest, ParentsDeactivationAndScaleCount) {
    Object* parent = rt.CreateObject("parent");
    SpriteRenderer* child = Add("child", {0, 0});
    child->GetObject()->SetParent(parent);
    Frame();
    EXPECT_TRUE(render->IsVisible(child));
    parent->SetActive(false);
    EXPECT_EQ(Frame(), (Lines{"child invisible"}));
    parent->SetActive(true);
    parent->SetPosition(Vec2{12, 0});
    EXPECT_EQ(Frame(), (Lines{}));
    // Scaled up 10 times, its 10-unit width reaches back into the view from x 12.
    parent->SetLocalScale({10, 1});
    EXPECT_EQ(Frame(), (Lines{"child visible"}));
}

TEST_F(VisibilityTest, EveryMoveAboveARendererCountsWhateverWasKeptOfItsParents) {
    Object* grand = rt.CreateObject("grand");
    Object* parent = rt.CreateObject("parent", grand);
    Object* other = rt.CreateObject("other");
    SpriteRenderer* child = Add("child", {0, 0});
    Object* o = child->GetObject();
    o->SetParent(parent, false);
    EXPECT_EQ(Frame(), (Lines{"child visible"}));
    o->SetLocalPosition({20, 0, 0});  // the parent stays put
    EXPECT_EQ(Frame(), (Lines{"child invisible"}));
    o->SetLocalPosition({0, 0, 0});
    EXPECT_EQ(Frame(), (Lines{"child visible"}));
    grand->SetPosition(Vec2{30, 0});  // two up
    EXPECT_EQ(Frame(), (Lines{"child invisible"}));
    o->SetParent(other, false);
    EXPECT_EQ(Frame(), (Lines{"child visible"}));
    o->SetParent(parent, false);
    EXPECT_EQ(Frame(), (Lines{"child invisible"}));
    parent->SetLocalPosition({-30, 0, 0});
    EXPECT_EQ(Frame(), (Lines{"child visible"}));
    grand->SetLocalRotation(90);  // the parent swings round the grandparent to (30, -30)
    EXPECT_EQ(Frame(), (Lines{"child invisible"}));
}

TEST_F(VisibilityTest, ASpriteChangedInPlaceIsMeasuredAgain) {
    Add("r", {8.6f, 0});  // one unit wide: its left edge at 8.1, past the view's 8
    EXPECT_EQ(Frame(), Lines{});
    sprite.rect.width = 20;  // two units: from 7.6
    EXPECT_EQ(Frame(), (Lines{"r visible"}));
    sprite.pivot = {0, 0.5f};  // hung from its left edge: from 8.6
    EXPECT_EQ(Frame(), (Lines{"r invisible"}));
    sprite.pixelsPerUnit = 5;  // four units wide
    sprite.pivot = {1, 0.5f};  // hung from its right edge: from 4.6
    EXPECT_EQ(Frame(), (Lines{"r visible"}));
    sprite.rect.height = 1000;  // taller only: still seen
    EXPECT_EQ(Frame(), Lines{});
}

TEST_F(VisibilityTest, WithoutACameraNothingIsSeen) {
    SpriteRenderer* r = Add("r", {0, 0});
    Frame();
    camera->SetEnabled(false);
    EXPECT_EQ(Frame(), (Lines{"r invisible"}));
    camera->SetEnabled(true);
    EXPECT_EQ(Frame(), (Lines{"r visible"}));
    r->SetSprite(nullptr);  // nothing left to show
    EXPECT_EQ(Frame(), (Lines{"r invisible"}));
}

TEST_F(VisibilityTest, QuadsAreSeenByTheirRectangle) {
    Object* o = rt.CreateObject("backdrop");
    auto* q = o->AddComponent<QuadRenderer>();
    q->SetSize({4, 2});
    auto* b = o->AddComponent<SeenLog>();
    b->log = &log;
    b->name = "backdrop";
    o->SetPosition(Vec2{9.9f, 0});  // left edge at 7.9
    EXPECT_EQ(Frame(), (Lines{"backdrop visible"}));
    o->SetPosition(Vec2{10.1f, 0});
    EXPECT_EQ(Frame(), (Lines{"backdrop invisible"}));
    o->SetRotation(90);  // now 2 wide: left edge at 9.1
    o->SetPosition(Vec2{9.9f, 0});
    EXPECT_EQ(Frame(), (Lines{}));
}

TEST_F(VisibilityTest, AMessageMayChangeTheScene) {
    // A behaviour that removes its own object when first seen, and one that creates another
    // seen object: neither disturbs the pass.
    struct Vanish : Behaviour {
        void OnBecameVisible() override { Runtime::Get().RemoveImmediate(GetObject()); }
    };
    Object* o = rt.CreateObject("vanish");
    o->AddComponent<SpriteRenderer>()->SetSprite(&sprite);
    o->AddComponent<Vanish>();
    SpriteRenderer* late = Add("late", {2, 0});
    EXPECT_EQ(Frame(), (Lines{"late visible"}));
    EXPECT_EQ(rt.FindObject("vanish"), nullptr);
    EXPECT_TRUE(render->IsVisible(late));
}

TEST_F(VisibilityTest, MessagesFollowTheTreeNotTheCreationOrder) {
    // Made in one order, arranged in another: the messages come in the scenes' tree order
    // (the active scene's, then the kept one's; an object's renderers before its children's).
    SpriteRenderer* kept = Add("kept", {20, 0});
    SpriteRenderer* a = Add("a", {20, 0});
    SpriteRenderer* b = Add("b", {20, 0});
    SpriteRenderer* c = Add("c", {20, 0});
    rt.KeepAcrossScenes(kept->GetObject());
    a->GetObject()->SetParent(c->GetObject());
    b->GetObject()->SetParent(a->GetObject());
    EXPECT_EQ(Frame(), Lines{});
    for (SpriteRenderer* r : {c, a, b, kept}) r->GetObject()->SetPosition(Vec2{0, 0});
    EXPECT_EQ(Frame(), (Lines{"c visible", "a visible", "b visible", "kept visible"}));
    // The same once they are out of view again, and a moved parent carries its children.
    c->GetObject()->SetPosition(Vec2{30, 0});
    kept->GetObject()->SetPosition(Vec2{30, 0});
    EXPECT_EQ(Frame(), (Lines{"c invisible", "a invisible", "b invisible", "kept invisible"}));
}

TEST_F(VisibilityTest, WhatThePassKeepsIsWorkedOutAgainWhenItChanges) {
    // A quad grown into the view, a sprite mirrored about a pivot on its edge.
    Object* q = rt.CreateObject("quad");
    q->SetPosition(Vec2{9, 0});
    q->AddComponent<QuadRenderer>()->SetSize({1, 1});  // from 8.5
    auto* qb = q->AddComponent<SeenLog>();
    qb->log = &log;
    qb->name = "quad";
    Sprite edge = sprite;
    edge.pivot = {0, 0.5f};  // hung from its left edge
    SpriteRenderer* flip = Add("flip", {8.5f, 0});
    flip->SetSprite(&edge);
    EXPECT_EQ(Frame(), Lines{});
    q->GetComponent<QuadRenderer>()->SetSize({3, 1});  // from 7.5
    flip->SetFlipX(true);                              // now from 7.5 to 8.5
    EXPECT_EQ(Frame(), (Lines{"quad visible", "flip visible"}));
    flip->SetFlipX(false);
    EXPECT_EQ(Frame(), (Lines{"flip invisible"}));

    // Two renderers on the children of one moving object: each move of it counts for both.
    Object* parent = rt.CreateObject("parent");
    SpriteRenderer* left = Add("left", {0, 0});
    SpriteRenderer* right = Add("right", {1, 0});
    left->GetObject()->SetParent(parent);
    right->GetObject()->SetParent(parent);
    EXPECT_EQ(Frame(), (Lines{"left visible", "right visible"}));
    for (float x : {20.0f, 0.0f, 20.0f}) {
        parent->SetPosition(Vec2{x, 0});
        const char* now = x == 0 ? " visible" : " invisible";
        EXPECT_EQ(Frame(), (Lines{std::string("left") + now, std::string("right") + now}));
    }
    right->GetObject()->SetLocalPosition({-20, 0, 0});  // the parent stays put
    EXPECT_EQ(Frame(), (Lines{"right visible"}));
}

TEST_F(VisibilityTest, ObjectsMadeInABatchAreSeenOnceItCloses) {
    rt.BeginBatch();
    SpriteRenderer* r = Add("r", {0, 0});
    EXPECT_EQ(Frame(), Lines{});  // not in the scene yet
    rt.EndBatch();
    EXPECT_EQ(Frame(), (Lines{"r visible"}));
    EXPECT_TRUE(render->IsVisible(r));
}

}  // namespace
