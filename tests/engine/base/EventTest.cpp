/*
 * Checks that an event calls its listeners in the order they were added and drops those whose
 * owner is gone, and that seeded random draws stay in range and repeat.
 */
#include <gtest/gtest.h>

#include "engine/base/Behaviour.h"
#include "engine/base/Event.h"
#include "engine/base/Random.h"
#include "engine/base/Runtime.h"

using namespace eng;

TEST(Event, RaisesInOrderAndForgetsRemovedOwners) {
    Runtime rt;
    auto* a = rt.CreateObject("a")->AddComponent<Behaviour>();
    auto* b = rt.CreateObject("b")->AddComponent<Behaviour>();
    Event e;
    std::string calls;
    e.Add(a, [&] { calls += "a"; });
    e.Add(b, [&] { calls += "b"; });
    e.Add(a, [&] { calls += "A"; });
    e.Invoke();
    EXPECT_EQ(calls, "abA");
    // Takes away a's oldest registration, so "A" stays behind "b".
    e.Remove(a);  // one registration only
    calls.clear();
    e.Invoke();
    EXPECT_EQ(calls, "bA");
    rt.RemoveImmediate(b->GetObject());
    calls.clear();
    e.Invoke();
    EXPECT_EQ(calls, "A");
    // Three were added; one was removed by hand and one went with its owner b.
    EXPECT_EQ(e.Count(), 1u);
}

TEST(Random, RangesKeepTheirBoundsAndSeedsRepeat) {
    Random::Seed(7);
    std::vector<int> first;
    bool sawMax = false, sawMin = false;
    for (int i = 0; i < 2000; ++i) {
        int n = Random::Range(0, 3);
        ASSERT_GE(n, 0);
        // The integer range leaves out its upper bound, while the float range may reach it.
        ASSERT_LT(n, 3);
        if (i < 10) first.push_back(n);
        float f = Random::Range(1.0f, 2.0f);
        ASSERT_GE(f, 1.0f);
        ASSERT_LE(f, 2.0f);
        sawMin |= n == 0;
        sawMax |= n == 2;
    }
    EXPECT_TRUE(sawMin && sawMax);
    // An empty range gives its bound.
    EXPECT_EQ(Random::Range(5, 5), 5);
    Random::Seed(7);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(Random::Range(0, 3), first[i]);
        // Repeats the first loop's float draw so that the integer draws fall at the same places in
        // the sequence.
        Random::Range(1.0f, 2.0f);
    }
}
