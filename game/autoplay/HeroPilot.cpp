#include "game/autoplay/HeroPilot.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/autoplay/LevelSight.h"
#include "game/autoplay/RunModel.h"

namespace {

// The flyer's sinking where no floor holds it up: gravity against its lift (a little more than
// the shipped tuning gives, so it errs on the high side).
constexpr float kFlySink = -2.5f;
// Its floor probe reaches this far below its centre (and its ceiling probe as far above).
constexpr float kFlyProbe = 1.0f;
// The rise its hover push gives within the probe's reach of a floor.
constexpr float kFlyHoverRise = 0.2f;
// The flap's push comes a little into the jump animation.
constexpr float kFlapDelay = 0.08f;
// Room kept between the flyer's box and what it passes over.
constexpr float kFlyClearance = 0.3f;
// How far below it the flyer still counts a floor as the ground it keeps its height to.
constexpr float kGroundReach = 6;
// A bullet needs a moment to leave and to fly; nearer than this, a thing still counts.
constexpr float kShotLead = 1.5f;
// After a flap is decided, the speed it gives is looked for this long.
constexpr float kFlapWatch = 0.35f;
constexpr float kFlyStep = 0.02f;
// A bullet leaves a moment into the attack animation and flies at least this fast.
constexpr float kShotDelay = 0.1f;
constexpr float kBulletSpeed = 10;
// How far off its line a bullet (a quarter unit high) surely still hits.
constexpr float kLineSlack = 0.08f;
// Later flaps weighed against one now: this many, this far apart (seconds).
constexpr int kFlapChoices = 4;
constexpr float kFlapChoiceStep = 0.1f;
// Touching something harmful outweighs any time spent too low.
constexpr float kHarmTrouble = 100;

float Top(const eng::Rect& r) {
    return r.y + r.height;
}

bool SpansX(const eng::Rect& r, float left, float right) {
    return r.x < right && r.x + r.width > left;
}

eng::Rect Shifted(eng::Rect r, eng::Vec2 v, float t) {
    r.x += v.x * t;
    r.y += v.y * t;
    return r;
}

eng::Rect Grown(eng::Rect r, float m) {
    return {r.x - m, r.y - m, r.width + 2 * m, r.height + 2 * m};
}

}  // namespace

void HeroPilot::Reset() {
    *this = HeroPilot();
}

PilotChoice HeroPilot::Decide(const LevelSight& sight, int bullets, float frameTime, double now) {
    PilotChoice choice;
    const HeroView& hero = sight.Hero();
    bullets_ = bullets;
    if (!hero.present || frameTime <= 0) return choice;
    switch (hero.kind) {
        case CharacterHero::HeroRed: {
            LearnFlap(hero, now);
            bool stuck = false;
            choice.jump = ShouldFlap(sight, frameTime, now, stuck);
            if (choice.jump) {
                lastFlap_ = now;
                flapSeen_ = 0;
            }
            flapWait_ = stuck ? flapWait_ + frameTime : 0;
            if (flapWait_ > kFlapStuck) choice.hero = CharacterHero::HeroBlue;
            break;
        }
        case CharacterHero::HeroBlue:
        case CharacterHero::HeroGreen: {
            flapWait_ = 0;
            bool incapable = false;
            choice.jump = ShouldLeap(sight, frameTime, incapable);
            if (incapable) choice.hero = CharacterHero::HeroRed;
            break;
        }
        case CharacterHero::Null:
            return choice;
    }
    choice.attack = Shoot(sight, frameTime, now);
    return choice;
}

void HeroPilot::LearnFlap(const HeroView& hero, double now) {
    const double since = now - lastFlap_;
    if (since <= 0) return;
    // The flap sets the vertical speed outright; the highest speed seen just after is it.
    if (since <= kFlapWatch) {
        flapSeen_ = std::max(flapSeen_, hero.velocity.y);
    } else if (flapSeen_ > 0.5f) {
        flapSpeed_ = flapSeen_;
        flapSeen_ = 0;
    }
}

bool HeroPilot::WillBeShot(const Thing& t, const HeroView& h) const {
    if (!t.shootable || bullets_ <= 0) return false;
    const float line = h.box.y + h.box.height * 0.5f;
    const float front = h.box.x + h.box.width;
    return t.box.x > front + kShotLead && t.box.x < h.box.x + kShotRange &&
           line >= t.box.y - kLineSlack && line <= Top(t.box) + kLineSlack;
}

