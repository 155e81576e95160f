/*
 * Stores pairs in a dense array, found through a hash table whose slots hold each key and its
 * array position. Lookups probe from the hashed slot until the key or an empty one. Adding and
 * erasing must update both.
 */
#include "engine/physics/PairSet.h"

#include <algorithm>

namespace eng {

size_t PairSet::Hash(const Key& k) {
    uint64_t x = reinterpret_cast<uintptr_t>(k.a) * 0x9E3779B97F4A7C15ull ^
                 reinterpret_cast<uintptr_t>(k.b) * 0xC2B2AE3D27D4EB4Full;
    return static_cast<size_t>(x ^ (x >> 29));
}

const PairSet::Slot* PairSet::Lookup(const Key& k) const {
    if (slots_.empty()) return nullptr;
    size_t mask = slots_.size() - 1;
    // Ends even for an absent key, since at least half the slots are empty.
    for (size_t i = Hash(k) & mask;; i = (i + 1) & mask) {
        const Slot& s = slots_[i];
        if (!s.key.a) return nullptr;
        if (s.key == k) return &s;
    }
}

PairSet::Pair* PairSet::Find(const Key& k) {
    const Slot* s = Lookup(k);
    return s ? &pairs_[s->index] : nullptr;
}

const PairSet::Pair* PairSet::Find(const Key& k) const {
    const Slot* s = Lookup(k);
    return s ? &pairs_[s->index] : nullptr;
}

// Does not look for k first, so a key already held would be stored twice.
PairSet::Pair& PairSet::Add(const Key& k) {
    Insert(k, static_cast<uint32_t>(pairs_.size()));
    pairs_.push_back({});
    pairs_.back().key = k;
    return pairs_.back();
}

void PairSet::EraseAt(size_t i) {
    Unindex(pairs_[i].key);
    if (i + 1 != pairs_.size()) {
        // Erasing position 2 of 10 pairs moves pair 9 there, so its slot must change from 9 to 2.
        pairs_[i] = pairs_.back();
        const_cast<Slot*>(Lookup(pairs_[i].key))->index = static_cast<uint32_t>(i);
    }
    pairs_.pop_back();
}

void PairSet::Clear() {
    pairs_.clear();
    slots_.clear();
    used_ = 0;
}

void PairSet::Insert(const Key& k, uint32_t index) {
    // With 64 slots, the 33rd key doubles the table and rehashes the rest.
    if ((used_ + 1) * 2 > slots_.size()) {
        std::vector<Slot> old;
        old.swap(slots_);
        slots_.assign(std::max<size_t>(64, old.size() * 2), Slot{});
        used_ = 0;
        for (const Slot& s : old)
            if (s.key.a) Insert(s.key, s.index);
    }
    size_t mask = slots_.size() - 1;
    size_t i = Hash(k) & mask;
    while (slots_[i].key.a) i = (i + 1) & mask;
    slots_[i] = {k, index};
    ++used_;
}

void PairSet::Unindex(const Key& k) {
    if (slots_.empty()) return;
    size_t mask = slots_.size() - 1;
    size_t i = Hash(k) & mask;
    while (slots_[i].key.a && !(slots_[i].key == k)) i = (i + 1) & mask;
    if (!slots_[i].key.a) return;
    // Shift later entries of the run back, so no lookup stops early at the hole.
    for (size_t j = (i + 1) & mask; slots_[j].key.a; j = (j + 1) & mask) {
        size_t home = Hash(slots_[j].key) & mask;
        // An entry may fill the hole only if its home is not cyclically after i and up to j: with
        // i 63 and j 1, home 63 moves, home 0 stays.
        bool movable = i <= j ? (home <= i || home > j) : (home <= i && home > j);
        if (movable) {
            slots_[i] = slots_[j];
            i = j;
        }
    }
    slots_[i] = Slot{};
    --used_;
}

}  // namespace eng
