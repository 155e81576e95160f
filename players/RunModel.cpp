/*
 * Predicts how a hero's box fares over a stretch of level, with at most one leap, in fixed steps
 * of kStep seconds. Reset takes the sight; Run then answers with an outcome, a time and the worth
 * gathered. Positions along x do not depend on height, so PlanTo works them out once, with the
 * faces, harm and goods met at each step, and Move settles the height. GhostTo keeps the run
 * without a leap, from which leaping runs branch off. Const methods grow these caches, so threads
 * cannot share one model without a lock.
 */
#include "players/RunModel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "players/LevelSight.h"

// Sets only size and centre; Of adds the motion. The rectangle's x and y are its lower left
// corner: one at 2, 1 sized 1 by 2 gets its centre at 2.5, 2.
RunBody RunBody::At(const eng::Rect& box) {
    RunBody body;
    body.half = {box.width * 0.5f, box.height * 0.5f};
    body.centre = {box.x + body.half.x, box.y + body.half.y};
    return body;
}

RunBody RunBody::Of(const HeroView& hero) {
    RunBody body = At(hero.box);
    body.speed = hero.runSpeed;
    body.target = hero.runTarget;
    body.vy = hero.velocity.y;
    body.gravity = hero.gravity;
    return body;
}

namespace {

// Contact slop: the physics keeps bodies this far apart, so faces this close count as touching.
constexpr float kSkin = 0.05f;

float Left(const eng::Rect& r) {
    return r.x;
}
float Right(const eng::Rect& r) {
    return r.x + r.width;
}
float Bottom(const eng::Rect& r) {
    return r.y;
}
float OverlapX(const RunBody& b, const eng::Rect& r) {
    return std::min(b.centre.x + b.half.x, Right(r)) - std::max(b.centre.x - b.half.x, Left(r));
}

}  // namespace

// Keeps a pointer to the sight, so the sight has to outlive the runs asked of it. What ignore
// picks out is dropped from harm alone, and an empty function drops nothing.
void RunModel::Reset(const LevelSight& sight, std::function<bool(const Thing&)> ignore) {
    sight_ = &sight;
    ignore_ = std::move(ignore);
    const std::vector<Thing>& things = sight.Things();
    asked_.resize(things.size());
    for (size_t k = 0; k < things.size(); ++k) asked_[k] = ignore_ && ignore_(things[k]);
    // The same look with the same things left out gives the same runs.
    const bool same = version_ != 0 && sight.Version() == version_ && asked_ == ignored_;
    version_ = sight.Version();
    if (same) {
        // Answers added since the last Reset become searchable from here on; the plan and the
        // ghost stay as well.
        keptAnswers_ = answers_.size();
        nextAnswer_ = 0;
        return;
    }
    ignored_.swap(asked_);
    harmful_.clear();
    for (size_t k = 0; k < things.size(); ++k)
        if (things[k].harmful && !ignored_[k]) harmful_.push_back(k);
    // The plan, the ghost and the answers hold faces and good indexes of the old look, so they all
    // go together.
    planned_ = false;
    ghosted_ = false;
    answers_.clear();
    keptAnswers_ = nextAnswer_ = 0;
}

// Tests the body where it is now; Run asks before the step's move. Leap::None never passes.
bool RunModel::CanLeap(const RunBody& b, Leap leap) const {
    for (const Solid& s : sight_->Solids()) {
        if (!s.floor) continue;
        const eng::Rect& r = s.box;
        if (leap == Leap::Jump) {
            // The blue hero's leg marker, just under its feet, must lie in a floor.
            const eng::Vec2 leg{b.centre.x, b.centre.y - b.half.y - 0.05f};
            if (r.Contains(leg)) return true;
        } else if (leap == Leap::Flip) {
            // The green hero's probe: one unit from its centre towards the side it stands on.
            if (b.centre.x < Left(r) || b.centre.x > Right(r)) continue;
            // Distance from the centre to the face on the side gravity pulls to. With gravity down
            // and a floor top at 1.0, a centre at 1.6 gives 0.6 and passes, one at 2.2 gives 1.2
            // and fails; a negative value means the centre is already past the face.
            const float d = b.gravity < 0 ? b.centre.y - r.Top() : Bottom(r) - b.centre.y;
            if (d >= 0 && d <= 1) return true;
        }
    }
    return false;
}

