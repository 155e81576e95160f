#include "players/HeroPilot.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/Object.h"
#include "players/FlyModel.h"
#include "players/LevelSight.h"
#include "players/RunModel.h"

namespace {

// How far below it the flyer still counts a floor as the ground it keeps its height to.
constexpr float kGroundReach = 6;
// A bullet needs a moment to leave and to fly; nearer than this, a thing still counts.
constexpr float kShotLead = 1.5f;
// After a flap is decided, the speed it gives is looked for this long.
constexpr float kFlapWatch = 0.35f;
// How far off its line a bullet may still graze something in its way.
constexpr float kBulletHalf = 0.14f;
// Bullets fired at a thing are on their way until they should have met it, and a little
// longer; a thing still there after that was missed.
constexpr float kShotSpare = 0.15f;
// Later flaps weighed against one now: this many, this far apart (seconds).
constexpr int kFlapChoices = 4;
constexpr float kFlapChoiceStep = 0.1f;
// A flap or leap for goods alone must bring at least this much more than none.
constexpr float kLeapGain = 0.5f;
// A hero handed over to for a target wants a floor under the way there.
constexpr float kFloorStep = 0.5f;
// Goods this worth (the harmless creature, a life) are worth a hero change to reach, within
// this far ahead.
constexpr float kDetourWorth = 10;
constexpr float kGoodsReach = 5;
// How far above its hover line the flyer goes for a target.
constexpr float kFlyReach = 4;

bool OnLine(const eng::Rect& r, float line, float slack) {
    return line >= r.y - slack && line <= r.Top() + slack;
}

// How high a blue jump lifts the hero's line.
float JumpRise(const RunnerView& blue) {
    return blue.gravity < 0 ? blue.jumpSpeed * blue.jumpSpeed / (-2 * blue.gravity) : 0;
}

// Bullets a hero must hold for a shot at the thing to be worth it: all it takes, but any for
// a boss, which every hero's bullets wear down in turn.
int Needed(const Thing& t) {
    return t.boss ? 1 : t.shots;
}

int Index(CharacterHero hero) {
    return static_cast<int>(hero);
}

}  // namespace

void HeroPilot::Reset() {
    *this = HeroPilot();
}

