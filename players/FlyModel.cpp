#include "players/FlyModel.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "players/HeroPilot.h"
#include "players/LevelSight.h"
#include "players/RunModel.h"

namespace {

// Its sinking where no floor holds it up: gravity against its lift (a little more than the
// shipped tuning gives, so it errs on the high side).
constexpr float kSink = -2.5f;
// The rise its hover push gives within the probe's reach of a floor.
constexpr float kHoverRise = 0.2f;
// Room kept between its box and what it passes over (not what it already rests on).
constexpr float kClearance = 0.3f;
// A shot lined up within this long is counted on to clear the way; later ones are only
// modelled and may not come.
constexpr float kSureShot = 0.15f;
// What it takes on its way counts for this share of its worth against trouble.
constexpr float kGainShare = 0.3f;
// How much coming nearer to the line it climbs for is worth, per unit.
constexpr float kAimWeight = 1;

bool SpansX(const eng::Rect& r, float left, float right) {
    return r.x < right && r.x + r.width > left;
}

eng::Rect Grown(eng::Rect r, float m) {
    return {r.x - m, r.y - m, r.width + 2 * m, r.height + 2 * m};
}

bool OnLine(const eng::Rect& r, float line, float slack) {
    return line >= r.y - slack && line <= r.Top() + slack;
}

int Needed(const Thing& t) {
    return t.boss ? 1 : t.shots;
}

// Bit for bit, as the tries would see them.
bool Same(float a, float b) {
    return eng::SameBits(a, b);
}

bool Same(const FlyState& a, const FlyState& b) {
    if (!Same(a.flapSpeed, b.flapSpeed) || a.hasGround != b.hasGround ||
        !Same(a.groundTop, b.groundTop) || a.bullets != b.bullets ||
        !Same(a.nextShot, b.nextShot) || a.goneAt.size() != b.goneAt.size())
        return false;
    for (size_t i = 0; i < a.goneAt.size(); ++i)
        if (!Same(a.goneAt[i], b.goneAt[i])) return false;
    return true;
}

}  // namespace

void FlyModel::Reset(const LevelSight& sight, FlyState state) {
    sight_ = &sight;
    // The same look and state give the same scores.
    const bool same = version_ != 0 && sight.Version() == version_ && Same(state, state_);
    version_ = sight.Version();
    if (same) {
        keptAnswers_ = answers_.size();
        return;
    }
    answers_.clear();
    keptAnswers_ = 0;
    state_ = std::move(state);
    solids_.clear();
    margin_.clear();
    things_.clear();
    goods_.clear();
    steps_.clear();
    stepSolids_.clear();
    stepFloors_.clear();
    stepCeilings_.clear();
    near_.clear();
    stepGoods_.clear();
    const HeroView& h = sight.Hero();
    const float hw = h.box.width * 0.5f;
    const float x0 = h.box.x + hw, bottom0 = h.box.y;
    // Its speed only ever rises towards its target, so its centre stays within this span for
    // the whole look (with room for the steps' rounding).
    const float span = kLook + 4 * kStep;
    const float fastest = std::max({0.0f, h.velocity.x, h.runTarget});
    const float slowest = std::min(0.0f, h.velocity.x);
    float lo = x0 + slowest * span - hw - 1, hi = x0 + fastest * span + hw + 1;
    // A target backwards (or readings out of range) would let it drift without bound.
    if (h.runTarget < 0 || !std::isfinite(lo) || !std::isfinite(hi))
        lo = -std::numeric_limits<float>::infinity(), hi = std::numeric_limits<float>::infinity();
    for (const Solid& s : sight.Solids()) {
        if (!SpansX(s.box, lo, hi)) continue;
        solids_.push_back(&s);
        // What lies under the flyer now carries it; anything else it passes over wants room.
        margin_.push_back(SpansX(s.box, x0 - hw, x0 + hw) && bottom0 >= s.box.Top() - 0.05f
                              ? -0.02f
                              : kClearance);
    }
    const std::vector<Thing>& things = sight.Things();
    for (size_t i = 0; i < things.size(); ++i) {
        const Thing& th = things[i];
        // Neither harmful nor worth a shot: nothing to the flyer.
        if (!th.harmful && !th.shootable) continue;
        const float drift = th.velocity.x * span;
        const float left = th.box.x + std::min(0.0f, drift);
        const float right = th.box.x + th.box.width + std::max(0.0f, drift);
        // Met when touched, or (if it can be shot) shot while ahead of it within range.
        const float reach = th.shootable ? HeroPilot::kShotRange : RunModel::kHarmMargin;
        if (right < lo - RunModel::kHarmMargin || left > hi + reach) continue;
        things_.push_back(i);
    }
    for (const Good& g : sight.Goods())
        if (SpansX(g.box, lo, hi)) goods_.push_back(&g);
    Plan();
}

