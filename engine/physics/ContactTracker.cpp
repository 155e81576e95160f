#include "engine/physics/ContactTracker.h"

#include <algorithm>

#include "engine/base/Behaviour.h"
#include "engine/base/Object.h"
#include "engine/base/ProjectSettings.h"
#include "engine/physics/Box2dBridge.h"
#include "engine/physics/Collider.h"

namespace eng {
namespace {

struct ProxyCollector {
    const b2BroadPhase* broadPhase;
    std::vector<b2FixtureProxy*>* out;
    bool QueryCallback(int32 proxyId) {
        out->push_back(static_cast<b2FixtureProxy*>(broadPhase->GetUserData(proxyId)));
        return true;
    }
};

bool Meet(const ProjectSettings& s, const Collider* a, const Collider* b) {
    return s.LayersCollide(a->GetObject()->Layer(), b->GetObject()->Layer());
}

// Calls fn for each behaviour that hears about a collider's contacts, from a copy of the list
// since a callback may add or remove components. fn returns false to stop.
template <class F>
void VisitReceivers(const std::vector<Behaviour*>& own, const std::vector<Behaviour*>* body,
                    F&& fn) {
    constexpr size_t kInline = 16;
    Behaviour* local[kInline];
    std::vector<Behaviour*> spill;
    size_t n = 0;
    auto take = [&](const std::vector<Behaviour*>& list) {
        for (Behaviour* b : list)
            if (n < kInline)
                local[n++] = b;
            else
                spill.push_back(b);
    };
    take(own);
    if (body) take(*body);
    auto call = [&](Behaviour* b) {
        // Like named messages, contacts reach disabled behaviours too, never an inactive object.
        if (b->Removed() || !b->GetObject()->ActiveInHierarchy()) return true;
        return fn(b);
    };
    for (size_t i = 0; i < n; ++i)
        if (!call(local[i])) return;
    for (Behaviour* b : spill)
        if (!call(b)) return;
}

}  // namespace

ContactTracker::Key ContactTracker::MakeKey(Collider* x, Collider* y) {
    // Not by address: where the heap puts two colliders differs from build to build.
    return x->serial_ < y->serial_ ? Key{x, y} : Key{y, x};
}

// --- what may have moved ------------------------------------------------------------------------

void ContactTracker::Changed(Collider* c) {
    if (c->changedEpoch_ == epoch_) return;
    c->changedEpoch_ = epoch_;
    changed_.push_back(c);
}

void ContactTracker::Forget(Collider* c) {
    if (c->changedEpoch_ == epoch_) std::erase(changed_, c);
    c->changedEpoch_ = 0;
    if (c->inTriggers_) DropTrigger(c);
}

void ContactTracker::DropTrigger(Collider* c) {
    auto it = std::find(triggers_.begin(), triggers_.end(), c);
    if (it != triggers_.end()) {
        restBoxes_.erase(restBoxes_.begin() + (it - triggers_.begin()));
        triggers_.erase(it);
        ++restChanges_;
    }
    c->inTriggers_ = false;
}

void ContactTracker::TriggerBuilt(Collider* c) {
    bool want = c->isTrigger && !c->fixtures_.empty();
    if (want == c->inTriggers_) {
        if (want)  // rebuilt in place: its box is looked at afresh
            for (size_t i = 0; i < triggers_.size(); ++i)
                if (triggers_[i] == c) restBoxes_[i].valid = false;
        ++restChanges_;
        return;
    }
    if (want) {
        c->inTriggers_ = true;
        triggers_.push_back(c);
        restBoxes_.push_back({});
        ++restChanges_;
    } else {
        DropTrigger(c);
    }
}

bool ContactTracker::Active(const Collider* c) const {
    return c->activeStamp_ == stamp_;
}

// --- collecting ---------------------------------------------------------------------------------

void ContactTracker::NoteBegin(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    Collider* ca = ColliderOf(fa);
    Key key = MakeKey(ca, ColliderOf(fb));
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    b2Vec2 rel = fa->GetBody()->GetLinearVelocityFromWorldPoint(wm.points[0]) -
                 fb->GetBody()->GetLinearVelocityFromWorldPoint(wm.points[0]);
    approaches_.push_back({key, key.a == ca ? FromB2(rel) : -FromB2(rel)});
}

void ContactTracker::Collect(b2World& world, const std::vector<b2Body*>& awake,
                             const std::vector<b2Body*>& unfixed) {
    ++stamp_;
    // The bodies that may have moved: awake ones, and those of colliders marked Changed.
    active_.clear();
    auto take = [&](b2Body* body) {
        b2Fixture* first = body->GetFixtureList();
        if (first && ColliderOf(first)->activeStamp_ == stamp_) return;  // taken already
        uint32_t index = static_cast<uint32_t>(active_.size());
        active_.push_back(body);
        for (b2Fixture* f = first; f; f = f->GetNext()) {
            ColliderOf(f)->activeStamp_ = stamp_;
            ColliderOf(f)->activeIndex_ = index;
        }
    };
    for (b2Body* body : awake) take(body);
    for (Collider* c : changed_)
        if (c->body_ && c->body_->IsEnabled()) take(c->body_);

    CollectSolid();
    CollectTriggers(world, unfixed);
    approaches_.clear();
    changed_.clear();
    ++epoch_;
}

void ContactTracker::CollectSolid() {
    // Only moving bodies can have started or stopped touching. A contact of two moving ones
    // is taken at the first of them.
    for (uint32_t i = 0; i < active_.size(); ++i)
        for (b2ContactEdge* edge = active_[i]->GetContactList(); edge; edge = edge->next) {
            b2Contact* contact = edge->contact;
            if (!contact->IsTouching()) continue;
            b2Fixture* other = contact->GetFixtureA()->GetBody() == active_[i]
                                   ? contact->GetFixtureB()
                                   : contact->GetFixtureA();
            const Collider* oc = ColliderOf(other);
            if (Active(oc) && oc->activeIndex_ < i) continue;  // seen from there
            SolidContact(contact);
        }
    Sweep(solid_, false);
}

void ContactTracker::SolidContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    Collider* ca = ColliderOf(fa);
    Collider* cb = ColliderOf(fb);
    Key key = MakeKey(ca, cb);
    Pair* pair = solid_.Find(key);
    bool fresh = !pair;
    if (fresh)
        pair = &solid_.Add(key);
    else if (pair->stamp == stamp_)
        return;  // another part of the same pair
    pair->stamp = stamp_;
    if (!ca->HasReceivers() && !cb->HasReceivers()) {
        pair->told = kToldBoth;  // nobody to tell; an Exit may still find listeners later
        return;
    }
    b2Body* ba = fa->GetBody();
    b2Body* bb = fb->GetBody();
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    b2Vec2 point = wm.points[0];
    if (contact->GetManifold()->pointCount > 1) point = 0.5f * (wm.points[0] + wm.points[1]);
    b2Vec2 rel =
        ba->GetLinearVelocityFromWorldPoint(point) - bb->GetLinearVelocityFromWorldPoint(point);
    bool flip = key.a != ca;
    pair->normal = flip ? -FromB2(wm.normal) : FromB2(wm.normal);
    pair->point = FromB2(point);
    pair->relativeVelocity = flip ? -FromB2(rel) : FromB2(rel);
    if (fresh)
        for (auto& [k, v] : approaches_)
            if (k == key) pair->relativeVelocity = v;  // as they met, not as they rest
    events_.push_back({key, fresh ? Kind::Enter : Kind::Stay, false});
}

