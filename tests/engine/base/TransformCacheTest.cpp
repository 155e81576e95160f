// World transforms and transform versions are kept between questions; they must answer exactly
// what the parent chain gives at every moment, however the tree moved, turned, scaled, was
// re-parented or switched off in between.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <vector>

#include "engine/base/Runtime.h"

using namespace eng;

namespace {

struct Reference {
    Vec3 position;
    float rotation;
    Vec2 scale;
};

// The chain worked out from the locals alone, with the same expressions the object uses.
Vec2 PointThrough(const Object* o, Vec2 p) {
    for (; o; o = o->Parent()) {
        Vec2 local = o->LocalScale();
        p = Rotate(Vec2{p.x * local.x, p.y * local.y}, o->LocalRotation()) +
            o->LocalPosition().xy();
    }
    return p;
}

Reference Expected(const Object* o) {
    if (!o->Parent()) return {o->LocalPosition(), o->LocalRotation(), o->LocalScale()};
    Reference up = Expected(o->Parent());
    Vec2 xy = PointThrough(o->Parent(), o->LocalPosition().xy());
    return {{xy.x, xy.y, up.position.z + o->LocalPosition().z},
            up.rotation + o->LocalRotation(),
            {up.scale.x * o->LocalScale().x, up.scale.y * o->LocalScale().y}};
}

void ExpectExact(const Object* o, const char* step) {
    Reference want = Expected(o);
    // Exact float equality: a kept answer must be the very float the chain gives.
    EXPECT_EQ(o->Position().x, want.position.x) << o->Name() << " after " << step;
    EXPECT_EQ(o->Position().y, want.position.y) << o->Name() << " after " << step;
    EXPECT_EQ(o->Position().z, want.position.z) << o->Name() << " after " << step;
    EXPECT_EQ(o->Rotation(), want.rotation) << o->Name() << " after " << step;
    EXPECT_EQ(o->LossyScale().x, want.scale.x) << o->Name() << " after " << step;
    EXPECT_EQ(o->LossyScale().y, want.scale.y) << o->Name() << " after " << step;
}

bool InChain(const Object* o, const Object* of) {
    for (; of; of = of->Parent())
        if (of == o) return true;
    return false;
}

}  // namespace