// Bodies that differ only in height, vertical speed or gravity share a plan, as none of these
// changes x. A new key only sets the starting point; the steps come from PlanTo.
void RunModel::PlanFor(const RunBody& b) const {
    if (!planned_ || planX_ != b.centre.x || planHalf_ != b.half.x || planSpeed_ != b.speed ||
        planTarget_ != b.target) {
        planned_ = true;
        planX_ = b.centre.x;
        planHalf_ = b.half.x;
        planSpeed_ = b.speed;
        planTarget_ = b.target;
        pathSpeed_ = b.speed;
        pathX_ = b.centre.x;
        steps_.clear();
        solids_.clear();
        blocks_.clear();
        goods_.clear();
        hurts_.clear();
    }
}

// Continues where the last call stopped, with pathX_ and pathSpeed_ carrying the state over, and
// does nothing if lastStep is already planned. Step i counts from 1 and sits at steps_[i - 1]; its
// begin and end indexes mark its own stretch of the shared lists, the end excluded.
void RunModel::PlanTo(int lastStep) const {
    // The sight's lists stay as they are while the plan grows its own.
    const Solid* const solids = sight_->Solids().data();
    const size_t solidCount = sight_->Solids().size();
    const Good* const goods = sight_->Goods().data();
    const size_t goodCount = sight_->Goods().size();
    const Thing* const things = sight_->Things().data();
    const size_t* const harmful = harmful_.data();
    const size_t harmfulCount = harmful_.size();
    RunBody at;
    at.half.x = planHalf_;
    const float target = planTarget_;
    for (int i = static_cast<int>(steps_.size()) + 1; i <= lastStep; ++i) {
        const float t = static_cast<float>(i) * kStep;
        Step st;
        at.centre.x = pathX_;
        // The sight keeps solids and goods in order along x: past the first one that starts
        // beyond the box, none overlaps it.
        st.solidsBegin = solids_.size();
        // Faces for the vertical move, so gathered at the x before this step. The blocks below use
        // the x after it, matching the order in which Move applies the two.
        for (size_t k = 0; k < solidCount && solids[k].box.x < at.centre.x + at.half.x; ++k)
            if (!(OverlapX(at, solids[k].box) <= 0.01f))
                solids_.push_back({Bottom(solids[k].box), solids[k].box.Top()});
        st.solidsEnd = solids_.size();
        // The runners' own speed rule: towards the target by the target's size per second.
        if (pathSpeed_ < target)
            pathSpeed_ = std::min(pathSpeed_ + target * kStep, target);
        else if (pathSpeed_ > target)
            pathSpeed_ = std::max(pathSpeed_ - target * kStep, target);
        // The changed speed already moves this step. From 0 with a target of 6 the speed is full
        // after one second, from 3 after half a second.
        pathX_ += pathSpeed_ * kStep;
        at.centre.x = pathX_;
        st.x = pathX_;
        st.blocksBegin = blocks_.size();
        for (size_t k = 0; k < solidCount && solids[k].box.x < at.centre.x + at.half.x; ++k)
            if (OverlapX(at, solids[k].box) > 0.02f)
                blocks_.push_back({Bottom(solids[k].box), solids[k].box.Top()});
        st.blocksEnd = blocks_.size();
        // Harm reaches kHarmMargin beyond the box on both sides, and edges that just touch count.
        // Move widens the height by the same margin.
        const float meX = at.centre.x - at.half.x - kHarmMargin;
        const float meW = 2 * (at.half.x + kHarmMargin);
        st.hurtsBegin = hurts_.size();
        for (size_t h = 0; h < harmfulCount; ++h) {
            const size_t k = harmful[h];
            const Thing& th = things[k];
            // Harm is tested at this step's own time, so the list differs from step to step. The x
            // test is settled here and only the height range is left for Move.
            if (!th.HurtsAt(t)) continue;
            const float rx = th.XAt(t);
            if (meX <= rx + th.box.width && rx <= meX + meW) {
                const eng::Rect r = th.At(t);
                hurts_.push_back({r.y, r.y + r.height});
            }
        }
        st.hurtsEnd = hurts_.size();
        const float bodyX = at.centre.x - at.half.x, bodyW = 2 * at.half.x;
        st.goodsBegin = goods_.size();
        // Goods are met by the bare box, without the harm margin. The index is stored with the
        // heights because one good can span several steps and must count once.
        for (size_t k = 0; k < goodCount && goods[k].box.x <= bodyX + bodyW; ++k) {
            const eng::Rect& g = goods[k].box;
            if (bodyX <= g.x + g.width) goods_.push_back({k, g.y, g.y + g.height});
        }
        st.goodsEnd = goods_.size();
        steps_.push_back(st);
    }
}

