/*
 * Builds clips from raw PCM, WAV files or Ogg Vorbis files, checking the layout before a clip
 * exists. WAV input is unpacked and passes through FromPcm, so both end up as whole frames in
 * memory; Ogg input is only measured and kept encoded. LoadAudioClip picks the parser by the
 * file's first bytes. A WAV clip loaded that way remembers its store, which lets ReleaseSamples
 * free the memory and Samples read the file again on demand.
 */
#include "engine/audio/AudioClip.h"

#include <cstring>
#include <optional>

namespace eng {
namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;

// Little-endian: bytes 0x44 0xAC give 0xAC44, or 44100. The uint8_t casts matter because a signed
// char of 0x80 or more would spread its sign over the result. Callers make sure that both bytes
// exist.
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
    // Passing these checks means a frame is 1 to 4 bytes long, so FromPcm never divides by zero.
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
    if (streamed_) return streamedFrames_;
    return frames_;
}

const std::vector<uint8_t>& AudioClip::Samples() const {
    // The flag drops before the file is read, so each release leads to one attempt. If the file is
    // gone or its layout or length differs, samples_ stays empty and later calls return it that
    // way.
    if (released_ && store_) {
        released_ = false;
        std::string error;
        std::optional<std::string> bytes = store_->ReadFile(name_, error);
        std::unique_ptr<AudioClip> again = bytes ? FromWav(*bytes, name_, error) : nullptr;
        // Only the same samples stand in for the ones let go.
        if (again && again->channels_ == channels_ && again->sampleRate_ == sampleRate_ &&
            again->bitsPerSample_ == bitsPerSample_ && again->frames_ == frames_)
            samples_ = std::move(again->samples_);
    }
    return samples_;
}

void AudioClip::ReleaseSamples() const {
    // Without a store there is nothing to read the samples back from, so clips built directly from
    // memory keep theirs.
    if (!store_ || streamed_ || samples_.empty()) return;
    // Swapping with a temporary gives the memory back; clear() would keep the capacity. References
    // obtained from Samples() see an empty vector afterwards.
    std::vector<uint8_t>().swap(samples_);
    released_ = true;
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
    // For 16-bit stereo a frame is 4 bytes, so 10 bytes are cut to 8 and make 2 frames.
    samples.resize(samples.size() / frameBytes * frameBytes);
    clip->samples_ = std::move(samples);
    clip->frames_ = static_cast<int64_t>(clip->samples_.size()) / static_cast<int64_t>(frameBytes);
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
    // Stops as soon as both chunks are found, in either order, and ignores whatever follows. Other
    // chunks are skipped by their declared size; one that reaches past the end just ends the walk,
    // and the checks below report what is missing.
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
            // A rate too large for int turns negative here and is refused by CheckLayout as
            // invalid.
            Format f{U16(bytes, body), U16(bytes, body + 2), static_cast<int>(U32(bytes, body + 4)),
                     U16(bytes, body + 14)};
            // The extensible layout keeps the actual encoding at offset 24 of the chunk, so at
            // least 26 bytes are needed to read it.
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
    // An empty data chunk gives a clip of 0 frames; the test avoids passing memcpy the null
    // pointer an empty vector may return.
    if (data->second > 0) std::memcpy(samples.data(), bytes.data() + data->first, data->second);
    return FromPcm(name, format->channels, format->sampleRate, format->bits, std::move(samples),
                   error);
}

