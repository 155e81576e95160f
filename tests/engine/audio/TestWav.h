/*
 * Writes a complete WAV file into a string, so that tests can make clips of any layout without
 * fixture files. WavLayout gives the header values, MakeWav lays out the chunks around the bytes
 * from RampSamples, and the two Put helpers append the numbers low byte first. A test can call
 * RampSamples with the same layout to get the bytes that the data chunk must hold.
 */
#pragma once
// Builds WAV files in memory for the audio tests.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace eng::audio_test {

struct WavLayout {
    WavLayout(int channels = 1, int sampleRate = 8000, int bits = 16, int frames = 800,
              uint16_t formatTag = 1, bool extensible = false, std::string extraChunk = {})
        : channels(channels),
          sampleRate(sampleRate),
          bits(bits),
          frames(frames),
          formatTag(formatTag),
          extensible(extensible),
          extraChunk(std::move(extraChunk)) {}
    int channels;
    int sampleRate;
    int bits;
    int frames;
    uint16_t formatTag;      // 1 PCM, 2 ADPCM, 3 IEEE float...
    bool extensible;         // WAVE_FORMAT_EXTENSIBLE header with formatTag as sub-format
    std::string extraChunk;  // body of a "LIST" chunk placed before the data, if not empty
};

// Keeps the low 16 bits and drops the rest, so 0x1234 becomes the bytes 34 12 on any host.
inline void PutU16(std::string& out, uint32_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}
inline void PutU32(std::string& out, uint32_t v) {
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}

/// The samples MakeWav writes: a ramp, so every byte position is told apart.
inline std::vector<uint8_t> RampSamples(const WavLayout& s) {
    // Whole bytes per sample are assumed: 2 channels, 16 bits and 6615 frames give 26460 bytes.
    size_t bytes = static_cast<size_t>(s.frames) * s.channels * (s.bits / 8);
    std::vector<uint8_t> out(bytes);
    // Gives 3, 10, 17 and so on; since 7 is odd, the values repeat only after 256 bytes.
    for (size_t i = 0; i < bytes; ++i) out[i] = static_cast<uint8_t>(i * 7 + 3);
    return out;
}

inline std::string MakeWav(const WavLayout& s) {
    std::string fmt;
    PutU16(fmt, s.extensible ? 0xFFFE : s.formatTag);
    PutU16(fmt, s.channels);
    PutU32(fmt, s.sampleRate);
    PutU32(fmt, s.sampleRate * s.channels * (s.bits / 8));
    PutU16(fmt, s.channels * (s.bits / 8));
    PutU16(fmt, s.bits);
    if (s.extensible) {
        // The size of what follows in the header: 2 + 4 + 2 + 14 bytes.
        PutU16(fmt, 22);
        PutU16(fmt, s.bits);
        // Speaker mask: front left and right for stereo, front centre for any other channel count.
        PutU32(fmt, s.channels == 2 ? 3 : 4);
        PutU16(fmt, s.formatTag);
        // The length is given because the bytes include zeros, which would end a plain C string.
        fmt += std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
    }
    std::vector<uint8_t> samples = RampSamples(s);
    std::string body = "WAVE";
    body += "fmt ";
    PutU32(body, static_cast<uint32_t>(fmt.size()));
    body += fmt;
    if (!s.extraChunk.empty()) {
        body += "LIST";
        PutU32(body, static_cast<uint32_t>(s.extraChunk.size()));
        body += s.extraChunk;
        // RIFF chunks start at even offsets; the pad byte is not counted in the chunk's size.
        if (s.extraChunk.size() % 2) body.push_back('\0');
    }
    body += "data";
    PutU32(body, static_cast<uint32_t>(samples.size()));
    body.append(samples.begin(), samples.end());
    std::string out = "RIFF";
    // Counts everything after this field, "WAVE" included.
    PutU32(out, static_cast<uint32_t>(body.size()));
    return out + body;
}

}  // namespace eng::audio_test