// Adds up the goods the body passes along x at whatever height, ignoring walls, harm and falls. A
// run of the same body and horizon can therefore take only goods counted here. A horizon that ends
// inside a step is rounded up to the whole step, as in Run.
double RunModel::ReachableWorth(const RunBody& b, float horizon) const {
    const std::vector<Good>& goods = sight_->Goods();
    if (goods.empty()) return 0;
    const int steps = static_cast<int>(std::ceil(horizon / kStep));
    PlanFor(b);
    if (static_cast<size_t>(steps) > steps_.size()) PlanTo(steps);
    std::vector<char> met(goods.size(), 0);
    double worth = 0;
    for (int i = 1; i <= steps; ++i) {
        const Step& st = steps_[static_cast<size_t>(i - 1)];
        for (size_t k = st.goodsBegin; k < st.goodsEnd; ++k)
            if (!met[goods_[k].good]) {
                met[goods_[k].good] = 1;
                worth += goods[goods_[k].good].worth;
            }
    }
    return worth;
}

// Advances the body by one planned step and changes it in place, even when the outcome is not
// Safe. If several endings fall in one step, Blocked wins over Hurt and Hurt over Fell.
RunOutcome RunModel::Move(RunBody& b, const Step& st, float startY, bool& standing) const {
    const float hy = b.half.y;
    // Vertical first: stop on whatever face the box meets.
    const float prevBottom = b.centre.y - hy, prevTop = b.centre.y + hy;
    b.vy += b.gravity * kStep;
    b.centre.y += b.vy * kStep;
    standing = false;
    for (size_t k = st.solidsBegin; k < st.solidsEnd; ++k) {
        const Faces& s = solids_[k];
        // Worked out anew for each solid, since an earlier one may have moved the box.
        const float bottom = b.centre.y - hy, top = b.centre.y + hy;
        // A landing needs the feet to have been above the face before the step, give or take
        // kSkin. With a top at 1.0, feet going from 1.02 to 0.97 are set back on 1.0; feet that
        // began at 0.9 are not lifted.
        if (b.vy <= 0 && prevBottom >= s.top - kSkin && bottom < s.top) {
            b.centre.y = s.top + hy;
            b.vy = 0;
            // Only a face on the side gravity pulls to gives a footing; bumping into the opposite
            // one stops the movement but leaves the body in the air.
            standing = standing || b.gravity < 0;
        } else if (b.vy >= 0 && prevTop <= s.bottom + kSkin && top > s.bottom) {
            b.centre.y = s.bottom - hy;
            b.vy = 0;
            standing = standing || b.gravity > 0;
        }
    }
    // Then along: running into a face blocks.
    b.centre.x = st.x;
    const float bottom = b.centre.y - hy, top = b.centre.y + hy;
    for (size_t k = st.blocksBegin; k < st.blocksEnd; ++k) {
        const Faces& s = blocks_[k];
        // The slop keeps the floor underfoot from blocking. With feet at 1.0, a ledge topping out
        // at 1.04 is let through and the next step lifts the body onto it, while one at 1.2
        // blocks.
        if (std::min(top, s.top) - std::max(bottom, s.bottom) > kSkin) return RunOutcome::Blocked;
    }
    const float meY = b.centre.y - hy - kHarmMargin;
    const float meH = 2 * (hy + kHarmMargin);
    for (size_t k = st.hurtsBegin; k < st.hurtsEnd; ++k) {
        const Faces& r = hurts_[k];
        if (meY <= r.top && r.bottom <= meY + meH) return RunOutcome::Hurt;
    }
    // Measured both ways from the starting height, since a flipped body falls upwards.
    if (std::fabs(b.centre.y - startY) > LevelSight::kBelow - 1) return RunOutcome::Fell;
    return RunOutcome::Safe;
}