TEST(TransformCacheTest, KeptWorldsAndVersionsFollowEveryChangeUpTheChain) {
    Runtime rt;
    // root ─ mid ─ leaf ─ tip, root ─ side, and a second tree other ─ lone.
    Object* root = rt.CreateObject("root");
    Object* mid = rt.CreateObject("mid", root);
    Object* leaf = rt.CreateObject("leaf", mid);
    Object* tip = rt.CreateObject("tip", leaf);
    Object* side = rt.CreateObject("side", root);
    Object* other = rt.CreateObject("other");
    Object* lone = rt.CreateObject("lone", other);
    std::vector<Object*> all{root, mid, leaf, tip, side, other, lone};
    root->SetLocalPosition({3, -1, 2});
    mid->SetLocalPosition({0.3f, 1.7f, -0.5f});
    mid->SetLocalRotation(33);
    leaf->SetLocalScale({1.5f, -0.75f});
    leaf->SetLocalPosition({-2.2f, 0.4f, 0.1f});
    tip->SetLocalPosition({0.9f, 0.9f, 0});
    tip->SetLocalRotation(-12);
    side->SetLocalPosition({5, 5, 5});
    other->SetLocalRotation(71);
    lone->SetLocalPosition({1, 2, 3});

    struct Step {
        const char* name;
        Object* moved;  // the object whose transform or place changes
        void (*apply)(Object* o, Object* other);
        Object* with;
    };
    const std::vector<Step> steps{
        {"moving the root", root,
         [](Object* o, Object*) {
             o->SetLocalPosition({7.1f, 2, 2});
         },
         nullptr},
        {"turning a middle object", mid, [](Object* o, Object*) { o->Rotate(17.5f); }, nullptr},
        {"scaling a middle object", mid,
         [](Object* o, Object*) {
             o->SetLocalScale({2, 0.5f});
         },
         nullptr},
        {"moving a leaf in world space", leaf,
         [](Object* o, Object*) {
             o->SetPosition(Vec3{-4, 9, 1});
         },
         nullptr},
        {"translating along own axes", tip,
         [](Object* o, Object*) {
             o->Translate({0.25f, 1});
         },
         nullptr},
        {"re-parenting keeping the world", leaf,
         [](Object* o, Object* p) { o->SetParent(p, true); }, lone},
        {"moving the new parent's root", other,
         [](Object* o, Object*) {
             o->SetLocalPosition({-6, 1.25f, 0});
         },
         nullptr},
        {"re-parenting without keeping the world", side,
         [](Object* o, Object* p) { o->SetParent(p, false); }, tip},
        {"turning the tree now holding both", other, [](Object* o, Object*) { o->Rotate(-40); },
         nullptr},
        {"deactivating a parent, then moving it", lone,
         [](Object* o, Object*) {
             o->SetActive(false);
             o->SetLocalPosition({0.5f, -3, 1});
         },
         nullptr},
        {"moving the old parent", mid,
         [](Object* o, Object*) {
             o->SetLocalPosition({1, 1, 1});
         },
         nullptr},
        {"re-parenting to the top", leaf, [](Object* o, Object*) { o->SetParent(nullptr); },
         nullptr},
        {"reactivating and moving the former parent", lone,
         [](Object* o, Object*) {
             o->SetActive(true);
             o->SetRotation(5);
         },
         nullptr},
        {"moving the top again", other,
         [](Object* o, Object*) {
             o->SetLocalScale({-1, 3});
         },
         nullptr},
    };

    std::map<const Object*, uint64_t> versions;
    for (Object* o : all) {
        ExpectExact(o, "setting up");
        versions[o] = o->TransformVersion();
    }
    for (const Step& step : steps) {
        // Warm some caches on purpose: only the moved object, and a parent without its child,
        // so a stale child would be found by the checks below.
        if (step.moved->Parent()) (void)step.moved->Parent()->Position();
        std::map<const Object*, bool> affected;
        for (Object* o : all) affected[o] = InChain(step.moved, o);
        step.apply(step.moved, step.with);
        (void)step.moved->Position();
        // A re-parented object carries its whole subtree: the same objects count as moved.
        for (Object* o : all) affected[o] = affected[o] || InChain(step.moved, o);
        for (Object* o : all) {
            ExpectExact(o, step.name);
            uint64_t v = o->TransformVersion();
            EXPECT_EQ(v != versions[o], affected[o]) << o->Name() << " after " << step.name;
            versions[o] = v;
        }
    }
}

TEST(TransformCacheTest, TheWorldStampChangesOnlyWhenTheWorldIsWorkedOutAnew) {
    Runtime rt;
    Object* parent = rt.CreateObject("parent");
    Object* child = rt.CreateObject("child", parent);
    Object* bystander = rt.CreateObject("bystander");
    child->SetLocalPosition({1, 0, 0});
    uint64_t stamp = child->WorldStamp();
    uint64_t parentStamp = parent->WorldStamp();
    EXPECT_EQ(child->WorldStamp(), stamp);

    bystander->SetLocalPosition({4, 4, 0});  // elsewhere in the scene
    EXPECT_EQ(child->WorldStamp(), stamp);
    EXPECT_EQ(parent->WorldStamp(), parentStamp);

    parent->SetLocalPosition({2, 0, 0});
    EXPECT_NE(parent->WorldStamp(), parentStamp);  // asked for the parent first
    EXPECT_NE(child->WorldStamp(), stamp);
    EXPECT_EQ(child->Position().x, 3);
    stamp = child->WorldStamp();

    Object* other = rt.CreateObject("other");
    other->SetLocalPosition({10, 0, 0});
    child->SetParent(other, false);
    EXPECT_NE(child->WorldStamp(), stamp);
    EXPECT_EQ(child->Position().x, 11);
}
