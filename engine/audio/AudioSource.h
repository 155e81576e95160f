#pragma once
// A sound emitter on an object: plays one clip at a time through the audio system.
//
// Audio runs in real time, unaffected by the game's time scale. A source sounds only while it
// is enabled and its object is active: deactivating either stops it. With playOnAwake set it
// starts its clip each time it becomes enabled.
#include "engine/base/Component.h"

namespace eng {

class AudioClip;
class AudioSystem;
template <class T>
class TypeTable;

class AudioSource : public Component {
public:
    ~AudioSource() override;
    static void Describe(TypeTable<AudioSource>& t);

    const AudioClip* Clip() const { return clip; }
    /// A different clip stops the one playing.
    void SetClip(const AudioClip* clip);
    /// 0 to 1.
    float Volume() const;
    void SetVolume(float volume);
    bool Loop() const { return loop; }
    /// Applies to the pass being played: turned off, the clip finishes its pass and stops.
    void SetLoop(bool loop);
    /// A muted source plays on silently (its timing and playing state go on).
    bool Mute() const { return mute; }
    void SetMute(bool mute);
    bool PlayOnAwake() const { return playOnAwake; }
    void SetPlayOnAwake(bool play) { playOnAwake = play; }

    /// Plays the clip from its beginning (restarting it if it plays). Nothing without a clip.
    void Play();
    void Stop();
    /// Holds the clip where it is; UnPause carries on from there.
    void Pause();
    void UnPause();
    /// True while the clip sounds: a one-shot clip until its length has passed.
    bool IsPlaying() const;
    bool IsPaused() const;
    /// Seconds into the clip (0 when stopped).
    float Time() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioSystem;
    float Gain() const;
    bool Joined() const { return system_ && voice_ >= 0; }
    void Leave();

    const AudioClip* clip = nullptr;
    float volume = 1;
    bool loop = false;
    bool playOnAwake = true;
    bool mute = false;

    AudioSystem* system_ = nullptr;
    int voice_ = -1;
};

}  // namespace eng