// Takes the bytes by value because the clip keeps them. No audio is decoded: only the page
// structure, the layout and the length are read.
std::unique_ptr<AudioClip> AudioClip::FromOgg(std::string bytes, const std::string& name,
                                              std::string& error) {
    auto fail = [&](const std::string& why) {
        error = Quoted(name) + why;
        return nullptr;
    };
    // Walk the pages: each is a 27-byte header, a segment table and the segments. The first
    // page holds the identification header; the last page's granule position is the length.
    constexpr size_t kHeader = 27;
    size_t at = 0;
    bool first = true;
    uint32_t serial = 0;
    int channels = 0;
    int sampleRate = 0;
    int64_t granule = -1;
    bool ended = false;
    while (at < bytes.size()) {
        if (ended) return fail("data after the end of the stream (chained streams are not read)");
        if (at + kHeader > bytes.size() || bytes.compare(at, 4, "OggS") != 0)
            return first ? fail("not an Ogg file (no OggS page)")
                         : fail("truncated or damaged Ogg page at byte " + std::to_string(at));
        uint8_t flags = static_cast<uint8_t>(bytes[at + 5]);
        uint64_t pageGranule = static_cast<uint64_t>(U32(bytes, at + 6)) |
                               static_cast<uint64_t>(U32(bytes, at + 10)) << 32;
        uint32_t pageSerial = U32(bytes, at + 14);
        size_t segments = static_cast<uint8_t>(bytes[at + 26]);
        if (at + kHeader + segments > bytes.size()) return fail("truncated Ogg page header");
        size_t body = 0;
        // Each table entry is one segment's length, so entries 255 and 45 mean a page body of 300
        // bytes.
        for (size_t i = 0; i < segments; ++i) body += static_cast<uint8_t>(bytes[at + kHeader + i]);
        size_t data = at + kHeader + segments;
        if (data + body > bytes.size()) return fail("truncated Ogg page");
        if (first) {
            // Identification header: type 1, "vorbis", version, channels, rate.
            if (body < 16 || bytes[data] != 1 || bytes.compare(data + 1, 6, "vorbis") != 0)
                return fail("not an Ogg Vorbis stream (only Vorbis is read)");
            // After the type byte, the 6 letters and a 4-byte version, channels are at offset 11
            // and the rate at 12 to 15, hence the minimum of 16 bytes above.
            channels = static_cast<uint8_t>(bytes[data + 11]);
            sampleRate = static_cast<int>(U32(bytes, data + 12));
            serial = pageSerial;
            first = false;
        } else if (pageSerial != serial) {
            return fail("more than one logical stream (multiplexed Ogg files are not read)");
        }
        // A granule of all ones marks a page on which no packet ends.
        if (pageGranule != ~uint64_t{0}) granule = static_cast<int64_t>(pageGranule);
        // This bit marks the stream's last page. Any byte after that page makes the next round
        // fail, and a file without such a page is refused after the loop.
        ended = (flags & 0x04) != 0;
        at = data + body;
    }
    if (first) return fail("not an Ogg file (empty)");
    if (!ended) return fail("truncated: the stream has no end page");
    if (channels != 1 && channels != 2)
        return fail("unsupported channel count " + std::to_string(channels) +
                    " (only mono or stereo is read)");
    if (sampleRate <= 0) return fail("invalid sample rate " + std::to_string(sampleRate));
    // Still -1 when no page carried a position, so the length is unknown.
    if (granule < 0) return fail("no length (no page ends a packet)");
    std::unique_ptr<AudioClip> clip(new AudioClip());
    clip->name_ = name;
    clip->channels_ = channels;
    clip->sampleRate_ = sampleRate;
    clip->streamed_ = true;
    // Vorbis counts granules in sample frames per channel: 88200 at a rate of 44100 is 2 seconds.
    clip->streamedFrames_ = granule;
    clip->encoded_ = std::move(bytes);
    return clip;
}

std::unique_ptr<AudioClip> LoadAudioClip(AssetStore& store, const std::string& path,
                                         std::string& error) {
    std::optional<std::string> bytes = store.ReadFile(path, error);
    if (!bytes) return nullptr;
    // compare looks at no more bytes than there are, so a file shorter than 4 bytes falls through
    // to FromWav and is refused there.
    if (bytes->compare(0, 4, "OggS") == 0)
        return AudioClip::FromOgg(std::move(*bytes), path, error);
    std::unique_ptr<AudioClip> clip = AudioClip::FromWav(*bytes, path, error);
    // Only this path makes samples releasable. It works because the clip's name is the path that
    // Samples() passes to ReadFile, and the store must outlive the clip.
    if (clip) clip->store_ = &store;
    return clip;
}

}  // namespace eng