namespace {

// Exact rather than within a tolerance: a kept run may stand in only for one asked with the very
// same values.
bool Same(float a, float b) {
    return eng::SameBits(a, b);
}

bool Same(const RunBody& a, const RunBody& b) {
    return Same(a.centre.x, b.centre.x) && Same(a.centre.y, b.centre.y) &&
           Same(a.half.x, b.half.x) && Same(a.half.y, b.half.y) && Same(a.speed, b.speed) &&
           Same(a.target, b.target) && Same(a.vy, b.vy) && Same(a.gravity, b.gravity);
}

}  // namespace

// Starts the leapless run afresh unless it already belongs to this body. The kept leaps branch off
// the ghost, so they are dropped with it. A ghostEnd_ of 0 means the ghost has not failed yet.
void RunModel::GhostFor(const RunBody& b) const {
    if (ghosted_ && Same(b, ghostBody_)) return;
    ghosted_ = true;
    ghostBody_ = ghostAt_ = b;
    ghostStanding_ = true;
    ghostGain_ = 0;
    ghost_.clear();
    ghostTaken_.clear();
    ghostMarks_.assign(sight_->Goods().size(), 0);
    ghostEnd_ = 0;
    leaps_.clear();
}

// Extends the ghost up to the given step or to its first failure. ghost_[i - 1] is the state after
// step i; the failing step gets no entry, only ghostEnd_ and ghostOutcome_, so callers check
// ghostEnd_ before they index.
void RunModel::GhostTo(int step) const {
    const std::vector<Good>& goods = sight_->Goods();
    while (static_cast<int>(ghost_.size()) < step && ghostEnd_ == 0) {
        const int i = static_cast<int>(ghost_.size()) + 1;
        // Plans sixteen steps at a time, this one included, rather than one by one.
        if (static_cast<size_t>(i) > steps_.size()) PlanTo(i + 15);
        const Step& st = steps_[static_cast<size_t>(i - 1)];
        const RunOutcome outcome = Move(ghostAt_, st, ghostBody_.centre.y, ghostStanding_);
        if (outcome != RunOutcome::Safe) {
            ghostEnd_ = i;
            ghostOutcome_ = outcome;
            break;
        }
        const float bodyY = ghostAt_.centre.y - ghostAt_.half.y, bodyH = 2 * ghostAt_.half.y;
        for (size_t k = st.goodsBegin; k < st.goodsEnd; ++k) {
            const GoodFaces& g = goods_[k];
            if (ghostMarks_[g.good] || !(bodyY <= g.top && g.bottom <= bodyY + bodyH)) continue;
            ghostMarks_[g.good] = 1;
            ghostTaken_.push_back(g.good);
            ghostGain_ += goods[g.good].worth;
        }
        // The number of goods taken so far is stored too: the first that many entries of
        // ghostTaken_ are what a run leaping after this step already has.
        ghost_.push_back(
            {ghostAt_.centre.y, ghostAt_.vy, ghostGain_, ghostTaken_.size(), ghostStanding_});
    }
}

