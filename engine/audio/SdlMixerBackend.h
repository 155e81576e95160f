#pragma once
// The sound device through SDL_mixer. Each voice owns one mixer channel (channels are
// allocated as voices grow); each in-memory clip becomes one chunk in the device's format the
// first time it plays and is shared by every voice that plays it. A streamed clip (music) plays
// through the mixer's single music stream, decoded as it plays; a second streamed clip takes
// the stream over and the first carries on by its clock alone. A voice counts as playing while
// its channel or its stream sounds.
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/VoiceClock.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace eng {

class SdlMixerBackend : public AudioBackend {
public:
    SdlMixerBackend() = default;
    ~SdlMixerBackend() override;
    SdlMixerBackend(const SdlMixerBackend&) = delete;
    SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

    const char* Name() const override { return "mixer"; }
    /// Opens the default device (SDL's audio subsystem first, then the mixer).
    bool Open(std::string& error) override;

    int OpenVoice() override;
    void CloseVoice(int voice) override;

    void Play(int voice, const AudioClip& clip, float gain, bool loop, uint64_t frame) override;
    void Stop(int voice) override;
    void Pause(int voice) override;
    void Resume(int voice) override;
    void SetGain(int voice, float gain) override;
    void SetLoop(int voice, bool loop, uint64_t frame) override;
    void Advance(double dt, uint64_t frame) override;

    bool IsPlaying(int voice) const override;
    bool IsPaused(int voice) const override;
    double Time(int voice) const override;

    /// Mixer channels allocated so far.
    int ChannelCount() const { return allocated_; }
    /// Chunks held, one per clip played.
    size_t ChunkCount() const { return chunks_.size(); }
    /// Bytes of converted samples held in chunks.
    size_t ChunkBytes() const;
    /// The voice that owns the music stream, or -1.
    int MusicVoice() const { return musicVoice_; }

private:
    struct Voice {
        VoiceClock clock;  // position, and the timing when there is nothing to sound
        Mix_Chunk* chunk = nullptr;
        bool open = false;
        bool active = false;  // playing or paused, as far as the source is concerned
        bool paused = false;
        bool sounding = false;  // the channel was started (false for empty or unplayable clips)
        bool channelLoops = false;
        bool streamed = false;  // plays (or played) a streamed clip through the music stream
    };
    struct CachedChunk {
        std::weak_ptr<char> clipLife;
        Mix_Chunk* chunk = nullptr;
    };

    Voice* Find(int voice);
    const Voice* Find(int voice) const;
    Mix_Chunk* ChunkFor(const AudioClip& clip);
    /// Frees a chunk; voices still using it carry on by their clocks alone.
    void ReleaseChunk(Mix_Chunk* chunk);
    void SweepChunks();
    void StartChannel(int voice, bool loop);
    /// Starts the music stream for voice from the beginning of the clip in musicClip_.
    void StartMusic(int voice, bool loop);
    /// Halts and frees the music stream; its voice carries on by its clock alone.
    void ReleaseMusic();

    bool sdlAudio_ = false;
    bool mixer_ = false;
    int deviceRate_ = 0;
    int deviceChannels_ = 0;
    uint16_t deviceFormat_ = 0;
    int allocated_ = 0;
    std::vector<Voice> voices_;  // index = mixer channel
    std::unordered_map<const AudioClip*, CachedChunk> chunks_;
    Mix_Music* music_ = nullptr;
    int musicVoice_ = -1;
    const AudioClip* musicClip_ = nullptr;
    std::weak_ptr<char> musicClipLife_;
};

}  // namespace eng
