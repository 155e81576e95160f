/*
 * Keeps the joined sources and one backend, and carries gains, frame time and app pauses from the
 * first to the second. The backend opens in the constructor or, when deferred, on the second Input
 * run; if that fails, playback goes on silently with its timing kept. Sources join to get a voice
 * and leave to close it, and a change of master volume or mute sends every joined source's gain
 * again.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/audio/SdlMixerBackend.h"
#include "engine/audio/SilentBackend.h"
#include "engine/base/Log.h"
#include "engine/base/Runtime.h"
#include "engine/base/Time.h"

namespace eng {

AudioSystem::AudioSystem(bool useDevice, DeviceOpen when) {
    if (useDevice && when == DeviceOpen::AfterFirstFrame) {
        // Until it opens, the mixer's voices run by their clocks alone, as silent ones do.
        backend_ = std::make_unique<SdlMixerBackend>();
        devicePending_ = true;
    } else if (useDevice) {
        Install(std::make_unique<SdlMixerBackend>());
    } else {
        Install(std::make_unique<SilentBackend>());
    }
}

void AudioSystem::OpenDevice() {
    devicePending_ = false;
    std::string error;
    // The same backend stays even on failure, because sources already hold voice numbers in it and
    // its clocks need no device. On success the gains are sent again, as the mixer backend ignores
    // SetGain until it is open.
    deviceOpen_ = backend_->Open(error);
    if (!deviceOpen_)
        Log::Warning("audio: cannot open the sound device (" +
                     (error.empty() ? std::string("no reason given") : error) +
                     "); playing silently");
    else
        ApplyGains();
}

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend) {
    Install(backend ? std::move(backend) : std::make_unique<SilentBackend>());
}

void AudioSystem::Install(std::unique_ptr<AudioBackend> backend) {
    std::string error;
    if (backend->Open(error)) {
        // A SilentBackend can open successfully too, so its type decides whether sound reaches a
        // device.
        deviceOpen_ = dynamic_cast<SilentBackend*>(backend.get()) == nullptr;
        backend_ = std::move(backend);
        return;
    }
    Log::Warning("audio: cannot open the sound device (" +
                 (error.empty() ? std::string("no reason given") : error) + "); playing silently");
    backend.reset();  // release whatever it half opened before anything else tries
    backend_ = std::make_unique<SilentBackend>();
    backend_->Open(error);
}

AudioSystem::~AudioSystem() {
    // Normally every source has left already (objects go before subsystems); any left over
    // must not call back into a system that is gone.
    for (AudioSource* s : sources_) {
        s->system_ = nullptr;
        s->voice_ = -1;
    }
}

AudioSystem* AudioSystem::Current() {
    Runtime* rt = Runtime::Current();
    return rt ? rt->GetSystem<AudioSystem>() : nullptr;
}

bool AudioSystem::UsesDevice() const {
    return deviceOpen_;
}

void AudioSystem::SetMasterVolume(float volume) {
    // NaN fails the comparison and becomes 0.
    masterVolume_ = volume > 0 ? std::min(volume, 1.0f) : 0.0f;
    ApplyGains();
}

void AudioSystem::SetMasterMute(bool mute) {
    masterMute_ = mute;
    ApplyGains();
}

void AudioSystem::ApplyGains() {
    for (AudioSource* s : sources_) backend_->SetGain(s->voice_, s->Gain());
}

void AudioSystem::Run(Phase phase, float) {
    if (phase != Phase::Input) return;
    // The first Input run counts 1 and opens nothing; the second counts 2 and opens the device
    // before the voices advance.
    if (devicePending_ && ++inputRuns_ >= 2) OpenDevice();
    backend_->Advance(Time::unscaledDeltaTime, Time::frameCount);
}

int AudioSystem::Join(AudioSource* source) {
    sources_.push_back(source);
    int voice = backend_->OpenVoice();
    // A reused voice may still carry its last owner's gain.
    backend_->SetGain(voice, source->Gain());
    return voice;
}

void AudioSystem::Leave(AudioSource* source) {
    auto it = std::find(sources_.begin(), sources_.end(), source);
    if (it == sources_.end()) return;
    sources_.erase(it);
    // The backend may hand this number to another source, which a later return to the foreground
    // must not resume.
    std::erase(heldVoices_, source->voice_);
    backend_->CloseVoice(source->voice_);
}

void AudioSystem::OnApplicationPause(bool paused) {
    if (paused) {
        // Only voices playing now are noted, so a source the game paused itself stays paused on
        // return, and a repeated pause adds no voice twice.
        for (AudioSource* s : sources_)
            if (backend_->IsPlaying(s->voice_) && !backend_->IsPaused(s->voice_)) {
                backend_->Pause(s->voice_);
                heldVoices_.push_back(s->voice_);
            }
    } else {
        for (int voice : heldVoices_) backend_->Resume(voice);
        heldVoices_.clear();
    }
}

}  // namespace eng