void FlyModel::Plan() {
    const HeroView& h = sight_->Hero();
    const float hw = h.box.width * 0.5f;
    const std::vector<Thing>& things = sight_->Things();
    float x = h.box.x + hw, vx = h.velocity.x;
    const size_t n = static_cast<size_t>(kLook / kStep) + 2;
    steps_.reserve(n);
    stepSolids_.reserve(n * solids_.size());
    stepFloors_.reserve(n * solids_.size());
    stepCeilings_.reserve(n * solids_.size());
    near_.reserve(n * things_.size());
    stepGoods_.reserve(n * goods_.size());
    // The lists the steps are picked from stay as they are while the steps grow theirs.
    const Solid* const* const solids = solids_.data();
    const size_t solidCount = solids_.size();
    const Good* const* const goods = goods_.data();
    const size_t goodCount = goods_.size();
    for (float t = 0; t <= kLook; t += kStep) {
        Step st;
        st.t = t;
        st.x = x;
        // The sight keeps solids and goods in order along x: past the first one that starts
        // beyond the body, none reaches it.
        st.solidsBegin = stepSolids_.size();
        for (size_t i = 0; i < solidCount && solids[i]->box.x < x + hw; ++i)
            if (SpansX(solids[i]->box, x - hw, x + hw)) stepSolids_.push_back(i);
        st.solidsEnd = stepSolids_.size();
        // The body's span, as the tries' rectangles have it.
        const float bodyX = x - hw, bodyW = 2 * hw;
        const float meX = bodyX - RunModel::kHarmMargin, meW = bodyW + 2 * RunModel::kHarmMargin;
        st.nearBegin = near_.size();
        for (size_t i : things_) {
            const Thing& th = things[i];
            const float atX = th.XAt(t);
            const float ahead = atX - (x + hw);
            const bool hurts = th.HurtsAt(t) && meX <= atX + th.box.width && atX <= meX + meW;
            const bool inRange = th.shootable && ahead > 0 && ahead < HeroPilot::kShotRange;
            if (hurts || inRange) near_.push_back({i, th.At(t), ahead, hurts, inRange});
        }
        st.nearEnd = near_.size();
        st.goodsBegin = stepGoods_.size();
        for (size_t i = 0; i < goodCount && goods[i]->box.x <= bodyX + bodyW; ++i) {
            const eng::Rect& g = goods[i]->box;
            if (bodyX <= g.x + g.width) stepGoods_.push_back(i);
        }
        st.goodsEnd = stepGoods_.size();
        if (vx < h.runTarget) vx = std::min(vx + h.runTarget * kStep, h.runTarget);
        x += vx * kStep;
        st.next = x;
        // Floors and ceilings in one pass: the ceilings end at the first solid that does not
        // start before x, the floors at the first that starts after it.
        st.floorsBegin = stepFloors_.size();
        st.ceilingsBegin = stepCeilings_.size();
        bool ceilings = true;
        for (size_t i = 0; i < solidCount; ++i) {
            const Solid* s = solids[i];
            if (s->box.x > x) break;
            if (ceilings && !(s->box.x < x)) ceilings = false;
            if (!s->floor) continue;
            if (!(x > s->box.x + s->box.width)) stepFloors_.push_back(s);
            if (ceilings && SpansX(s->box, x, x)) stepCeilings_.push_back(s);
        }
        st.floorsEnd = stepFloors_.size();
        st.ceilingsEnd = stepCeilings_.size();
        steps_.push_back(st);
    }
}

float FlyModel::Score(float flapAt, float aim, float& trouble) const {
    for (size_t k = 0; k < keptAnswers_; ++k) {
        const Answer& a = answers_[k];
        if (Same(a.flapAt, flapAt) && Same(a.aim, aim)) {
            trouble = a.trouble;
            return a.score;
        }
    }
    const float score = Try(flapAt, aim, trouble);
    answers_.push_back({flapAt, aim, score, trouble});
    return score;
}

