#pragma once
// A sound asset. Effects are WAV files: their PCM samples are kept whole in memory so a device
// backend can build its own playable copy once; once it has, the clip may let its samples go
// (ReleaseSamples) and reads its file again should they be wanted again. Music is Ogg Vorbis: only
// the encoded bytes are kept (a tenth of the PCM's size) and a device backend decodes them as they
// play. Either way the clip knows its exact length, so a silent backend times it exactly.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/data/AssetStore.h"

namespace eng {

class AudioClip {
public:
    /// Parses a RIFF WAV file: PCM, 8-bit unsigned or 16-bit signed little-endian, one or two
    /// channels, any sample rate. name (the asset path) is used in error messages; nullptr
    /// and error set when the bytes are not such a file.
    static std::unique_ptr<AudioClip> FromWav(const std::string& bytes, const std::string& name,
                                              std::string& error);
    /// Reads an Ogg Vorbis stream's layout and exact length (the last page's granule position)
    /// and keeps the encoded bytes for streaming; nullptr and error set when the bytes are not
    /// a complete mono or stereo Ogg Vorbis stream.
    static std::unique_ptr<AudioClip> FromOgg(std::string bytes, const std::string& name,
                                              std::string& error);
    /// A clip from samples already in memory (frames interleaved, as in a WAV data chunk).
    /// nullptr and error set for a format FromWav would reject.
    static std::unique_ptr<AudioClip> FromPcm(std::string name, int channels, int sampleRate,
                                              int bitsPerSample, std::vector<uint8_t> samples,
                                              std::string& error);

    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    /// The asset path it was loaded from.
    const std::string& Name() const { return name_; }
    int Channels() const { return channels_; }
    int SampleRate() const { return sampleRate_; }
    int BitsPerSample() const { return bitsPerSample_; }
    /// Sample frames (one sample per channel each).
    int64_t Frames() const;
    /// Length in seconds.
    double Duration() const { return static_cast<double>(Frames()) / sampleRate_; }
    /// The interleaved samples: unsigned bytes for 8-bit, little-endian int16 for 16-bit. Empty
    /// for a streamed clip, or when let go and the file cannot be read again.
    const std::vector<uint8_t>& Samples() const;
    /// Frees the samples of a clip read from a file (a device has its own copy); Samples()
    /// reads them from the file again.
    void ReleaseSamples() const;
    /// Whether the samples are in memory now.
    bool SamplesHeld() const { return !samples_.empty(); }
    /// True for a clip read from Ogg Vorbis: it has Encoded() bytes and no Samples().
    bool Streamed() const { return streamed_; }
    /// The encoded file of a streamed clip (empty otherwise).
    const std::string& Encoded() const { return encoded_; }

    /// Ends when the clip is freed, so backends that cache device copies can tell.
    const Life& LifeToken() const { return life_; }

private:
    friend std::unique_ptr<AudioClip> LoadAudioClip(AssetStore& store, const std::string& path,
                                                    std::string& error);
    AudioClip() = default;

    std::string name_;
    int channels_ = 1;
    int sampleRate_ = 44100;
    int bitsPerSample_ = 16;
    mutable std::vector<uint8_t> samples_;
    int64_t frames_ = 0;                 // of samples_, kept when they are let go
    const AssetStore* store_ = nullptr;  // set for a WAV read from a file
    mutable bool released_ = false;
    bool streamed_ = false;
    std::string encoded_;
    int64_t streamedFrames_ = 0;
    Life life_;
};

template <>
struct IsAsset<AudioClip> : std::true_type {};

/// The AssetStore loader for clips: reads the file through the store and parses it as WAV or
/// Ogg Vorbis, whichever its first bytes say it is.
std::unique_ptr<AudioClip> LoadAudioClip(AssetStore& store, const std::string& path,
                                         std::string& error);

}  // namespace eng