PilotChoice HeroPilot::Decide(const LevelSight& sight, const Stocks& stocks, float frameTime,
                              double now) {
    PilotChoice choice;
    const HeroView& hero = sight.Hero();
    stocks_ = stocks;
    now_ = now;
    frameTime_ = frameTime;
    bullets_ = hero.kind == CharacterHero::Null ? 0 : stocks[Index(hero.kind)];
    if (!hero.present || frameTime <= 0) return choice;
    std::erase_if(aims_, [&](const auto& a) { return now > a.second.until; });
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
            // A flap that has not come back long after the last one never will (the hero
            // died in the middle of it): the runner takes over until switching back readies it.
            const bool flapLost =
                !hero.jumpReady &&
                now - lastFlap_ > static_cast<double>(kFlapStuck + FlyModel::kClip);
            if (flapWait_ > kFlapStuck || (flapLost && !calm_))
                choice.hero = CharacterHero::HeroBlue;
            // A hit that no flap avoids: a runner, which starts from standstill, may let it
            // pass in front.
            if (harmEverywhere_ && !choice.jump) {
                const CharacterHero escape = RunnerEscape(sight);
                if (escape != CharacterHero::Null) choice.hero = escape;
            }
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
    if (choice.hero == CharacterHero::Null && !choice.jump && now - lastSwitch_ >= kHeroKeep)
        choice.hero = HeroForTargets(sight);
    if (stocks_[Index(CharacterHero::HeroRed)] <= 0 && now - lastRestock_ >= kRestockEvery &&
        std::any_of(sight.Things().begin(), sight.Things().end(),
                    [](const Thing& t) { return t.boss && t.shootable; })) {
        choice.restock = CharacterHero::HeroRed;
        lastRestock_ = now;
    }
    if (choice.hero != CharacterHero::Null) {
        lastSwitch_ = now;
        return choice;  // the next hero shoots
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

int HeroPilot::ShotsOnTheWay(const Thing& t, double now) const {
    auto it = aims_.find(t.object ? t.object->Id() : 0);
    if (it == aims_.end() || now > it->second.until) return 0;
    return it->second.shots;
}

bool HeroPilot::WillBeShot(const Thing& t, const HeroView& h) const {
    if (!t.shootable) return false;
    const int wanted = t.shots - ShotsOnTheWay(t, now_);
    if (wanted > 0 && bullets_ < wanted) return false;
    const float line = h.box.y + h.box.height * 0.5f;
    const float front = h.box.x + h.box.width;
    return t.box.x > front + kShotLead && t.box.x < h.box.x + kShotRange &&
           OnLine(t.box, line, kLineSlack);
}

FlyState HeroPilot::Flight(const LevelSight& sight, double now) const {
    FlyState state;
    state.flapSpeed = flapSpeed_;
    state.hasGround = hasGround_;
    state.groundTop = groundTop_;
    state.bullets = bullets_;
    // No shot before the last one is done, nor while a flap under way plays its animation.
    const double tap = static_cast<double>(kTapFrames) * static_cast<double>(frameTime_);
    state.nextShot = std::max(
        {0.0f, static_cast<float>(lastShot_ + kShotInterval - now),
         static_cast<float>(lastFlap_ + tap + static_cast<double>(FlyModel::kClip) - now)});
    const std::vector<Thing>& things = sight.Things();
    state.goneAt.assign(things.size(), 1e9f);
    for (size_t i = 0; i < things.size(); ++i) {
        const int onTheWay = ShotsOnTheWay(things[i], now);
        if (onTheWay > 0 && onTheWay >= things[i].shots && things[i].object)
            state.goneAt[i] = static_cast<float>(aims_.at(things[i].object->Id()).until - now);
    }
    return state;
}

float HeroPilot::AimLine(const LevelSight& sight, double now) const {
    const HeroView& h = sight.Hero();
    const float line = h.box.y + h.box.height * 0.5f;
    const float front = h.box.x + h.box.width;
    for (const Thing& th : sight.Things()) {
        // Never into the line of fire of what it climbs for.
        if (!th.shootable || th.worth <= 0 || th.shooter || bullets_ < Needed(th)) continue;
        if (th.box.x < front + 0.5f || th.box.x > front + kShotRange + 2) continue;
        if (ShotsOnTheWay(th, now) >= th.shots) continue;
        // Only what lies above: it cannot sink below its hover.
        const eng::Rect at = th.At(0.5f);
        if (at.y + at.height * 0.5f <= line + kLineSlack) return std::nanf("");
        return at.y + at.height * 0.5f;
    }
    return std::nanf("");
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
    float troubleWithout = 0, troubleNow = 0, troubleLater = 0;
    const float aim = AimLine(sight, now);
    flyModel_.Reset(sight, Flight(sight, now));
    const FlyModel& model = flyModel_;
    const float without = model.Score(-1, aim, troubleWithout);
    calm_ = troubleWithout <= 0;
    // A flap now, or one a little later if that fares better: then it waits for it. A shot
    // under way holds the flap up until its animation ends.
    const float tap = static_cast<float>(kTapFrames) * frameTime;
    const float busy = std::max(0.0f, static_cast<float>(lastShot_ + tap + FlyModel::kClip - now));
    const float latency = std::max(tap, busy) + FlyModel::kFlapDelay;
    const float flapNow = model.Score(latency, aim, troubleNow);
    // Trouble calls for a flap; goods alone only for a flap that clearly brings more.
    const bool flapWorse = troubleWithout > 0 ? flapNow >= without : flapNow > without - kLeapGain;
    harmEverywhere_ =
        troubleWithout >= FlyModel::kHarmTrouble && troubleNow >= FlyModel::kHarmTrouble;
    // The later flaps are tried only while they can still change the answer: whether a flap
    // now beats them, and whether every choice meets harm.
    float bestLater = 1e9f;
    for (int k = 1;
         k <= kFlapChoices && (harmEverywhere_ || (!flapWorse && !(bestLater < flapNow))); ++k) {
        bestLater = std::min(
            bestLater,
            model.Score(latency + static_cast<float>(k) * kFlapChoiceStep, aim, troubleLater));
        harmEverywhere_ = harmEverywhere_ && troubleLater >= FlyModel::kHarmTrouble;
    }
    if (flapWorse) return false;
    if (bestLater < flapNow) return false;
    if (!h.jumpReady) {
        stuck = troubleWithout > 0 && troubleNow < troubleWithout;
        return false;
    }
    return true;
}

bool HeroPilot::ShouldLeap(const LevelSight& sight, float frameTime, bool& incapable) const {
    const HeroView& h = sight.Hero();
    const RunBody body = RunBody::Of(h);
    const Leap leap = h.kind == CharacterHero::HeroBlue ? Leap::Jump : Leap::Flip;
    runModel_.Reset(sight, [this, &h](const Thing& t) { return WillBeShot(t, h); });
    const RunModel& model = runModel_;

    const float latency = static_cast<float>(kTapFrames) * frameTime;
    auto leapAt = [&](float at) { return model.Run(body, leap, at, h.jumpSpeed, at + kRunLook); };
    const RunResult runOn = model.Run(body, Leap::None, 0, h.jumpSpeed, kRunLook);
    if (runOn.Safe()) {
        // Nothing in the way: leap only for goods a safe leap reaches and running on does
        // not, and only when waiting would not do as well.
        if (!h.jumpReady || h.kind != CharacterHero::HeroBlue) return false;
        const bool forShot = JumpForShot(sight);
        // With nothing to shoot, a leap that cannot reach enough goods is not worth trying.
        const float wanted = runOn.gain + kLeapGain;
        if (!forShot && model.ReachableWorth(body, latency + kRunLook) * (1 + 1e-6) + 1e-6 <
                            static_cast<double>(wanted))
            return false;
        const RunResult now = leapAt(latency);
        if (!now.Safe()) return false;
        if (forShot) return true;
        if (now.gain < wanted) return false;
        const RunResult later = leapAt(latency + 2 * frameTime);
        return !(later.Safe() && later.gain >= now.gain);
    }
    // A runner in trouble that cannot leap now (blue in the air, green before its first
    // landing) is better off as the flyer.
    if (!h.jumpReady) {
        incapable = true;
        return false;
    }
    if (leapAt(latency).Safe()) {
        // As late as still clears, with two frames to spare: a gap is best jumped at its edge.
        return !leapAt(latency + 2 * frameTime).Safe();
    }
    for (float at = latency + frameTime; at < runOn.time; at += frameTime)
        if (leapAt(at).Safe()) return false;  // a later leap clears it
    incapable = true;
    return false;
}

bool HeroPilot::JumpForShot(const LevelSight& sight) const {
    const HeroView& h = sight.Hero();
    if (bullets_ <= 0) return false;
    const float line = h.box.y + h.box.height * 0.5f;
    const float apex = line + JumpRise(sight.Blue());
    const float front = h.box.x + h.box.width;
    for (const Thing& th : sight.Things()) {
        if (!th.shootable || th.worth <= 0 || bullets_ < Needed(th)) continue;
        if (th.box.x < front + kShotLead || th.box.x > front + kShotRange) continue;
        if (ShotsOnTheWay(th, now_) >= th.shots) continue;
        const eng::Rect at = th.At(0.4f);
        // Above its line now, within the jump's reach.
        if (at.y > line + kLineSlack && at.y < apex - 0.1f) return true;
    }
    return false;
}

CharacterHero HeroPilot::RunnerEscape(const LevelSight& sight) const {
    const HeroView& h = sight.Hero();
    for (CharacterHero kind : {CharacterHero::HeroBlue, CharacterHero::HeroGreen}) {
        const RunnerView& r = kind == CharacterHero::HeroBlue ? sight.Blue() : sight.Green();
        if (r.runTarget <= 0) continue;
        RunBody body = RunBody::At(h.box);
        body.target = r.runTarget;
        body.gravity = r.gravity;
        runModel_.Reset(sight, [this, &h](const Thing& t) { return WillBeShot(t, h); });
        if (runModel_.Run(body, Leap::None, 0, r.jumpSpeed, kRunLook).Safe()) return kind;
    }
    return CharacterHero::Null;
}

bool HeroPilot::RunnerWayClear(const LevelSight& sight, float floorTop, float toX,
                               const Thing* target) const {
    const HeroView& h = sight.Hero();
    for (float x = h.position.x; x < toX; x += kFloorStep) {
        float top = 0;
        if (!sight.FloorTopAt(x, floorTop - 0.2f, floorTop + 0.2f, top)) return false;
    }
    const eng::Rect way{h.position.x, floorTop, toX - h.position.x, h.box.height + 0.2f};
    for (const Thing& other : sight.Things())
        if (&other != target && other.harmful && !other.shootable && way.Overlaps(other.box))
            return false;
    return true;
}

CharacterHero HeroPilot::HeroForTargets(const LevelSight& sight) const {
    const HeroView& h = sight.Hero();
    const float front = h.box.x + h.box.width;
    // The floor the hero is over now; a hero change over a gap is a fall. A runner on a
    // ceiling hands over to the flyer only, which sinks from there to whatever height.
    float floorTop = 0;
    const bool onCeiling = h.kind != CharacterHero::HeroRed && h.gravity > 0;
    if (onCeiling) {
        floorTop = -1e9f;
    } else if (!sight.FloorTopAt(h.position.x,
                                 h.box.y - (h.kind == CharacterHero::HeroRed ? kGroundReach : 0.7f),
                                 h.box.y + 0.1f, floorTop)) {
        return CharacterHero::Null;
    }
    // Where each kind of hero holds its line over this floor: a runner stands on it, the
    // flyer hovers at its probe's reach (and may rise above).
    const float runnerLine = floorTop + h.box.height * 0.5f;
    const float flyerLine = floorTop + FlyModel::kProbe;
    // Something worth a detour that lies low on the floor ahead, under the flyer's hover: a
    // runner takes it.
    if (h.kind == CharacterHero::HeroRed && !onCeiling) {
        const eng::Rect band{front, floorTop, kGoodsReach, h.box.height};
        for (const Good& g : sight.Goods()) {
            if (g.worth < kDetourWorth || !band.Overlaps(g.box) || g.box.y + g.box.height > h.box.y)
                continue;
            for (CharacterHero kind : {CharacterHero::HeroBlue, CharacterHero::HeroGreen})
                if ((kind == CharacterHero::HeroBlue ? sight.Blue() : sight.Green()).runTarget >
                        0 &&
                    RunnerWayClear(sight, floorTop, g.box.x + g.box.width, nullptr))
                    return kind;
        }
    }
    for (const Thing& th : sight.Things()) {
        if (!th.shootable || th.worth <= 0 || th.box.x < front + 0.5f ||
            th.box.x > front + kShotRange)
            continue;
        const bool runnerHits = !onCeiling && OnLine(th.box, runnerLine, kLineSlack);
        const bool flyerHits = th.box.Top() + kLineSlack >= flyerLine;
        // Blue shoots on the way up a jump.
        const float apex = runnerLine + JumpRise(sight.Blue());
        const bool jumpHits =
            !onCeiling && th.box.Top() >= runnerLine && th.box.y - kLineSlack <= apex;
        auto hits = [&](CharacterHero kind) {
            return kind == CharacterHero::HeroRed    ? flyerHits
                   : kind == CharacterHero::HeroBlue ? runnerHits || jumpHits
                                                     : runnerHits;
        };
        if (!onCeiling && hits(h.kind) && bullets_ >= Needed(th)) return CharacterHero::Null;
        if (!onCeiling && th.box.y > flyerLine + kFlyReach) continue;
        CharacterHero want = CharacterHero::Null;
        for (CharacterHero kind : runnerHits
                                      ? std::array{CharacterHero::HeroBlue,
                                                   CharacterHero::HeroGreen, CharacterHero::HeroRed}
                                      : std::array{CharacterHero::HeroRed, CharacterHero::HeroBlue,
                                                   CharacterHero::HeroGreen})
            if (kind != h.kind && hits(kind) && stocks_[Index(kind)] >= Needed(th)) {
                want = kind;
                break;
            }
        if (want == CharacterHero::Null) return CharacterHero::Null;
        if (want != CharacterHero::HeroRed && !RunnerWayClear(sight, floorTop, th.box.x, &th))
            return CharacterHero::Null;
        return want;
    }
    return CharacterHero::Null;
}

bool HeroPilot::Shoot(const LevelSight& sight, float frameTime, double now) {
    if (bullets_ <= 0 || now - lastShot_ < kShotInterval) return false;
    const HeroView& h = sight.Hero();
    const float tap = static_cast<float>(kTapFrames) * frameTime;
    // The flyer shoots only between flaps, and only while no flap is called for: its shot
    // would hold up the next flap.
    if (h.kind == CharacterHero::HeroRed &&
        now - lastFlap_ < static_cast<double>(tap + FlyModel::kClip))
        return false;
    // Where its line will be when the bullet leaves, and where things will be then.
    const float lead = tap + kShotDelay;
    const float line = h.box.y + h.box.height * 0.5f + h.velocity.y * lead;
    const float front = h.box.x + h.box.width + h.runSpeed * lead;
    // The bullet bursts on the first thing it meets that takes bullets, or on a floor.
    const Thing* first = nullptr;
    float firstX = 1e9f;
    for (const Thing& th : sight.Things()) {
        if (!th.stopsBullets) continue;
        // Where it is when the bullet gets there.
        const eng::Rect when = th.At(lead);
        const float meet =
            std::max(0.0f, when.x - front) / (kBulletSpeed - std::min(0.0f, th.velocity.x));
        const eng::Rect t = th.At(lead + meet);
        if (t.x + t.width < front - 0.2f || t.x >= firstX) continue;
        if (!OnLine(t, line, th.shootable ? kLineSlack : kBulletHalf)) continue;
        first = &th;
        firstX = t.x;
    }
    if (!first || !first->shootable || firstX > front + kShotRange) return false;
    for (const Solid& s : sight.Solids())
        if (s.floor && s.box.x + s.box.width > front && s.box.x < firstX &&
            OnLine(s.box, line, kBulletHalf))
            return false;
    // Worth a bullet: what earns or frees something, or what harms the hero in its way; and
    // no more bullets than it takes while the last are on their way.
    if (first->worth <= 0 && !first->harmful) return false;
    if (h.kind == CharacterHero::HeroRed && !calm_ && !first->harmful) return false;
    if (ShotsOnTheWay(*first, now) >= first->shots) return false;
    Aim& aim = aims_[first->object ? first->object->Id() : 0];
    ++aim.shots;
    aim.until = now + lead + std::max(0.0f, firstX - front) / kBulletSpeed + kShotSpare;
    lastShot_ = now;
    return true;
}