b2Fixture* ContactTracker::OnlyPartner(const b2BroadPhase& broadPhase,
                                       const std::vector<b2Body*>& unfixed, Collider* t,
                                       const b2AABB& box, bool& more) {
    if (partnersStamp_ != stamp_) {
        partnersStamp_ = stamp_;
        partners_.clear();
        widestPartner_ = 0;
        for (b2Body* body : unfixed)
            for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
                // A fixture's part 0 is the first of its proxies, which carry their tree ids.
                int32 id = reinterpret_cast<const b2FixtureProxy*>(&f->GetAABB(0))->proxyId;
                const b2AABB& fat = broadPhase.GetFatAABB(id);
                partners_.push_back(
                    {fat.lowerBound.x, fat.lowerBound.y, fat.upperBound.x, fat.upperBound.y, f});
                widestPartner_ = std::max(widestPartner_, fat.upperBound.x - fat.lowerBound.x);
            }
        std::sort(partners_.begin(), partners_.end(),
                  [](const Mover& a, const Mover& b) { return a.lowX < b.lowX; });
    }
    b2Fixture* only = nullptr;
    more = false;
    // Generous on the left: no part that reaches the box may be skipped for a rounding.
    auto from = std::lower_bound(partners_.begin(), partners_.end(),
                                 box.lowerBound.x - 2 * widestPartner_ - 1,
                                 [](const Mover& m, float x) { return m.lowX < x; });
    // The broad phase's own test: boxes that touch meet.
    for (auto m = from; m != partners_.end() && m->lowX <= box.upperBound.x; ++m) {
        if (m->highX < box.lowerBound.x || m->lowY > box.upperBound.y ||
            m->highY < box.lowerBound.y || !Meet(settings_, t, ColliderOf(m->fixture)))
            continue;
        if (only) {
            more = true;
            return nullptr;
        }
        only = m->fixture;
    }
    return only;
}

