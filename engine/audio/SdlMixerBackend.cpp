/*
 * Plays clips through SDL_mixer, using each voice's index as its mixer channel and running a
 * VoiceClock beside it. Effects are converted to the device's format and cached as chunks;
 * streamed clips share the mixer's one music stream, whose holder is musicVoice_. Play starts the
 * clock and then the channel or stream, and Advance moves the clocks, restarts or ends passes and
 * frees chunks of dead clips. A voice whose sounding flag is false, because no device is open or
 * its start failed, stays active and is timed by its clock alone.
 */
#include "engine/audio/SdlMixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/AudioClip.h"
#include "engine/base/Log.h"

namespace eng {
namespace {
constexpr int kRate = 44100;
constexpr int kDeviceChannels = 2;
constexpr int kBufferFrames = 1024;  // about 23 ms: short enough for effects to feel prompt
// The least number of channels reserved on opening; twenty voices opened beforehand raise it to
// twenty.
constexpr int kFirstChannels = 16;

// Maps a gain of 0 to 1 onto the mixer's whole steps, where full volume is 128: 0.5 becomes 64.
int MixerVolume(float gain) {
    return static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
}  // namespace

// Teardown runs from user to resource: music and channels are halted before the chunks they read
// are freed, and the chunks go before the mixer closes. The SDL audio subsystem is quit last, and
// only if Open started it.
SdlMixerBackend::~SdlMixerBackend() {
    if (mixer_) {
        ReleaseMusic();
        Mix_HaltChannel(-1);
        for (auto& [clip, cached] : chunks_) Mix_FreeChunk(cached.chunk);
        chunks_.clear();
        Mix_CloseAudio();
    }
    if (sdlAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlMixerBackend::Open(std::string& error) {
    if (mixer_) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
        error = SDL_GetError();
        return false;
    }
    sdlAudio_ = true;
    if (Mix_OpenAudio(kRate, MIX_DEFAULT_FORMAT, kDeviceChannels, kBufferFrames) < 0) {
        error = Mix_GetError();
        // Undone here and the flag cleared, so the destructor does not quit the subsystem a second
        // time.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        sdlAudio_ = false;
        return false;
    }
    mixer_ = true;
    // The device may settle on another rate or channel count than was asked for, so ChunkFor
    // converts to what is reported here.
    Mix_QuerySpec(&deviceRate_, &deviceFormat_, &deviceChannels_);
    // Voices opened before the device each keep their channel.
    allocated_ = Mix_AllocateChannels(std::max(kFirstChannels, static_cast<int>(voices_.size())));
    return true;
}

// --- voices -----------------------------------------------------------------------------------

int SdlMixerBackend::OpenVoice() {
    // The lowest closed slot is reused before the list grows, which keeps voice numbers, and so
    // the channels needed, few.
    int index = -1;
    for (size_t i = 0; i < voices_.size(); ++i)
        if (!voices_[i].open) {
            index = static_cast<int>(i);
            break;
        }
    if (index < 0) {
        voices_.emplace_back();
        index = static_cast<int>(voices_.size() - 1);
    }
    // Doubling avoids a new allocation for each added voice: with 16 channels, voice 16 raises the
    // count to 32.
    if (mixer_ && index >= allocated_) allocated_ = Mix_AllocateChannels(std::max(8, index * 2));
    voices_[index] = Voice{};
    voices_[index].open = true;
    return index;
}

void SdlMixerBackend::CloseVoice(int voice) {
    if (!Find(voice)) return;
    // Must come before the slot is marked closed, because Stop looks the voice up with Find, which
    // refuses closed ones.
    Stop(voice);
    voices_[voice].open = false;
}

SdlMixerBackend::Voice* SdlMixerBackend::Find(int voice) {
    if (voice < 0 || voice >= static_cast<int>(voices_.size()) || !voices_[voice].open)
        return nullptr;
    return &voices_[voice];
}

const SdlMixerBackend::Voice* SdlMixerBackend::Find(int voice) const {
    return const_cast<SdlMixerBackend*>(this)->Find(voice);
}

void SdlMixerBackend::StartChannel(int voice, bool loop) {
    Voice& v = voices_[voice];
    // Cleared first, so each early return below leaves the voice to its clock.
    v.sounding = false;
    if (!mixer_ || !v.chunk || voice >= allocated_) return;
    // Zero clears a timed stop that SetLoop may have left on this channel.
    Mix_ExpireChannel(voice, 0);
    // A loop count of -1 repeats until halted; 0 plays the chunk once.
    if (Mix_PlayChannel(voice, v.chunk, loop ? -1 : 0) < 0) {
        Log::Warning(std::string("audio: cannot play on the sound device: ") + Mix_GetError());
        return;
    }
    v.sounding = true;
    v.channelLoops = loop;
}

void SdlMixerBackend::StartMusic(int voice, bool loop) {
    Voice& v = voices_[voice];
    v.sounding = false;
    if (!mixer_ || !musicClip_ || musicClipLife_.expired()) return;
    if (!music_) {
        const std::string& bytes = musicClip_->Encoded();
        // SDL reads these bytes in place without copying them, so the clip has to outlive music_.
        // The 1 passed to the loader hands it the reader to free.
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        music_ = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
        if (!music_) {
            Log::Warning("audio: cannot stream \"" + musicClip_->Name() + "\": " + Mix_GetError());
            return;
        }
    }
    if (Mix_PlayMusic(music_, loop ? -1 : 0) < 0) {
        Log::Warning(std::string("audio: cannot play music on the sound device: ") +
                     Mix_GetError());
        return;
    }
    musicVoice_ = voice;
    v.sounding = true;
    v.channelLoops = loop;
}

// Frees the stream and forgets its clip and holder. Only sounding is cleared on the holder, not
// active, so a voice that loses the stream to a newer one runs on silently by its clock.
void SdlMixerBackend::ReleaseMusic() {
    if (music_) {
        Mix_HaltMusic();
        Mix_FreeMusic(music_);
        music_ = nullptr;
    }
    if (musicVoice_ >= 0 && musicVoice_ < static_cast<int>(voices_.size()))
        voices_[musicVoice_].sounding = false;
    musicVoice_ = -1;
    musicClip_ = nullptr;
    musicClipLife_.reset();
}

void SdlMixerBackend::Play(int voice, const AudioClip& clip, float gain, bool loop,
                           uint64_t frame) {
    Voice* v = Find(voice);
    if (!v) return;
    if (musicVoice_ == voice) ReleaseMusic();
    // ReleaseMusic has already cleared sounding for the stream's holder, so this halts a channel
    // only when an effect was playing on it.
    if (v->sounding) Mix_HaltChannel(voice);
    v->sounding = false;
    v->streamed = clip.Streamed();
    v->chunk = v->streamed ? nullptr : ChunkFor(clip);
    // Started whether or not there is a chunk or a device, so a clip that cannot sound still takes
    // its true length.
    v->clock.Start(clip.Duration(), loop, frame);
    v->active = true;
    v->paused = false;
    if (v->streamed) {
        if (!mixer_) return;
        ReleaseMusic();  // one stream at a time: the newest takes it
        musicClip_ = &clip;
        musicClipLife_ = clip.LifeToken().Watch();
        // Set before the stream starts, so its first samples already have the right gain.
        Mix_VolumeMusic(MixerVolume(gain));
        StartMusic(voice, loop);
        return;
    }
    if (mixer_) Mix_Volume(voice, MixerVolume(gain));
    StartChannel(voice, loop);
}

void SdlMixerBackend::Stop(int voice) {
    Voice* v = Find(voice);
    if (!v) return;
    if (musicVoice_ == voice)
        ReleaseMusic();
    else if (v->sounding)
        Mix_HaltChannel(voice);
    v->sounding = false;
    v->active = false;
    v->paused = false;
    v->clock.Stop();
}

void SdlMixerBackend::Pause(int voice) {
    Voice* v = Find(voice);
    // Pausing twice or pausing a stopped voice changes nothing. Channel and clock are held
    // together here and released together in Resume, which keeps them in step.
    if (!v || !v->active || v->paused) return;
    if (musicVoice_ == voice)
        Mix_PauseMusic();
    else if (v->sounding)
        Mix_Pause(voice);
    v->paused = true;
    v->clock.Pause();
}

void SdlMixerBackend::Resume(int voice) {
    Voice* v = Find(voice);
    if (!v || !v->active || !v->paused) return;
    if (musicVoice_ == voice)
        Mix_ResumeMusic();
    else if (v->sounding)
        Mix_Resume(voice);
    v->paused = false;
    v->clock.Resume();
}

void SdlMixerBackend::SetGain(int voice, float gain) {
    const Voice* v = Find(voice);
    if (!v || !mixer_) return;
    // A streamed voice without the stream has nothing to set, since its own channel is never used
    // for streams.
    if (musicVoice_ == voice)
        Mix_VolumeMusic(MixerVolume(gain));
    else if (!v->streamed)
        Mix_Volume(voice, MixerVolume(gain));
}

void SdlMixerBackend::SetLoop(int voice, bool loop, uint64_t frame) {
    Voice* v = Find(voice);
    if (!v) return;
    // The clock is told even when nothing sounds, because a silent voice ends or repeats by it
    // alone.
    v->clock.SetLoop(loop);
    if (!v->active || !v->sounding) return;
    if (musicVoice_ == voice) {
        // The stream's loop count is fixed when it starts: a pass that should end is halted by
        // Advance when the clock ends, a pass that should loop restarts looped when it ends.
        if (loop && !v->channelLoops && v->clock.StartedIn(frame)) StartMusic(voice, true);
        return;
    }
    // The mixer fixes a channel's loop count when it starts, so changes are worked around.
    if (loop && !v->channelLoops) {
        // Started this very frame: restarting looped is inaudible. Otherwise Advance restarts
        // the channel when its pass ends.
        if (v->clock.StartedIn(frame)) StartChannel(voice, true);
    } else if (loop && v->channelLoops) {
        Mix_ExpireChannel(voice, 0);  // cancels a stop asked for by turning looping off
    } else if (!loop && v->channelLoops) {
        // The channel itself goes on looping and gets a timed stop at the end of the current pass.
        // channelLoops stays true, so turning looping on again only has to cancel that stop.
        double left =
            v->clock.Playing() || v->clock.Paused() ? v->clock.Duration() - v->clock.Time() : 0;
        // At 0.5 s into a 2 s clip, 1.5 s are left and the stop comes after 1500 ms. The minimum
        // is 1 because 0 would cancel the stop instead of setting it.
        Mix_ExpireChannel(voice, std::max(1, static_cast<int>(std::lround(left * 1000))));
    }
}

// Moves each active, unpaused voice on by dt and then settles it in one of three ways: by its
// clock if silent, by the music stream if it holds that, or by its mixer channel.
void SdlMixerBackend::Advance(double dt, uint64_t frame) {
    for (size_t i = 0; i < voices_.size(); ++i) {
        Voice& v = voices_[i];
        if (!v.open || !v.active || v.paused) continue;
        v.clock.Advance(dt, frame);
        if (!v.sounding) {
            v.active = v.clock.Playing();
            continue;
        }
        if (musicVoice_ == static_cast<int>(i)) {
            if (musicClipLife_.expired() || (!v.clock.Playing() && !v.clock.Loop())) {
                // The clip went, or a pass that no longer loops came to its end.
                ReleaseMusic();
                // If the clip was freed in the middle of a pass, the voice stays active and
                // finishes silently by its clock.
                v.active = v.clock.Playing();
                if (!v.active) v.clock.Stop();
                continue;
            }
            if (Mix_PlayingMusic()) continue;
            // The stream ran out while looping is wanted, as when it began as a single pass. Clock
            // and stream restart together so that Time() matches what is heard.
            if (v.clock.Loop()) {
                v.clock.Start(v.clock.Duration(), true, frame);
                StartMusic(static_cast<int>(i), true);
                if (v.sounding) continue;
            }
            ReleaseMusic();
            v.active = false;
            v.clock.Stop();
            continue;
        }
        // For a sounding effect the channel decides the end, not the clock, so the last buffer is
        // heard out.
        if (Mix_Playing(static_cast<int>(i))) continue;
        if (v.clock.Loop() && v.chunk) {
            // Looping was turned on during a one-shot pass: carry on looped from the start.
            v.clock.Start(v.clock.Duration(), true, frame);
            StartChannel(static_cast<int>(i), true);
            if (v.sounding) continue;
        }
        v.sounding = false;
        v.active = false;
        v.clock.Stop();
    }
    // Comes after the loop, so a freed clip's chunk can go in the same frame its last voice ends.
    SweepChunks();
}

bool SdlMixerBackend::IsPlaying(int voice) const {
    const Voice* v = Find(voice);
    if (!v || !v->active || v->paused) return false;
    // The stream's holder is checked first, because its own channel is idle and would report that
    // nothing plays.
    if (v->sounding && musicVoice_ == voice) return Mix_PlayingMusic() != 0;
    if (v->sounding) return Mix_Playing(voice) != 0;
    return v->clock.Playing();
}

bool SdlMixerBackend::IsPaused(int voice) const {
    const Voice* v = Find(voice);
    return v && v->active && v->paused;
}

double SdlMixerBackend::Time(int voice) const {
    const Voice* v = Find(voice);
    if (!v || !v->active) return 0;
    // The device may lag the clock by a buffer; until the channel ends the clip is at its end.
    if (v->clock.GetState() == VoiceClock::State::Stopped) return v->clock.Duration();
    return v->clock.Time();
}

// --- chunks -----------------------------------------------------------------------------------

Mix_Chunk* SdlMixerBackend::ChunkFor(const AudioClip& clip) {
    if (!mixer_ || clip.Samples().empty()) return nullptr;
    if (auto it = chunks_.find(&clip); it != chunks_.end()) {
        if (!it->second.clipLife.expired()) return it->second.chunk;
        // A freed clip's address was reused by a new one.
        ReleaseChunk(it->second.chunk);
        chunks_.erase(it);
    }
    SDL_AudioCVT cvt;
    // Clips hold one of two layouts, so whatever is not 8-bit unsigned is 16-bit little-endian.
    SDL_AudioFormat source = clip.BitsPerSample() == 8 ? AUDIO_U8 : AUDIO_S16LSB;
    int needed =
        SDL_BuildAudioCVT(&cvt, source, static_cast<Uint8>(clip.Channels()), clip.SampleRate(),
                          deviceFormat_, static_cast<Uint8>(deviceChannels_), deviceRate_);
    if (needed < 0) {
        Log::Warning("audio: cannot convert \"" + clip.Name() +
                     "\" for the sound device: " + SDL_GetError());
        return nullptr;
    }
    size_t length = clip.Samples().size();
    // SDL converts in place, so the buffer needs room for the largest intermediate size: 16-bit
    // mono at 22050 Hz grows about fourfold on the way to 16-bit stereo at 44100 Hz. SDL_malloc is
    // used because Mix_FreeChunk later gives the memory back to SDL.
    auto* buffer = static_cast<Uint8*>(SDL_malloc(length * std::max(1, cvt.len_mult)));
    if (!buffer) return nullptr;
    std::memcpy(buffer, clip.Samples().data(), length);
    // Zero means the samples already match the device and the plain copy is used; a positive
    // result asks for conversion.
    if (needed > 0) {
        cvt.buf = buffer;
        cvt.len = static_cast<int>(length);
        if (SDL_ConvertAudio(&cvt) < 0) {
            Log::Warning("audio: cannot convert \"" + clip.Name() +
                         "\" for the sound device: " + SDL_GetError());
            SDL_free(buffer);
            return nullptr;
        }
        // If shrinking fails, the larger buffer is still valid and is kept. The minimum of one
        // byte avoids a reallocation to size zero.
        length = static_cast<size_t>(cvt.len_cvt);
        // The conversion needed room for its widest step; keep only what the samples use.
        if (auto* fitted = static_cast<Uint8*>(SDL_realloc(buffer, std::max<size_t>(1, length))))
            buffer = fitted;
    }
    // Wraps the buffer without copying it, so on failure the buffer is still ours to free.
    Mix_Chunk* chunk = Mix_QuickLoad_RAW(buffer, static_cast<Uint32>(length));
    if (!chunk) {
        SDL_free(buffer);
        return nullptr;
    }
    chunk->allocated = 1;  // the chunk owns the converted samples; Mix_FreeChunk frees both
    chunks_[&clip] = {clip.LifeToken().Watch(), chunk};
    clip.ReleaseSamples();  // the chunk is the one copy played from now on
    return chunk;
}

// Sums the converted sizes, which can differ from the clips' own, and includes chunks of freed
// clips not yet swept.
size_t SdlMixerBackend::ChunkBytes() const {
    size_t bytes = 0;
    for (const auto& [clip, cached] : chunks_) bytes += cached.chunk->alen;
    return bytes;
}

// Detaches every voice, closed ones included, before freeing, so none keeps a pointer to the dead
// chunk. Voices still active run on by their clocks. The caller removes the entry from chunks_.
void SdlMixerBackend::ReleaseChunk(Mix_Chunk* chunk) {
    for (size_t i = 0; i < voices_.size(); ++i) {
        Voice& v = voices_[i];
        if (v.chunk != chunk) continue;
        if (v.sounding) Mix_HaltChannel(static_cast<int>(i));
        v.chunk = nullptr;
        v.sounding = false;
    }
    Mix_FreeChunk(chunk);
}

void SdlMixerBackend::SweepChunks() {
    // Chunks of freed clips go once no voice sounds them any more.
    for (auto it = chunks_.begin(); it != chunks_.end();) {
        // A chunk has its own samples and can sound on after its clip is freed. A paused voice is
        // still active and keeps it; a looping one does so until stopped.
        bool inUse = false;
        if (it->second.clipLife.expired())
            for (auto& v : voices_) inUse |= v.open && v.active && v.chunk == it->second.chunk;
        if (!it->second.clipLife.expired() || inUse) {
            ++it;
            continue;
        }
        ReleaseChunk(it->second.chunk);
        it = chunks_.erase(it);
    }
}

}  // namespace eng
