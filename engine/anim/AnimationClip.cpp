#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/anim/AnimData.h"
#include "engine/render/Sprite.h"

namespace eng {

namespace {
// Frame starts are sums of floats: a time a hair short of a start counts as reaching it.
constexpr double kTimeSlack = 1e-5;

// std::fmod(x, y) for x >= 0 and y > 0, for the same double: fmod is exact, x - n y is
// exactly it for n = floor(x / y), and a fused multiply-add works x - n y out with one
// rounding, which leaves the exact value as it is; the quotient's rounding can only put n off
// by one, which the signs show. Asked every frame of every animator, and far cheaper.
double Remainder(double x, double y) {
    if (x < y) return x;
    double n = std::floor(x / y);
    double r = std::fma(-n, y, x);
    if (r < 0) {
        n -= 1;
        r = std::fma(-n, y, x);
    } else if (r >= y) {
        n += 1;
        r = std::fma(-n, y, x);
    }
    if (r < 0 || r >= y || !std::isfinite(n)) return std::fmod(x, y);
    return r;
}

std::string Seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", s);
    return text;
}
}  // namespace

double AnimationClip::ClipTime(double elapsed) const {
    if (length <= 0 || elapsed <= 0) return 0;
    if (!loop) return std::min(elapsed, static_cast<double>(length));
    const double t = Remainder(elapsed, static_cast<double>(length));
    return length - t < kTimeSlack ? 0 : t;
}

int AnimationClip::FrameAt(double elapsed) const {
    if (frames.empty()) return -1;
    double t = ClipTime(elapsed) + kTimeSlack;
    auto it = std::upper_bound(frames.begin(), frames.end(), t,
                               [](double time, const ClipFrame& f) { return time < f.start; });
    return std::max(0, static_cast<int>(it - frames.begin()) - 1);
}

const Sprite* AnimationClip::SpriteAt(double elapsed) const {
    int i = FrameAt(elapsed);
    return i < 0 ? nullptr : frames[i].sprite;
}

const Sprite* AnimationClip::FindSprite(double elapsed, FrameHint& hint) const {
    if (frames.empty()) return nullptr;
    // FrameAt's search, with the clip time kept for the stretch below.
    const double clipTime = ClipTime(elapsed);
    auto it = std::upper_bound(frames.begin(), frames.end(), clipTime + kTimeSlack,
                               [](double time, const ClipFrame& f) { return time < f.start; });
    const int i = std::max(0, static_cast<int>(it - frames.begin()) - 1);
    hint.clip = this;
    hint.frames = frames.data();
    hint.count = frames.size();
    hint.length = length;
    hint.loop = loop;
    hint.frame = i;
    hint.from = elapsed;
    hint.until = elapsed;  // empty unless a stretch is certain
    const double inf = std::numeric_limits<double>::infinity();
    const bool last = i + 1 == static_cast<int>(frames.size());
    if (length <= 0 || (!loop && (last || elapsed >= length))) {
        // The clip time stays put (no length, or held at the end) or only moves on within the
        // last frame.
        if (elapsed > 0 || length <= 0) hint.until = inf;
        return frames[i].sprite;
    }
    if (elapsed <= 0) return frames[i].sprite;
    // Within one pass of the clip its time is the elapsed time less whole lengths, exactly
    // (fmod is exact), so it grows with the elapsed time, and so does the frame. The frame
    // holds until the clip time with the slack reaches the next frame's start or, looping,
    // until the time wraps. The margin lies far above the roundings of these sums, so every
    // time in the stretch gives this frame.
    const double t = loop ? clipTime : elapsed;
    if (loop && t == 0) return frames[i].sprite;  // at or just before a wrap
    double end = last ? static_cast<double>(length) : static_cast<double>(frames[i + 1].start);
    if (loop) end = std::min(end, static_cast<double>(length));
    const double margin = 1e-7 + std::abs(elapsed) * 1e-12;
    const double until = elapsed + (end - t) - kTimeSlack - margin;
    if (until > elapsed) hint.until = until;
    return frames[i].sprite;
}

