#include "players/RunModel.h"

#include <algorithm>
#include <cmath>

#include "players/LevelSight.h"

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
float OverlapY(const RunBody& b, const eng::Rect& r) {
    return std::min(b.centre.y + b.half.y, r.Top()) - std::max(b.centre.y - b.half.y, Bottom(r));
}

}  // namespace

void RunModel::Reset(const LevelSight& sight, std::function<bool(const Thing&)> ignore) {
    sight_ = &sight;
    ignore_ = std::move(ignore);
    planned_ = false;
    ignored_.clear();
    harmful_.clear();
}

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
            const float d = b.gravity < 0 ? b.centre.y - r.Top() : Bottom(r) - b.centre.y;
            if (d >= 0 && d <= 1) return true;
        }
    }
    return false;
}

bool RunModel::Hurts(const RunBody& b, float t) const {
    const eng::Rect me{b.centre.x - b.half.x - kHarmMargin, b.centre.y - b.half.y - kHarmMargin,
                       2 * (b.half.x + kHarmMargin), 2 * (b.half.y + kHarmMargin)};
    for (const Thing& th : sight_->Things()) {
        if (!th.HurtsAt(t) || (ignore_ && ignore_(th))) continue;
        if (me.Overlaps(th.At(t))) return true;
    }
    return false;
}

float RunModel::Takes(const RunBody& b, std::vector<char>& taken) const {
    const eng::Rect me{b.centre.x - b.half.x, b.centre.y - b.half.y, 2 * b.half.x, 2 * b.half.y};
    const std::vector<Good>& goods = sight_->Goods();
    float gain = 0;
    for (size_t i = 0; i < goods.size(); ++i) {
        if (taken[i] || !me.Overlaps(goods[i].box)) continue;
        taken[i] = 1;
        gain += goods[i].worth;
    }
    return gain;
}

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

void RunModel::PlanTo(int lastStep) const {
    const std::vector<Solid>& solids = sight_->Solids();
    const std::vector<Good>& goods = sight_->Goods();
    const std::vector<Thing>& things = sight_->Things();
    if (ignored_.size() != things.size()) {
        ignored_.assign(things.size(), 0);
        harmful_.clear();
        for (size_t k = 0; k < things.size(); ++k) {
            ignored_[k] = ignore_ && ignore_(things[k]);
            if (things[k].harmful && !ignored_[k]) harmful_.push_back(k);
        }
    }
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
        for (size_t k = 0; k < solids.size() && solids[k].box.x < at.centre.x + at.half.x; ++k)
            if (!(OverlapX(at, solids[k].box) <= 0.01f)) solids_.push_back(k);
        st.solidsEnd = solids_.size();
        // The runners' own speed rule: towards the target by the target's size per second.
        if (pathSpeed_ < target)
            pathSpeed_ = std::min(pathSpeed_ + target * kStep, target);
        else if (pathSpeed_ > target)
            pathSpeed_ = std::max(pathSpeed_ - target * kStep, target);
        pathX_ += pathSpeed_ * kStep;
        at.centre.x = pathX_;
        st.x = pathX_;
        st.blocksBegin = blocks_.size();
        for (size_t k = 0; k < solids.size() && solids[k].box.x < at.centre.x + at.half.x; ++k)
            if (OverlapX(at, solids[k].box) > 0.02f) blocks_.push_back(k);
        st.blocksEnd = blocks_.size();
        const float meX = at.centre.x - at.half.x - kHarmMargin;
        const float meW = 2 * (at.half.x + kHarmMargin);
        st.hurtsBegin = hurts_.size();
        for (size_t k : harmful_) {
            const Thing& th = things[k];
            if (!th.HurtsAt(t)) continue;
            const float rx = th.XAt(t);
            if (meX <= rx + th.box.width && rx <= meX + meW) hurts_.push_back(&th);
        }
        st.hurtsEnd = hurts_.size();
        const float bodyX = at.centre.x - at.half.x, bodyW = 2 * at.half.x;
        st.goodsBegin = goods_.size();
        for (size_t k = 0; k < goods.size() && goods[k].box.x <= bodyX + bodyW; ++k) {
            const eng::Rect& g = goods[k].box;
            if (bodyX <= g.x + g.width) goods_.push_back(k);
        }
        st.goodsEnd = goods_.size();
        steps_.push_back(st);
    }
}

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
            if (!met[goods_[k]]) {
                met[goods_[k]] = 1;
                worth += goods[goods_[k]].worth;
            }
    }
    return worth;
}