float HeroPilot::FlyTrouble(const LevelSight& sight, float flapAt, double now) const {
    const HeroView& h = sight.Hero();
    const float hw = h.box.width * 0.5f, hh = h.box.height * 0.5f;
    // The height it must keep at x: over whatever solid lies there below its head (what lies
    // above is a ceiling and stops its rise by itself), and over a gap the height of the
    // ground it came from.
    auto need = [&](float x, float y) {
        float n = -1e9f;
        bool under = false;
        for (const Solid& s : sight.Solids()) {
            if (!SpansX(s.box, x - hw - 0.1f, x + hw + 0.1f) || s.box.y >= y + hh) continue;
            n = std::max(n, Top(s.box) + hh + kFlyClearance);
            under = true;
        }
        if (!under && hasGround_) n = std::max(n, groundTop_ + hh + kFlyClearance);
        return n;
    };
    // It shoots on the way whenever something it can damage crosses its line, so a flap that
    // lines it up with a harmful thing may clear the way.
    const std::vector<Thing>& things = sight.Things();
    std::vector<float> goneAt(things.size(), 1e9f);
    float nextShot = std::max(0.0f, static_cast<float>(lastShot_ + kShotInterval - now));
    int shots = bullets_;

    float x = h.box.x + hw, y = h.box.y + hh, vy = h.velocity.y, vx = h.velocity.x;
    bool flapped = flapAt < 0;
    float trouble = 0;
    for (float t = 0; t <= kFlyLook; t += kFlyStep) {
        // Time spent too low counts, the sooner the more; touching something harmful ends it.
        const float weight = 1 + (kFlyLook - t);
        if (y < need(x, y)) trouble += weight * kFlyStep;
        const eng::Rect me = Grown({x - hw, y - hh, 2 * hw, 2 * hh}, RunModel::kHarmMargin);
        for (size_t i = 0; i < things.size(); ++i) {
            const Thing& th = things[i];
            if (!th.harmful || t >= goneAt[i]) continue;
            const eng::Rect at = Shifted(th.box, th.velocity, t);
            if (me.Overlaps(at)) return trouble + kHarmTrouble * weight;
            const float ahead = at.x - (x + hw);
            if (th.shootable && shots > 0 && t >= nextShot && ahead > 0 && ahead < kShotRange &&
                y >= at.y - kLineSlack && y <= Top(at) + kLineSlack) {
                goneAt[i] = t + kShotDelay + ahead / kBulletSpeed;
                nextShot = t + kShotInterval;
                --shots;
            }
        }
        // Its own step: towards its speed; hovering near a floor, sinking elsewhere; no rise
        // under a ceiling.
        if (!flapped && t >= flapAt) {
            vy = flapSpeed_;
            flapped = true;
        }
        if (vx < h.runTarget) vx = std::min(vx + h.runTarget * kFlyStep, h.runTarget);
        x += vx * kFlyStep;
        float top = 0;
        if (sight.FloorTopAt(x, y - kFlyProbe, y, top))
            vy = std::max(vy, 0.0f) + kFlyHoverRise * kFlyStep;
        else
            vy += kFlySink * kFlyStep;
        for (const Solid& s : sight.Solids())
            if (s.floor && SpansX(s.box, x, x) && s.box.y >= y && s.box.y <= y + kFlyProbe)
                vy = std::min(vy, 0.0f);
        y += vy * kFlyStep;
    }
    return trouble;
}

bool HeroPilot::ShouldFlap(const LevelSight& sight, float frameTime, double now, bool& stuck) {
    const HeroView& h = sight.Hero();
    const float hh = h.box.height * 0.5f;
    const eng::Vec2 c{h.box.x + h.box.width * 0.5f, h.box.y + hh};
    float top = 0;
    if (sight.FloorTopAt(c.x, c.y - kGroundReach, c.y, top)) {
        hasGround_ = true;
        groundTop_ = top;
    }
    const float without = FlyTrouble(sight, -1, now);
    if (without <= 0) return false;
    // A flap now, or one a little later if that fares better: then it waits for it.
    const float latency = static_cast<float>(kTapFrames) * frameTime + kFlapDelay;
    const float flapNow = FlyTrouble(sight, latency, now);
    for (int k = 1; k <= kFlapChoices; ++k)
        if (FlyTrouble(sight, latency + static_cast<float>(k) * kFlapChoiceStep, now) < flapNow)
            return false;
    if (!h.jumpReady) {
        stuck = true;
        return false;
    }
    return true;
}

bool HeroPilot::ShouldLeap(const LevelSight& sight, float frameTime, bool& incapable) const {
    const HeroView& h = sight.Hero();
    RunBody body;
    body.half = {h.box.width * 0.5f, h.box.height * 0.5f};
    body.centre = {h.box.x + body.half.x, h.box.y + body.half.y};
    body.speed = h.runSpeed;
    body.target = h.runTarget;
    body.vy = h.velocity.y;
    body.gravity = h.gravity;
    const Leap leap = h.kind == CharacterHero::HeroBlue ? Leap::Jump : Leap::Flip;
    const RunModel model(sight, [&](const Thing& t) { return WillBeShot(t, h); });

    const RunResult runOn = model.Run(body, Leap::None, 0, h.jumpSpeed, kRunLook);
    if (runOn.Safe()) return false;
    // A runner in trouble that cannot leap now (blue in the air, green before its first
    // landing) is better off as the flyer.
    if (!h.jumpReady) {
        incapable = true;
        return false;
    }
    const float latency = static_cast<float>(kTapFrames) * frameTime;
    auto clears = [&](float at) {
        return model.Run(body, leap, at, h.jumpSpeed, at + kRunLook).Safe();
    };
    if (clears(latency)) {
        // As late as still clears, with two frames to spare: a gap is best jumped at its edge.
        return !clears(latency + 2 * frameTime);
    }
    for (float at = latency + frameTime; at < runOn.time; at += frameTime)
        if (clears(at)) return false;  // a later leap clears it
    incapable = true;
    return false;
}

bool HeroPilot::Shoot(const LevelSight& sight, float frameTime, double now) {
    if (bullets_ <= 0 || now - lastShot_ < kShotInterval) return false;
    const HeroView& h = sight.Hero();
    // Where its line will be when the bullet leaves, and where the thing will be then.
    const float lead = static_cast<float>(kTapFrames) * frameTime + kShotDelay;
    const float line = h.box.y + h.box.height * 0.5f + h.velocity.y * lead;
    const float front = h.box.x + h.box.width + h.runSpeed * lead;
    for (const Thing& th : sight.Things()) {
        if (!th.shootable) continue;
        const eng::Rect t = Shifted(th.box, th.velocity, lead);
        if (t.x + t.width < front - 0.2f || t.x > front + kShotRange) continue;
        if (line < t.y - kLineSlack || line > Top(t) + kLineSlack) continue;
        lastShot_ = now;
        return true;
    }
    return false;
}