namespace anim_detail {

namespace {
const Sprite* LoadFrameSprite(AssetStore& assets, const Json& v, const std::string& where) {
    std::string path = String(v, where);
    std::string error;
    const Sprite* sprite = assets.Load<Sprite>(path, error);
    if (!sprite) Fail(where, error);
    return sprite;
}

ClipEvent ReadEvent(const Json& v, const AnimationClip& clip, const std::string& where) {
    ExpectObject(v, where);
    OnlyKeys(v, {"time", "frame", "call", "int", "float", "string"}, where);
    ClipEvent e;
    if (v.contains("time") == v.contains("frame"))
        Fail(where, "give the event a \"time\" or a \"frame\" (one of them)");
    if (v.contains("time")) {
        const Json& t = v["time"];
        if (t.is_string()) {
            if (t.get<std::string>() != "end")
                Fail(Key(where, "time"), "expected seconds or \"end\"");
            e.time = clip.length;
        } else {
            e.time = Number(t, Key(where, "time"));
            if (e.time < 0 || e.time > clip.length + kTimeSlack)
                Fail(Key(where, "time"),
                     "outside the clip (0 to " + Seconds(clip.length) + " seconds)");
            e.time = std::min(e.time, clip.length);
        }
    } else {
        int frame = Integer(v["frame"], Key(where, "frame"));
        if (frame < 0 || frame >= static_cast<int>(clip.frames.size()))
            Fail(Key(where, "frame"), "no frame " + std::to_string(frame) + " (the clip has " +
                                          std::to_string(clip.frames.size()) + ")");
        e.time = clip.frames[frame].start;
    }
    if (!v.contains("call")) Fail(where, "missing \"call\" (the operation to call)");
    e.operation = String(v["call"], Key(where, "call"));
    if (e.operation.empty()) Fail(Key(where, "call"), "empty operation name");
    int args = int(v.contains("int")) + int(v.contains("float")) + int(v.contains("string"));
    if (args > 1) Fail(where, "an event takes one argument at most");
    if (v.contains("int")) e.arg = MessageArg::Int(Integer(v["int"], Key(where, "int")));
    if (v.contains("float")) e.arg = MessageArg::Float(Number(v["float"], Key(where, "float")));
    if (v.contains("string")) e.arg = MessageArg::String(String(v["string"], Key(where, "string")));
    return e;
}
}  // namespace

std::unique_ptr<AnimationClip> ReadClip(const Json& data, std::string name,
                                        const std::string& where, AssetStore& assets) {
    ExpectObject(data, where);
    OnlyKeys(data, {"frameRate", "loop", "frames", "events", "length"}, where);
    auto clip = std::make_unique<AnimationClip>();
    clip->name = std::move(name);
    if (data.contains("loop")) clip->loop = Boolean(data["loop"], Key(where, "loop"));

    float frameRate = 0;
    if (data.contains("frameRate")) {
        frameRate = Number(data["frameRate"], Key(where, "frameRate"));
        if (frameRate <= 0) Fail(Key(where, "frameRate"), "must be above 0");
    }
    if (!data.contains("frames")) Fail(where, "missing \"frames\"");
    const Json& frames = data["frames"];
    std::string framesAt = Key(where, "frames");
    if (!frames.is_array()) Fail(framesAt, "expected a list of sprites");
    double start = 0;
    for (size_t i = 0; i < frames.size(); ++i) {
        std::string at = Index(framesAt, i);
        ClipFrame f;
        const Json& entry = frames[i];
        if (entry.is_object()) {
            OnlyKeys(entry, {"sprite", "duration"}, at);
            if (!entry.contains("sprite")) Fail(at, "missing \"sprite\"");
            f.sprite = LoadFrameSprite(assets, entry["sprite"], Key(at, "sprite"));
            if (entry.contains("duration")) {
                f.duration = Number(entry["duration"], Key(at, "duration"));
                if (f.duration <= 0) Fail(Key(at, "duration"), "must be above 0");
            }
        } else {
            f.sprite = LoadFrameSprite(assets, entry, at);
        }
        if (f.duration <= 0) {
            if (frameRate <= 0) Fail(at, "no \"duration\", and the clip has no \"frameRate\"");
            f.duration = 1.0f / frameRate;
        }
        f.start = static_cast<float>(start);
        start += f.duration;
        clip->frames.push_back(f);
    }
    clip->length = static_cast<float>(start);
    if (data.contains("length")) {
        float length = Number(data["length"], Key(where, "length"));
        if (length + kTimeSlack < clip->length)
            Fail(Key(where, "length"),
                 "shorter than its frames (" + Seconds(clip->length) + " seconds)");
        clip->length = std::max(length, clip->length);
    }
    if (clip->length <= 0) Fail(where, "a clip needs frames or a \"length\"");

    if (data.contains("events")) {
        const Json& events = data["events"];
        std::string eventsAt = Key(where, "events");
        if (!events.is_array()) Fail(eventsAt, "expected a list of events");
        for (size_t i = 0; i < events.size(); ++i)
            clip->events.push_back(ReadEvent(events[i], *clip, Index(eventsAt, i)));
        std::stable_sort(clip->events.begin(), clip->events.end(),
                         [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
    }
    return clip;
}

}  // namespace anim_detail

std::unique_ptr<AnimationClip> LoadAnimationClip(AssetStore& assets, const std::string& path,
                                                 std::string& error) {
    try {
        anim_detail::Json data = anim_detail::ReadJsonFile(assets, path);
        try {
            return anim_detail::ReadClip(data, path, "", assets);
        } catch (const AnimDataError& e) {
            error = path + ": " + e.what();
        }
    } catch (const AnimDataError& e) {
        error = e.what();
    }
    return nullptr;
}

}  // namespace eng
