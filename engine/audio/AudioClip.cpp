#include "engine/audio/AudioClip.h"

#include <cstring>
#include <optional>

namespace eng {
namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;

uint16_t U16(const std::string& b, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1])
                                                                   << 8);
}
uint32_t U32(const std::string& b, size_t at) {
    return static_cast<uint32_t>(U16(b, at)) | static_cast<uint32_t>(U16(b, at + 2)) << 16;
}

std::string Quoted(const std::string& name) {
    return "audio clip \"" + name + "\": ";
}

/// Empty when the layout is one this runtime plays; otherwise why not.
std::string CheckLayout(int channels, int sampleRate, int bitsPerSample) {
    if (bitsPerSample != 8 && bitsPerSample != 16)
        return "unsupported sample size of " + std::to_string(bitsPerSample) +
               " bits (only 8- or 16-bit PCM is read)";
    if (channels != 1 && channels != 2)
        return "unsupported channel count " + std::to_string(channels) +
               " (only mono or stereo is read)";
    if (sampleRate <= 0) return "invalid sample rate " + std::to_string(sampleRate);
    return {};
}

}  // namespace

int64_t AudioClip::Frames() const {
    return static_cast<int64_t>(samples_.size()) / (channels_ * (bitsPerSample_ / 8));
}

std::unique_ptr<AudioClip> AudioClip::FromPcm(std::string name, int channels, int sampleRate,
                                              int bitsPerSample, std::vector<uint8_t> samples,
                                              std::string& error) {
    if (std::string why = CheckLayout(channels, sampleRate, bitsPerSample); !why.empty()) {
        error = Quoted(name) + why;
        return nullptr;
    }
    std::unique_ptr<AudioClip> clip(new AudioClip());
    clip->name_ = std::move(name);
    clip->channels_ = channels;
    clip->sampleRate_ = sampleRate;
    clip->bitsPerSample_ = bitsPerSample;
    // A partial frame at the end cannot be played; it is dropped.
    size_t frameBytes = static_cast<size_t>(channels * (bitsPerSample / 8));
    samples.resize(samples.size() / frameBytes * frameBytes);
    clip->samples_ = std::move(samples);
    return clip;
}

std::unique_ptr<AudioClip> AudioClip::FromWav(const std::string& bytes, const std::string& name,
                                              std::string& error) {
    auto fail = [&](const std::string& why) {
        error = Quoted(name) + why;
        return nullptr;
    };
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
        return fail("not a WAV file (no RIFF/WAVE header)");

    struct Format {
        uint16_t tag;
        int channels;
        int sampleRate;
        int bits;
    };
    std::optional<Format> format;
    std::optional<std::pair<size_t, size_t>> data;  // offset and length
    size_t at = 12;
    while (!(format && data)) {
        if (at + 8 > bytes.size()) break;
        std::string id = bytes.substr(at, 4);
        size_t size = U32(bytes, at + 4);
        size_t body = at + 8;
        size_t present = bytes.size() - body;
        if (id == "data") {
            if (size > present)
                return fail("truncated: the data chunk declares " + std::to_string(size) +
                            " bytes but only " + std::to_string(present) + " follow");
            data = {{body, size}};
        } else if (id == "fmt ") {
            if (size > present) return fail("truncated inside the format chunk");
            if (size < 16) return fail("format chunk too short");
            Format f{U16(bytes, body), U16(bytes, body + 2), static_cast<int>(U32(bytes, body + 4)),
                     U16(bytes, body + 14)};
            if (f.tag == kFormatExtensible && size >= 26) f.tag = U16(bytes, body + 24);
            format = f;
        }
        // Chunks are padded to an even length.
        at = body + size + (size & 1);
    }
    if (!format) return fail("no format chunk (truncated or not a WAV file)");
    if (format->tag != kFormatPcm)
        return fail("unsupported encoding (format tag " + std::to_string(format->tag) +
                    "); only uncompressed PCM is read");
    if (std::string why = CheckLayout(format->channels, format->sampleRate, format->bits);
        !why.empty())
        return fail(why);
    if (!data) return fail("no data chunk (truncated or not a WAV file)");

    std::vector<uint8_t> samples(data->second);
    if (data->second > 0) std::memcpy(samples.data(), bytes.data() + data->first, data->second);
    return FromPcm(name, format->channels, format->sampleRate, format->bits, std::move(samples),
                   error);
}

std::unique_ptr<AudioClip> LoadAudioClip(AssetStore& store, const std::string& path,
                                         std::string& error) {
    std::optional<std::string> bytes = store.ReadFile(path, error);
    if (!bytes) return nullptr;
    return AudioClip::FromWav(*bytes, path, error);
}

}  // namespace eng