// Looks only at answers that were there at the last Reset. The pointer leads into answers_, which
// may move when Run adds to it, so it has to be read at once.
const RunModel::Answer* RunModel::Answered(const RunBody& b, Leap leap, float leapAt,
                                           float jumpSpeed, float horizon) const {
    auto matches = [&](const Answer& a) {
        return a.leap == leap && Same(a.leapAt, leapAt) && Same(a.jumpSpeed, jumpSpeed) &&
               Same(a.horizon, horizon) && Same(a.body, b);
    };
    // The same look usually asks the same runs in the same order.
    if (nextAnswer_ < keptAnswers_ && matches(answers_[nextAnswer_]))
        return &answers_[nextAnswer_++];
    for (size_t k = 0; k < keptAnswers_; ++k)
        if (matches(answers_[k])) {
            // Picks up after the match, so a caller that skipped some runs is back in order with
            // its next question.
            nextAnswer_ = k + 1;
            return &answers_[k];
        }
    return nullptr;
}

RunResult RunModel::Run(RunBody b, Leap leap, float leapAt, float jumpSpeed, float horizon) const {
    if (const Answer* known = Answered(b, leap, leapAt, jumpSpeed, horizon)) return known->result;
    // The body is changed along the way, while the answer has to be filed under the one asked
    // about.
    const RunBody asked = b;
    auto answer = [&](RunResult r) {
        answers_.push_back({asked, leap, leapAt, jumpSpeed, horizon, r});
        return r;
    };
    const float startY = b.centre.y;
    const int steps = static_cast<int>(std::ceil(horizon / kStep));
    // A body still in the air at the horizon is followed until it lands or drops out of
    // sight: whether a fall ends on a floor is the whole question.
    const int lastStep = steps + static_cast<int>(std::ceil(kFallWatch / kStep));
    PlanFor(b);
    // Most runs go to the horizon: planned at once, and a fall beyond it a little at a time.
    if (static_cast<size_t>(steps) > steps_.size()) PlanTo(steps);
    GhostFor(b);
    // Until it leaps (and without a leap, all the way) the run is the ghost's; its gain is
    // what the ghost took up to the horizon.
    auto gainAfter = [&](int step) {
        // The ghost may have been followed past the horizon, where goods no longer count, so the
        // step is capped; with no step done the gain is 0.
        const int counted = std::min(step, steps);
        return counted <= 0 ? 0.0f : ghost_[static_cast<size_t>(counted - 1)].gain;
    };
    // Counts the steps before the leap. A leapAt of two and a half steps gives 2, so the leap
    // comes in step 3; a leapAt of 0 gives 0 and the leap comes in step 1.
    int follow = 0;
    if (leap == Leap::None) {
        follow = lastStep;
    } else {
        while (follow < steps && !(static_cast<float>(follow + 1) * kStep >= leapAt)) ++follow;
        // A leap asked at another moment within the same step, to the same last step, goes
        // the same way: only the horizon it reports differs.
        for (size_t k = leaps_.size(), seen = 0; k-- > 0 && seen < 4; ++seen) {
            const LeapAnswer& a = leaps_[k];
            if (a.leap != leap || a.follow != follow || a.steps != steps ||
                !Same(a.jumpSpeed, jumpSpeed))
                continue;
            // Two horizons can round up to the same number of steps; a run that lasted to the end
            // then reports its time from the horizon asked for now.
            RunResult r = a.result;
            if (a.atHorizon)
                r.time = r.outcome == RunOutcome::Fell ? horizon + kFallWatch : horizon;
            return answer(r);
        }
    }
    auto leapAnswer = [&](RunResult r, bool atHorizon) {
        leaps_.push_back({leap, follow, steps, jumpSpeed, atHorizon, r});
        return answer(r);
    };
    bool standing = true;
    int i = 1;
    // Past the horizon the loop goes on only while the body is in the air, so a run that stands
    // there stops at once.
    for (; i <= follow && i <= lastStep && (i <= steps || !standing); ++i) {
        GhostTo(i);
        if (ghostEnd_ == i)
            return answer({ghostOutcome_, static_cast<float>(i) * kStep, gainAfter(i - 1)});
        standing = ghost_[static_cast<size_t>(i - 1)].standing;
    }
    // A leap's follow never passes the horizon, so only a run without a leap can end here.
    if (leap == Leap::None || i <= follow) {
        const float gain = gainAfter(i - 1);
        if (!standing) return answer({RunOutcome::Fell, horizon + kFallWatch, gain});
        return answer({RunOutcome::Safe, horizon, gain});
    }
    const std::vector<Good>& goods = sight_->Goods();
    // A good is taken when its stamp equals the current run number, which saves clearing the list
    // for each run. With run_ at 7, new slots get 7 and the run becomes 8, so they start out
    // untaken.
    if (taken_.size() < goods.size()) taken_.resize(goods.size(), run_);
    // When the counter wraps to 0, old stamps could match again, so they are all wiped and
    // counting restarts at 1.
    if (++run_ == 0) {
        std::fill(taken_.begin(), taken_.end(), 0u);
        run_ = 1;
    }
    const unsigned run = run_;
    float gain = 0;
    // Takes over the ghost's state after its last shared step. The x comes from the plan, as the
    // ghost does not store it; gravity is unchanged because the ghost never flips.
    if (follow > 0) {
        const Ghost& g = ghost_[static_cast<size_t>(follow - 1)];
        b.centre.x = steps_[static_cast<size_t>(follow - 1)].x;
        b.centre.y = g.y;
        b.vy = g.vy;
        gain = g.gain;
        for (size_t k = 0; k < g.taken; ++k) taken_[ghostTaken_[k]] = run;
    }
    bool leapPending = true;
    const float hy = b.half.y;
    for (; i <= lastStep && (i <= steps || !standing); ++i) {
        if (static_cast<size_t>(i) > steps_.size()) PlanTo(std::min(lastStep, i + 15));
        const Step& st = steps_[static_cast<size_t>(i - 1)];
        const float t = static_cast<float>(i) * kStep;
        // The footing is checked where the previous step left the body. Without one the run ends
        // as NoLeap rather than going on unleapt.
        if (leapPending && t >= leapAt) {
            leapPending = false;
            if (!CanLeap(b, leap)) return leapAnswer({RunOutcome::NoLeap, t, gain}, false);
            if (leap == Leap::Jump) {
                b.vy = jumpSpeed;
            } else {
                // Pushes away from the side the body stands on and turns gravity round: with
                // gravity at -20 it leaves at +kFlipSpeed and gravity becomes 20. Move then
                // applies the new gravity within this same step.
                b.vy = b.gravity < 0 ? kFlipSpeed : -kFlipSpeed;
                b.gravity = -b.gravity;
            }
        }
        const RunOutcome outcome = Move(b, st, startY, standing);
        if (outcome != RunOutcome::Safe) return leapAnswer({outcome, t, gain}, false);
        // Beyond the horizon only the landing matters; goods met there would make runs of equal
        // horizon incomparable.
        if (i <= steps) {
            const float bodyY = b.centre.y - hy, bodyH = 2 * hy;
            for (size_t k = st.goodsBegin; k < st.goodsEnd; ++k) {
                const GoodFaces& g = goods_[k];
                if (taken_[g.good] == run || !(bodyY <= g.top && g.bottom <= bodyY + bodyH))
                    continue;
                taken_[g.good] = run;
                gain += goods[g.good].worth;
            }
        }
    }
    // Still in the air after the extra kFallWatch seconds counts as a fall. The true flag marks
    // the time as derived from the horizon, so a later match can restate it.
    if (!standing) return leapAnswer({RunOutcome::Fell, horizon + kFallWatch, gain}, true);
    return leapAnswer({RunOutcome::Safe, horizon, gain}, true);
}