void ContactTracker::CollectTriggers(b2World& world, const std::vector<b2Body*>& unfixed) {
    // Every fixture the world makes is a single part (boxes, circles, two-sided edges; no
    // chains), so part 0 is the whole of it.
    // Moving solid parts, sorted along x, for the triggers that rest.
    movers_.clear();
    float widest = 0;
    for (b2Body* body : active_)
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            if (f->IsSensor()) continue;  // moving triggers look for themselves
            const b2AABB& box = f->GetAABB(0);
            movers_.push_back(
                {box.lowerBound.x, box.lowerBound.y, box.upperBound.x, box.upperBound.y, f});
            widest = std::max(widest, box.upperBound.x - box.lowerBound.x);
        }
    std::sort(movers_.begin(), movers_.end(),
              [](const Mover& a, const Mover& b) { return a.lowX < b.lowX; });

    const b2BroadPhase& broadPhase = world.GetContactManager().m_broadPhase;
    ProxyCollector collector{&broadPhase, &candidates_};
    // Whether a mover's box meets the box from low to high.
    auto anyMover = [&](float lowX, float lowY, float highX, float highY) {
        auto from = std::lower_bound(movers_.begin(), movers_.end(), lowX - widest,
                                     [](const Mover& m, float x) { return m.lowX < x; });
        for (auto m = from; m != movers_.end() && m->lowX <= highX; ++m)
            if (m->highX >= lowX && m->lowY <= highY && m->highY >= lowY) return true;
        return false;
    };
    // Rest boxes that no mover meets need no closer look: anyMover would say no.
    MarkNearRests();
    for (size_t ti = 0; ti < triggers_.size(); ++ti) {
        Collider* t = triggers_[ti];
        RestBox& rest = restBoxes_[ti];
        // A resting trigger that no mover comes near meets nothing new: its parts lie in its
        // box, so no mover meets them either.
        if (rest.valid && !Active(t) &&
            (rest.near != stamp_ || !anyMover(rest.lowX, rest.lowY, rest.highX, rest.highY)))
            continue;
        bool activeT = Active(t);
        const RestBox before = rest;
        rest.valid = false;
        if (!t->body_->IsEnabled()) {
            if (!(rest == before)) ++restChanges_;
            continue;
        }
        if (!activeT && t->body_->GetType() == b2_staticBody && !t->fixtures_.empty()) {
            const b2AABB& first = t->fixtures_.front()->GetAABB(0);
            rest = {first.lowerBound.x, first.lowerBound.y, first.upperBound.x, first.upperBound.y,
                    true};
            for (b2Fixture* f : t->fixtures_) {
                const b2AABB& box = f->GetAABB(0);
                rest.lowX = std::min(rest.lowX, box.lowerBound.x);
                rest.lowY = std::min(rest.lowY, box.lowerBound.y);
                rest.highX = std::max(rest.highX, box.upperBound.x);
                rest.highY = std::max(rest.highY, box.upperBound.y);
            }
        }
        if (!(rest == before)) ++restChanges_;
        for (b2Fixture* f : t->fixtures_) {
            const b2AABB& box = f->GetAABB(0);
            if (activeT) {
                if (t->body_->GetType() == b2_staticBody) {
                    // A static trigger that was moved meets only parts of bodies that are not
                    // static. When the broad phase can give it at most one such part of a
                    // meeting layer, the rest of what it gives would be passed over: take
                    // that one without asking it. With more, their order is the broad phase's.
                    bool more = false;
                    b2Fixture* only = OnlyPartner(broadPhase, unfixed, t, box, more);
                    if (!more) {
                        if (only) TriggerCandidate(t, f, only, true);
                        continue;
                    }
                }
                // A moving trigger may meet anything.
                candidates_.clear();
                broadPhase.Query(&collector, box);
                for (b2FixtureProxy* p : candidates_) TriggerCandidate(t, f, p->fixture, true);
                continue;
            }
            // A resting one meets only what moves (moving triggers found it themselves).
            auto from = std::lower_bound(movers_.begin(), movers_.end(), box.lowerBound.x - widest,
                                         [](const Mover& m, float x) { return m.lowX < x; });
            for (auto m = from; m != movers_.end() && m->lowX <= box.upperBound.x; ++m)
                if (m->highX >= box.lowerBound.x && m->lowY <= box.upperBound.y &&
                    m->highY >= box.lowerBound.y)
                    TriggerCandidate(t, f, m->fixture, false);
        }
    }
    Sweep(trigger_, true);
}

