#pragma once
// Which collider pairs touch (solid) or overlap (trigger) from one step to the next, and the
// Enter / Stay / Exit calls that follow. Part of the physics world.
//
// A pair held here always has both colliders in the world: a collider that leaves ends its
// pairs first. Calls are queued while the world collects and delivered afterwards; every
// delivery looks its pair up again, so a callback may switch off, move or remove anything,
// including the parties of pairs still waiting, and no call reaches a pair that has ended.
//
// Only what can have changed is looked at: bodies that are awake, and colliders the world
// placed, reshaped or refiltered since the last step. Pairs of two resting parties rest on
// as they were, without a Stay every step (as Box2D leaves their contacts).
#include <cstdint>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/physics/PairSet.h"

class b2Body;
class b2BroadPhase;
class b2Contact;
class b2Fixture;
class b2World;
struct b2AABB;
struct b2FixtureProxy;

namespace eng {

class Collider;
class Object;
struct ProjectSettings;

class ContactTracker {
public:
    explicit ContactTracker(const ProjectSettings& settings) : settings_(settings) {}

    /// During a Box2D step (its contact listener): a solid pair starts touching. Only its
    /// approach velocity is noted, before the solver takes it away.
    void NoteBegin(b2Contact* contact);
    /// After a Box2D step: touching solid contacts and trigger overlaps against the last
    /// step's. awake: the enabled Rigidbody bodies that are awake; unfixed: all enabled
    /// Rigidbody bodies that are not static, awake or not.
    void Collect(b2World& world, const std::vector<b2Body*>& awake,
                 const std::vector<b2Body*>& unfixed);
    /// Delivers what was queued, including what callbacks queue meanwhile.
    void Dispatch();

    /// The collider was placed, reshaped or refiltered outside Box2D's own motion: its pairs
    /// are looked at again at the next collection even if its body sleeps.
    void Changed(Collider* c);
    /// The collider's fixtures are gone (it leaves or is rebuilt): drop it from the lists.
    void Forget(Collider* c);
    /// A trigger collider got or lost its fixtures.
    void TriggerBuilt(Collider* c);

    /// The collider leaves the world: its pairs end now, their Exit is queued.
    void EndPairsOf(const Collider* collider);
    /// Pairs whose layers no longer meet end now (all, or those with a collider of only).
    void EndFilteredPairs(const Object* only = nullptr);
    /// Drops every pair without a call (the world is going).
    void Clear();

    bool Touching(const Collider* a, const Collider* b) const;
    int SolidCount() const { return static_cast<int>(solid_.Size()); }
    int TriggerCount() const { return static_cast<int>(trigger_.Size()); }

private:
    using Key = PairSet::Key;
    using Pair = PairSet::Pair;
    static constexpr uint8_t kToldA = 1, kToldB = 2, kToldBoth = 3;
    enum class Kind : uint8_t { Enter, Stay };
    struct Event {
        Key key;
        Kind kind;
        bool trigger;
    };
    struct Ending {
        bool trigger;
        uint8_t told;
        Ref<Collider> a, b;
        Ref<Object> bodyA, bodyB;
        Vec2 normal, point, relativeVelocity;
    };
    // A shape part of a moving body, for triggers that rest; or of a body that is not
    // static, with its broad-phase box, for static triggers that moved.
    struct Mover {
        float lowX, lowY, highX, highY;
        b2Fixture* fixture;
    };
    // The box around a resting trigger's parts on a static body, as last looked at: until it
    // moves (and so is active) or is rebuilt (and so listed anew), its parts stay in it.
    struct RestBox {
        float lowX = 0, lowY = 0, highX = 0, highY = 0;
        bool valid = false;
        uint64_t near = 0;  // the collection in which a mover's box met it
        bool operator==(const RestBox& o) const {
            return valid == o.valid && (!valid || (lowX == o.lowX && lowY == o.lowY &&
                                                   highX == o.highX && highY == o.highY));
        }
    };
    // A valid rest box with its trigger's place, sorted along x to meet the movers.
    struct RestEntry {
        float lowX, lowY, highX, highY;
        size_t trigger;
    };

    /// The pair's key, the collider made first as a: its side hears first, on every run.
    static Key MakeKey(Collider* x, Collider* y);
    /// Its body may have moved since the last collection (set for the current one).
    bool Active(const Collider* c) const;
    void CollectSolid();
    void CollectTriggers(b2World& world, const std::vector<b2Body*>& unfixed);
    /// For a trigger part on a static body: the one part of a body that is not static whose
    /// broad-phase box meets box and whose layer meets the trigger's, in one (nullptr: none),
    /// else whether there are more.
    b2Fixture* OnlyPartner(const b2BroadPhase& broadPhase, const std::vector<b2Body*>& unfixed,
                           Collider* t, const b2AABB& box, bool& more);
    void SolidContact(b2Contact* contact);
    /// A trigger fixture and a candidate fixture whose boxes meet.
    void TriggerCandidate(Collider* t, b2Fixture* f, b2Fixture* g, bool activeT);
    /// Takes a trigger off the list with its rest box.
    void DropTrigger(Collider* c);
    /// Marks the rest boxes that some mover's box meets as near in this collection.
    void MarkNearRests();
    void Sweep(PairSet& set, bool trigger);
    void End(PairSet& set, size_t i, bool trigger);
    void Deliver(const Event& e);
    void Deliver(const Ending& e);
    void DrainEndings();

    const ProjectSettings& settings_;
    PairSet solid_, trigger_;
    std::vector<Event> events_;
    std::vector<Ending> endings_;
    std::vector<Collider*> changed_;    // marked since the last collection
    std::vector<Collider*> triggers_;   // trigger colliders with fixtures
    std::vector<RestBox> restBoxes_;    // one for each of triggers_
    std::vector<RestEntry> restIndex_;  // the valid ones, as of restIndexed_
    uint64_t restChanges_ = 1;          // counts changes of rest boxes and of the trigger list
    uint64_t restIndexed_ = 0;
    float restWidest_ = 0;
    std::vector<b2Body*> active_;  // bodies that may have moved, during a collection
    std::vector<Mover> movers_;
    std::vector<Mover> partners_;  // built when first needed in a collection
    uint64_t partnersStamp_ = 0;   // the collection they were built in
    float widestPartner_ = 0;
    std::vector<b2FixtureProxy*> candidates_;
    std::vector<std::pair<Key, Vec2>> approaches_;  // relative velocities as contacts began
    uint64_t stamp_ = 0;
    uint64_t epoch_ = 1;       // counts collections; marks between two share one
    uint64_t generation_ = 0;  // counts pairs ended outside collection
    bool dispatching_ = false;
};

}  // namespace eng
