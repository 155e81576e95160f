#pragma once
// The collider pairs that touch or overlap, as the contact tracker keeps them: dense, so a
// sweep over all of them is a walk through memory, and indexed by an open-addressing table,
// since every step looks up every moving pair at least once. Erasing moves the last pair into
// the hole, so positions and pointers last only until the next erase.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/base/Math.h"

namespace eng {

class Collider;

class PairSet {
public:
    struct Key {
        Collider* a;  // the one made first (ContactTracker orders them)
        Collider* b;
        bool operator==(const Key&) const = default;
    };
    struct Pair {
        Key key;
        uint64_t stamp = 0;  // last collection that saw it
        uint8_t told = 0;    // sides that heard Enter (1: a, 2: b), so Stay and Exit may follow
        Vec2 normal;         // from a towards b
        Vec2 point;
        Vec2 relativeVelocity;  // a's velocity minus b's
    };

    Pair* Find(const Key& k);
    const Pair* Find(const Key& k) const;
    Pair& Add(const Key& k);
    void EraseAt(size_t i);
    void Clear();
    size_t Size() const { return pairs_.size(); }
    Pair& operator[](size_t i) { return pairs_[i]; }

private:
    struct Slot {
        Key key{nullptr, nullptr};  // a == nullptr: empty
        uint32_t index = 0;
    };
    static size_t Hash(const Key& k);
    const Slot* Lookup(const Key& k) const;
    void Insert(const Key& k, uint32_t index);
    void Unindex(const Key& k);

    std::vector<Pair> pairs_;
    std::vector<Slot> slots_;  // at most half full, a power of two long
    size_t used_ = 0;
};

}  // namespace eng