void ContactTracker::MarkNearRests() {
    if (restIndexed_ != restChanges_) {
        restIndexed_ = restChanges_;
        restIndex_.clear();
        for (size_t i = 0; i < restBoxes_.size(); ++i) {
            const RestBox& r = restBoxes_[i];
            if (r.valid) restIndex_.push_back({r.lowX, r.lowY, r.highX, r.highY, i});
        }
        std::sort(restIndex_.begin(), restIndex_.end(),
                  [](const RestEntry& a, const RestEntry& b) { return a.lowX < b.lowX; });
        restWidest_ = 0;
        for (const RestEntry& r : restIndex_) restWidest_ = std::max(restWidest_, r.highX - r.lowX);
    }
    for (const Mover& m : movers_) {
        // Generous on the left: no box that reaches the mover may be skipped for a rounding.
        auto from =
            std::lower_bound(restIndex_.begin(), restIndex_.end(), m.lowX - 2 * restWidest_ - 1,
                             [](const RestEntry& r, float x) { return r.lowX < x; });
        for (auto r = from; r != restIndex_.end() && m.highX >= r->lowX; ++r)
            if (m.lowX <= r->highX && m.lowY <= r->highY && m.highY >= r->lowY)
                restBoxes_[r->trigger].near = stamp_;
    }
}

