// Lookups of components by class or interface give what dynamic_cast gives, also once the
// answer for a class is remembered and for interfaces that sit at an offset inside the object.
#include <gtest/gtest.h>

#include "engine/base/Behaviour.h"
#include "engine/base/Runtime.h"

using namespace eng;

namespace {

struct IHurt {
    virtual ~IHurt() = default;
    virtual int Hurt() = 0;
};
struct IGlow {
    virtual ~IGlow() = default;
    int glow = 7;
};

struct Plain : Behaviour {};
// The interfaces come after the component base, so their parts sit at an offset.
struct Hurtable : Behaviour, IHurt {
    int Hurt() override { return 1; }
};
struct Both : Behaviour, IGlow, IHurt {
    int Hurt() override { return 2; }
};
struct MoreHurtable : Hurtable {
    int Hurt() override { return 3; }
};
struct Lone : Component {};

template <class T, class C>
void ExpectSameAsDynamicCast(C* c) {
    // Twice: the first answer is worked out, the second read from the table.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        EXPECT_EQ(ComponentCast<T>(static_cast<Component*>(c)), dynamic_cast<T*>(c));
    }
}

TEST(ComponentCast, GivesWhatDynamicCastGivesForClassesAndInterfaces) {
    Runtime rt;
    Object* o = rt.CreateObject("o");
    Component* all[] = {o->AddComponent<Plain>(), o->AddComponent<Hurtable>(),
                        o->AddComponent<Both>(), o->AddComponent<MoreHurtable>(),
                        o->AddComponent<Lone>()};
    for (Component* c : all) {
        ExpectSameAsDynamicCast<Behaviour>(c);
        ExpectSameAsDynamicCast<IHurt>(c);
        ExpectSameAsDynamicCast<IGlow>(c);
        ExpectSameAsDynamicCast<Hurtable>(c);
        ExpectSameAsDynamicCast<Lone>(c);
    }
    // Through the object's lookups, at the interface's offset and in order.
    auto hurts = o->GetComponents<IHurt>();
    ASSERT_EQ(hurts.size(), 3u);
    EXPECT_EQ(hurts[0]->Hurt(), 1);
    EXPECT_EQ(hurts[1]->Hurt(), 2);
    EXPECT_EQ(hurts[2]->Hurt(), 3);
    ASSERT_NE(o->GetComponent<IGlow>(), nullptr);
    EXPECT_EQ(o->GetComponent<IGlow>()->glow, 7);
    EXPECT_EQ(o->GetComponent<MoreHurtable>(), all[3]);
}

TEST(ComponentCast, AnotherObjectOfTheSameClassGetsItsOwnAddress) {
    Runtime rt;
    auto* a = rt.CreateObject("a")->AddComponent<Both>();
    auto* b = rt.CreateObject("b")->AddComponent<Both>();
    EXPECT_EQ(ComponentCast<IHurt>(static_cast<Component*>(a)), static_cast<IHurt*>(a));
    EXPECT_EQ(ComponentCast<IHurt>(static_cast<Component*>(b)), static_cast<IHurt*>(b));
    EXPECT_EQ(ComponentCast<IHurt>(static_cast<Component*>(nullptr)), nullptr);
}

}  // namespace