RunResult RunModel::Run(RunBody b, Leap leap, float leapAt, float jumpSpeed, float horizon) const {
    const float startY = b.centre.y;
    const float reach = LevelSight::kBelow - 1;
    bool leapPending = leap != Leap::None;
    const int steps = static_cast<int>(std::ceil(horizon / kStep));
    // A body still in the air at the horizon is followed until it lands or drops out of
    // sight: whether a fall ends on a floor is the whole question.
    const int lastStep = steps + static_cast<int>(std::ceil(kFallWatch / kStep));
    PlanFor(b);
    const std::vector<Solid>& solids = sight_->Solids();
    const std::vector<Good>& goods = sight_->Goods();
    bool standing = true;
    std::vector<char> taken(goods.size(), 0);
    float gain = 0;
    for (int i = 1; i <= lastStep && (i <= steps || !standing); ++i) {
        if (static_cast<size_t>(i) > steps_.size()) PlanTo(i);
        const Step& st = steps_[static_cast<size_t>(i - 1)];
        const float t = static_cast<float>(i) * kStep;
        if (leapPending && t >= leapAt) {
            leapPending = false;
            if (!CanLeap(b, leap)) return {RunOutcome::NoLeap, t, gain};
            if (leap == Leap::Jump) {
                b.vy = jumpSpeed;
            } else {
                b.vy = b.gravity < 0 ? kFlipSpeed : -kFlipSpeed;
                b.gravity = -b.gravity;
            }
        }
        // The runners' own speed rule (the plan's): towards the target by the target's size
        // per second.
        if (b.speed < b.target)
            b.speed = std::min(b.speed + b.target * kStep, b.target);
        else if (b.speed > b.target)
            b.speed = std::max(b.speed - b.target * kStep, b.target);

        // Vertical first: stop on whatever face the box meets.
        const float prevBottom = b.centre.y - b.half.y, prevTop = b.centre.y + b.half.y;
        b.vy += b.gravity * kStep;
        b.centre.y += b.vy * kStep;
        standing = false;
        for (size_t k = st.solidsBegin; k < st.solidsEnd; ++k) {
            const Solid& s = solids[solids_[k]];
            const float bottom = b.centre.y - b.half.y, top = b.centre.y + b.half.y;
            if (b.vy <= 0 && prevBottom >= s.box.Top() - kSkin && bottom < s.box.Top()) {
                b.centre.y = s.box.Top() + b.half.y;
                b.vy = 0;
                standing = standing || b.gravity < 0;
            } else if (b.vy >= 0 && prevTop <= Bottom(s.box) + kSkin && top > Bottom(s.box)) {
                b.centre.y = Bottom(s.box) - b.half.y;
                b.vy = 0;
                standing = standing || b.gravity > 0;
            }
        }
        // Then along: running into a face blocks.
        b.centre.x = st.x;
        for (size_t k = st.blocksBegin; k < st.blocksEnd; ++k)
            if (OverlapY(b, solids[blocks_[k]].box) > kSkin) return {RunOutcome::Blocked, t, gain};
        {
            const float meY = b.centre.y - b.half.y - kHarmMargin;
            const float meH = 2 * (b.half.y + kHarmMargin);
            for (size_t k = st.hurtsBegin; k < st.hurtsEnd; ++k) {
                const eng::Rect r = hurts_[k]->At(t);
                if (meY <= r.y + r.height && r.y <= meY + meH) return {RunOutcome::Hurt, t, gain};
            }
        }
        if (std::fabs(b.centre.y - startY) > reach) return {RunOutcome::Fell, t, gain};
        if (i <= steps) {
            const float bodyY = b.centre.y - b.half.y, bodyH = 2 * b.half.y;
            for (size_t k = st.goodsBegin; k < st.goodsEnd; ++k) {
                const size_t g = goods_[k];
                const eng::Rect& r = goods[g].box;
                if (taken[g] || !(bodyY <= r.y + r.height && r.y <= bodyY + bodyH)) continue;
                taken[g] = 1;
                gain += goods[g].worth;
            }
        }
    }
    if (!standing) return {RunOutcome::Fell, horizon + kFallWatch, gain};
    return {RunOutcome::Safe, horizon, gain};
}