void ContactTracker::TriggerCandidate(Collider* t, b2Fixture* f, b2Fixture* g, bool activeT) {
    b2Body* bt = f->GetBody();
    b2Body* bg = g->GetBody();
    if (bg == bt) return;
    if (bt->GetType() == b2_staticBody && bg->GetType() == b2_staticBody) return;
    Collider* x = ColliderOf(g);
    Key key = MakeKey(t, x);
    Pair* pair = trigger_.Find(key);
    if (pair && pair->stamp == stamp_) return;
    if (!Meet(settings_, t, x)) return;
    if (!activeT && !Active(x)) {
        // Neither side moved: the pair stays as it was (the sweep keeps it).
        return;
    }
    if (!b2TestOverlap(f->GetShape(), 0, g->GetShape(), 0, bt->GetTransform(), bg->GetTransform()))
        return;
    bool fresh = !pair;
    if (fresh) pair = &trigger_.Add(key);
    pair->stamp = stamp_;
    if (!t->HasReceivers() && !x->HasReceivers()) {
        pair->told = kToldBoth;
        return;
    }
    events_.push_back({key, fresh ? Kind::Enter : Kind::Stay, true});
}

void ContactTracker::Sweep(PairSet& set, bool trigger) {
    for (size_t i = 0; i < set.Size();) {
        Pair& p = set[i];
        if (p.stamp == stamp_) {
            ++i;
            continue;
        }
        // Not seen: it ended, unless both parties rest and so were not looked at. Resting
        // pairs get no Stay, like sleeping bodies' contacts.
        if (!Active(p.key.a) && !Active(p.key.b)) {
            p.stamp = stamp_;
            ++i;
            continue;
        }
        End(set, i, trigger);
    }
}

void ContactTracker::End(PairSet& set, size_t i, bool trigger) {
    const Pair& p = set[i];
    if (p.told)
        endings_.push_back({trigger, p.told, p.key.a, p.key.b, p.key.a->BodyObject(),
                            p.key.b->BodyObject(), p.normal, p.point, p.relativeVelocity});
    set.EraseAt(i);
}

// --- ending out of step -------------------------------------------------------------------------

void ContactTracker::EndPairsOf(const Collider* collider) {
    bool ended = false;
    for (auto [set, trigger] : {std::pair{&solid_, false}, std::pair{&trigger_, true}}) {
        for (size_t i = 0; i < set->Size();) {
            const Key& k = (*set)[i].key;
            if (k.a == collider || k.b == collider) {
                End(*set, i, trigger);
                ended = true;
            } else {
                ++i;
            }
        }
    }
    if (ended) ++generation_;
}

void ContactTracker::EndFilteredPairs(const Object* only) {
    bool ended = false;
    for (auto [set, trigger] : {std::pair{&solid_, false}, std::pair{&trigger_, true}}) {
        for (size_t i = 0; i < set->Size();) {
            const Key& k = (*set)[i].key;
            bool concerned = !only || k.a->GetObject() == only || k.b->GetObject() == only;
            if (concerned && !Meet(settings_, k.a, k.b)) {
                End(*set, i, trigger);
                ended = true;
            } else {
                ++i;
            }
        }
    }
    if (ended) ++generation_;
}

void ContactTracker::Clear() {
    for (Collider* c : triggers_) c->inTriggers_ = false;
    restBoxes_.clear();
    ++restChanges_;
    solid_.Clear();
    trigger_.Clear();
    events_.clear();
    endings_.clear();
    changed_.clear();
    triggers_.clear();
    ++generation_;
}

bool ContactTracker::Touching(const Collider* a, const Collider* b) const {
    Key key = MakeKey(const_cast<Collider*>(a), const_cast<Collider*>(b));
    return solid_.Find(key) || trigger_.Find(key);
}

// --- delivering ---------------------------------------------------------------------------------

void ContactTracker::Dispatch() {
    if (dispatching_) return;  // the outer delivery drains what this one would
    dispatching_ = true;
    DrainEndings();
    // Delivery never collects, so the list only shrinks at the end.
    for (size_t i = 0; i < events_.size(); ++i) Deliver(events_[i]);
    events_.clear();
    DrainEndings();
    dispatching_ = false;
}

