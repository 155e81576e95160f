#pragma once
// A sprite animation clip: frames shown one after another, looping or holding the last one, and
// events that call a named operation on the object's behaviours at chosen times. Clips are JSON
// assets under assets/anim/ (the format is in docs/animation.md).
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/base/Object.h"
#include "engine/data/AssetStore.h"

namespace eng {

struct Sprite;

struct ClipFrame {
    const Sprite* sprite = nullptr;
    float start = 0;     ///< seconds from the clip's start
    float duration = 0;  ///< seconds, above 0
};

class AnimationClip;

/// What AnimationClip::SpriteAt found last for one caller: the frame and a stretch of times since
/// the clip started over which that frame is shown for certain, so that a clock moving on
/// within it needs no search.
struct FrameHint {
    const AnimationClip* clip = nullptr;
    const ClipFrame* frames = nullptr;  // the clip's frames, their count, length and looping
    size_t count = 0;                   // when the hint was made: a changed clip misses
    float length = 0;
    bool loop = false;
    double from = 0, until = 0;  // [from, until) in time since the clip started; empty: none
    int frame = -1;
};

struct ClipEvent {
    float time = 0;         ///< seconds from the clip's start, 0 to the clip's length
    std::string operation;  ///< the behaviours' operation to call
    MessageArg arg;         ///< none, or one int, float or string
};

class AnimationClip {
public:
    /// Where the clip came from ("anim/heroes/red_attack.json"), for messages.
    std::string name;
    std::vector<ClipFrame> frames;
    /// Ordered by time; events at the same time keep their order in the file.
    std::vector<ClipEvent> events;
    /// Seconds: the frames' total, or longer when the file says so (the last frame holds).
    float length = 0;
    bool loop = true;

    /// The clip's own time for a time since the clip started: wrapped when looping, else held
    /// at the end.
    double ClipTime(double elapsed) const;
    /// Index of the frame shown at a time since the clip started; -1 without frames.
    int FrameAt(double elapsed) const;
    const Sprite* SpriteAt(double elapsed) const;
    /// The same answer, kept in hint between calls.
    const Sprite* SpriteAt(double elapsed, FrameHint& hint) const {
        if (hint.clip == this && elapsed >= hint.from && elapsed < hint.until &&
            hint.frames == frames.data() && hint.count == frames.size() && hint.length == length &&
            hint.loop == loop)
            return frames[hint.frame].sprite;
        return FindSprite(elapsed, hint);
    }

private:
    const Sprite* FindSprite(double elapsed, FrameHint& hint) const;
};

template <>
struct IsAsset<AnimationClip> : std::true_type {};

/// The asset loader: reads and checks a clip file. nullptr with error naming the file and the
/// problem ("anim/x.json: frames[2]: ...").
std::unique_ptr<AnimationClip> LoadAnimationClip(AssetStore& assets, const std::string& path,
                                                 std::string& error);

namespace anim_detail {
/// Reads a clip from JSON (a file's whole content, or one written inside a controller). Throws
/// AnimDataError; where is the position of data within its file ("" for a whole file).
std::unique_ptr<AnimationClip> ReadClip(const nlohmann::json& data, std::string name,
                                        const std::string& where, AssetStore& assets);
}  // namespace anim_detail

}  // namespace eng