float FlyModel::Try(float flapAt, float aim, float& trouble) const {
    const LevelSight& sight = *sight_;
    const HeroView& h = sight.Hero();
    const float hw = h.box.width * 0.5f, hh = h.box.height * 0.5f;
    const float bottom0 = h.box.y;
    // It shoots on the way whenever something it can damage crosses its line, so a flap that
    // lines it up with a harmful thing may clear the way, and one that lines it up with an
    // enemy earns its points.
    const std::vector<Thing>& things = sight.Things();
    std::vector<float>& goneAt = goneAt_;
    goneAt.assign(state_.goneAt.begin(), state_.goneAt.end());
    goneAt.resize(things.size(), 1e9f);
    std::vector<char>& taken = taken_;
    taken.assign(goods_.size(), 0);
    float nextShot = state_.nextShot;
    int shots = state_.bullets;

    float y = bottom0 + hh, vy = h.velocity.y;
    bool flapped = flapAt < 0;
    trouble = 0;
    float gain = 0;
    float aimOff = std::isnan(aim) ? 0 : std::fabs(y - aim);
    for (const Step& st : steps_) {
        const float t = st.t;
        if (!std::isnan(aim)) aimOff = std::min(aimOff, std::fabs(y - aim));
        // Time spent too low counts, the sooner the more; touching something harmful ends it.
        // Too low: into the side of a solid, or over a gap below the ground it came from
        // (what lies above its head is a ceiling and stops its rise by itself).
        const float weight = 1 + (kLook - t);
        bool low = false, under = false;
        for (size_t k = st.solidsBegin; k < st.solidsEnd && !low; ++k) {
            const size_t i = stepSolids_[k];
            const eng::Rect& r = solids_[i]->box;
            if (r.y >= y + hh - 0.02f) continue;
            under = true;
            if (y - hh < r.Top() + margin_[i]) low = true;
        }
        if (!low) low = !under && state_.hasGround && y < state_.groundTop + hh + kClearance;
        if (low) trouble += weight * kStep;
        const eng::Rect body{st.x - hw, y - hh, 2 * hw, 2 * hh};
        const eng::Rect me = Grown(body, RunModel::kHarmMargin);
        for (size_t k = st.nearBegin; k < st.nearEnd; ++k) {
            const Near& n = near_[k];
            const size_t i = n.thing;
            const Thing& th = things[i];
            if (t >= goneAt[i]) continue;
            const eng::Rect& at = n.at;
            if (n.hurts && me.y <= at.y + at.height && at.y <= me.y + me.height) {
                trouble += kHarmTrouble * weight;
                return trouble - gain + kAimWeight * aimOff;
            }
            if (!n.inRange) continue;
            const float ahead = n.ahead;
            const bool clipFree = flapAt < 0 || t < flapAt - kFlapDelay ||
                                  t > flapAt - kFlapDelay + kClip + HeroPilot::kShotDelay;
            if (clipFree && shots >= Needed(th) && t >= nextShot &&
                OnLine(at, y, HeroPilot::kLineSlack)) {
                // Gone once it has all it takes (a boss is only worn down); but only a shot
                // lined up now is sure enough to count on, since the flight is only modelled.
                const int fired = std::min(shots, th.shots);
                if (fired >= th.shots && t <= kSureShot)
                    goneAt[i] = t + HeroPilot::kShotDelay + ahead / HeroPilot::kBulletSpeed;
                nextShot = t + HeroPilot::kShotInterval * static_cast<float>(fired);
                shots -= fired;
                gain += th.worth * kGainShare * static_cast<float>(fired) /
                        static_cast<float>(th.shots);
            }
        }
        for (size_t k = st.goodsBegin; k < st.goodsEnd; ++k) {
            const size_t i = stepGoods_[k];
            const eng::Rect& g = goods_[i]->box;
            if (!taken[i] && body.y <= g.y + g.height && g.y <= body.y + body.height) {
                taken[i] = 1;
                gain += goods_[i]->worth * kGainShare;
            }
        }
        // Its own step: towards its speed; hovering near a floor, sinking elsewhere; no rise
        // under a ceiling.
        if (!flapped && t >= flapAt) {
            vy = state_.flapSpeed;
            flapped = true;
        }
        const float yLow = y - kProbe;
        bool floor = false;
        for (size_t k = st.floorsBegin; k < st.floorsEnd && !floor; ++k) {
            const Solid* s = stepFloors_[k];
            const float top = s->box.y + s->box.height;
            floor = !(top < yLow || top > y);
        }
        if (floor)
            vy = std::max(vy, 0.0f) + kHoverRise * kStep;
        else
            vy += kSink * kStep;
        for (size_t k = st.ceilingsBegin; k < st.ceilingsEnd; ++k) {
            const Solid* s = stepCeilings_[k];
            if (s->box.y >= y && s->box.y <= y + kProbe) vy = std::min(vy, 0.0f);
        }
        y += vy * kStep;
    }
    return trouble - gain + kAimWeight * aimOff;
}