void ContactTracker::DrainEndings() {
    while (!endings_.empty()) {
        std::vector<Ending> batch;
        batch.swap(endings_);
        for (const Ending& e : batch) Deliver(e);
    }
}

void ContactTracker::Deliver(const Event& e) {
    PairSet& set = e.trigger ? trigger_ : solid_;
    Pair* pair = set.Find(e.key);
    if (!pair) return;
    uint64_t generation = generation_;
    // After any callback the pair may have ended (and others moved in the dense list): look
    // it up again whenever something ended.
    auto stillOn = [&]() {
        if (generation == generation_) return true;
        generation = generation_;
        pair = set.Find(e.key);
        return pair != nullptr;
    };
    for (int side = 0; side < 2; ++side) {
        if (!stillOn()) return;
        uint8_t bit = side == 0 ? kToldA : kToldB;
        // Each side hears Enter before Stay and Exit, even when the other side's callback
        // ends the pair before this side heard it.
        if (e.kind == Kind::Enter)
            pair->told |= bit;
        else if (!(pair->told & bit))
            continue;
        Collider* self = side == 0 ? e.key.a : e.key.b;
        Collider* other = side == 0 ? e.key.b : e.key.a;
        Object* bodyObject = self->BodyObject();
        const auto& own = self->ownReceivers_.Of(self->GetObject());
        const auto* body =
            bodyObject != self->GetObject() ? &self->bodyReceivers_.Of(bodyObject) : nullptr;
        if (own.empty() && (!body || body->empty())) continue;
        if (e.trigger) {
            VisitReceivers(own, body, [&](Behaviour* b) {
                if (!stillOn()) return false;
                if (e.kind == Kind::Enter)
                    b->OnTriggerEnter(other);
                else
                    b->OnTriggerStay(other);
                return true;
            });
        } else {
            float sign = side == 0 ? 1.0f : -1.0f;
            Collision c;
            c.other = other->BodyObject();
            c.otherCollider = other;
            c.collider = self;
            c.normal = pair->normal * sign;
            c.point = pair->point;
            c.relativeVelocity = pair->relativeVelocity * sign;
            VisitReceivers(own, body, [&](Behaviour* b) {
                if (!stillOn()) return false;
                if (e.kind == Kind::Enter)
                    b->OnCollisionEnter(c);
                else
                    b->OnCollisionStay(c);
                return true;
            });
        }
    }
}

void ContactTracker::Deliver(const Ending& e) {
    for (int side = 0; side < 2; ++side) {
        if (!(e.told & (side == 0 ? kToldA : kToldB))) continue;
        // A removed party ends silently: there is nothing left to name as the other.
        Collider* self = (side == 0 ? e.a : e.b).Get();
        Collider* other = (side == 0 ? e.b : e.a).Get();
        if (!self || !other) continue;
        Object* otherBody = (side == 0 ? e.bodyB : e.bodyA).Get();
        if (!otherBody) otherBody = other->GetObject();
        Object* bodyObject = (side == 0 ? e.bodyA : e.bodyB).Get();
        if (!bodyObject) bodyObject = self->GetObject();
        const auto& own = self->ownReceivers_.Of(self->GetObject());
        const auto* body =
            bodyObject != self->GetObject() ? &self->bodyReceivers_.Of(bodyObject) : nullptr;
        if (e.trigger) {
            VisitReceivers(own, body, [&](Behaviour* b) {
                b->OnTriggerExit(other);
                return true;
            });
        } else {
            float sign = side == 0 ? 1.0f : -1.0f;
            Collision c;
            c.other = otherBody;
            c.otherCollider = other;
            c.collider = self;
            c.normal = e.normal * sign;
            c.point = e.point;
            c.relativeVelocity = e.relativeVelocity * sign;
            VisitReceivers(own, body, [&](Behaviour* b) {
                b->OnCollisionExit(c);
                return true;
            });
        }
    }
}

}  // namespace eng
