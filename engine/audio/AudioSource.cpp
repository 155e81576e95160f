/*
 * Turns an object's clip, volume, loop and mute settings into calls on one voice of the audio
 * backend. Enabling a source joins it to the current AudioSystem, which hands back the voice
 * number; disabling or destroying it gives the voice up. Calls reach the backend only while the
 * source is joined; setters still store their field, and the next Play passes it on. Play itself
 * joins a source that has no voice yet.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/base/Log.h"
#include "engine/base/Object.h"
#include "engine/base/Time.h"
#include "engine/data/Fields.h"

namespace eng {
namespace {
float ClampVolume(float v) {
    return v > 0 ? (v < 1 ? v : 1) : 0;
}  // NaN reads as 0

std::string Where(const AudioSource& s) {
    return s.GetObject() ? "\"" + s.GetObject()->Path() + "\"" : "an unattached source";
}
}  // namespace

void AudioSource::Describe(TypeTable<AudioSource>& t) {
    t.Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("mute", &AudioSource::mute)
        .Op("Play", &AudioSource::Play)
        .Op("Stop", &AudioSource::Stop)
        .Op("Pause", &AudioSource::Pause)
        .Op("UnPause", &AudioSource::UnPause)
        .Op("SetVolume", &AudioSource::SetVolume)
        .Op("SetLoop", &AudioSource::SetLoop)
        .Op("SetMute", &AudioSource::SetMute);
}

AudioSource::~AudioSource() {
    Leave();
}

void AudioSource::OnEnable() {
    // Must be set before Join, which asks this source for its Gain() and would get 0 without a
    // system.
    if (!system_) system_ = AudioSystem::Current();
    if (system_ && voice_ < 0) voice_ = system_->Join(this);
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Leave();
}

void AudioSource::Leave() {
    // The system reads voice_ to close it, so both fields are cleared only afterwards. A second
    // call finds no system and does nothing.
    if (system_) system_->Leave(this);
    system_ = nullptr;
    voice_ = -1;
}

float AudioSource::Gain() const {
    if (mute || !system_) return 0;
    // A volume of 0.5 under a master volume of 0.5 gives 0.25.
    return Volume() * system_->MasterGain();
}

void AudioSource::SetClip(const AudioClip* newClip) {
    if (newClip == clip) return;
    // Stopped first, so the voice does not go on playing a clip that Clip() no longer reports.
    Stop();
    clip = newClip;
}

float AudioSource::Volume() const {
    // Describe exposes the raw field, so a value that bypassed SetVolume is limited here: 1.7
    // reads as 1, -0.5 as 0.
    return ClampVolume(volume);
}

void AudioSource::SetVolume(float v) {
    volume = ClampVolume(v);
    if (Joined()) system_->Backend().SetGain(voice_, Gain());
}

void AudioSource::SetLoop(bool on) {
    loop = on;
    // Before :: the compiler ignores functions, so Time here is the engine's class and not this
    // source's Time().
    if (Joined()) system_->Backend().SetLoop(voice_, loop, Time::frameCount);
}

void AudioSource::SetMute(bool on) {
    mute = on;
    if (Joined()) system_->Backend().SetGain(voice_, Gain());
}

void AudioSource::Play() {
    if (!clip) return;
    if (!ActiveAndEnabled()) {
        Log::Warning("AudioSource on " + Where(*this) + " cannot play while disabled or inactive");
        return;
    }
    if (!Joined()) {
        // The audio system may have been installed after this source was enabled.
        system_ = AudioSystem::Current();
        if (!system_) {
            Log::Warning("AudioSource on " + Where(*this) + " cannot play: no AudioSystem");
            return;
        }
        voice_ = system_->Join(this);
    }
    system_->Backend().Play(voice_, *clip, Gain(), loop, Time::frameCount);
}

void AudioSource::Stop() {
    if (Joined()) system_->Backend().Stop(voice_);
}

void AudioSource::Pause() {
    if (Joined()) system_->Backend().Pause(voice_);
}

void AudioSource::UnPause() {
    if (Joined()) system_->Backend().Resume(voice_);
}

bool AudioSource::IsPlaying() const {
    return Joined() && system_->Backend().IsPlaying(voice_);
}

bool AudioSource::IsPaused() const {
    return Joined() && system_->Backend().IsPaused(voice_);
}

float AudioSource::Time() const {
    return Joined() ? static_cast<float>(system_->Backend().Time(voice_)) : 0.0f;
}

}  // namespace eng
