#pragma once
// The audio subsystem: owns the backend, gives every enabled AudioSource a voice and moves the
// voices on by the frame's real time (audio ignores the time scale). A master volume and a
// master mute apply over every source, for the game's sound switch.
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/base/Subsystem.h"

namespace eng {

class AudioSource;

class AudioSystem : public Subsystem {
public:
    /// When the sound device opens: at once, or at the start of the second frame, so that a
    /// window shows its first frame without waiting for the device (sounds started in the
    /// first frame keep their timing, silently).
    enum class DeviceOpen { Now, AfterFirstFrame };
    /// useDevice: play through the sound device, else silently with true timing. A device
    /// that cannot open is reported in one log line and the system plays silently instead.
    explicit AudioSystem(bool useDevice, DeviceOpen when = DeviceOpen::Now);
    /// A given backend; a backend that fails to open is replaced by the silent one likewise.
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    /// The current runtime's audio system, or nullptr when none is installed.
    static AudioSystem* Current();

    AudioBackend& Backend() { return *backend_; }
    const AudioBackend& Backend() const { return *backend_; }
    /// True when sound really goes to a device.
    bool UsesDevice() const;

    float MasterVolume() const { return masterVolume_; }
    /// 0 to 1, over every source's own volume.
    void SetMasterVolume(float volume);
    bool MasterMute() const { return masterMute_; }
    /// Silences everything while sources go on playing.
    void SetMasterMute(bool mute);
    /// What a source's volume is multiplied by.
    float MasterGain() const { return masterMute_ ? 0.0f : masterVolume_; }

    /// Advances the voices once per frame, at the Input phase, by Time::unscaledDeltaTime.
    void Run(Phase phase, float dt) override;
    /// In the background nothing plays: the voices playing then are held and go on when the
    /// app comes back.
    void OnApplicationPause(bool paused) override;

    /// Sources enabled now, in the order they joined.
    const std::vector<AudioSource*>& Sources() const { return sources_; }

private:
    friend class AudioSource;
    int Join(AudioSource* source);
    void Leave(AudioSource* source);
    void ApplyGains();
    void Install(std::unique_ptr<AudioBackend> backend);
    /// The deferred device's open; a failure leaves it playing silently by its clocks.
    void OpenDevice();

    std::unique_ptr<AudioBackend> backend_;
    std::vector<AudioSource*> sources_;
    std::vector<int> heldVoices_;  // paused by the app going to the background
    bool deviceOpen_ = false;
    bool devicePending_ = false;
    int inputRuns_ = 0;
    float masterVolume_ = 1;
    bool masterMute_ = false;
};

}  // namespace eng
