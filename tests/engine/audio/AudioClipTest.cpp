/*
 * Checks how audio clips are built from WAV bytes, raw PCM and Ogg Vorbis bytes, and how they load
 * through the asset store. WAV inputs are generated from a layout, then cut or given odd fields to
 * provoke each error, while the Ogg cases edit the bytes of one fixture at offsets found by
 * walking its pages. WAV and PCM clips hold decoded samples; Ogg clips keep just the encoded bytes
 * and are marked as streamed. Rejected input must give a null clip and a message that names the
 * file or clip. The store tests write their files into a temporary folder and register the audio
 * types before loading.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Register.h"
#include "engine/audio/TestWav.h"
#include "engine/data/AssetStore.h"
#include "engine/data/TypeRegistry.h"

namespace {

namespace fs = std::filesystem;
using namespace eng;
using eng::audio_test::MakeWav;
using eng::audio_test::WavLayout;

static_assert(IsAsset<AudioClip>::value, "scene data must be able to name clips");

// A layout to generate and the length it must give, which is frames divided by sample rate
// whatever the number of channels.
struct GoodCase {
    const char* what;
    WavLayout layout;
    double duration;
};

class AudioClipGood : public ::testing::TestWithParam<GoodCase> {};

TEST_P(AudioClipGood, ReadsFormatSamplesAndDuration) {
    const GoodCase& c = GetParam();
    std::string error;
    auto clip = AudioClip::FromWav(MakeWav(c.layout), "audio/good.wav", error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->Name(), "audio/good.wav");
    EXPECT_EQ(clip->Channels(), c.layout.channels);
    EXPECT_EQ(clip->SampleRate(), c.layout.sampleRate);
    EXPECT_EQ(clip->BitsPerSample(), c.layout.bits);
    EXPECT_EQ(clip->Frames(), c.layout.frames);
    EXPECT_DOUBLE_EQ(clip->Duration(), c.duration);
    // The generator's own samples are the reference, so a reader that starts at the wrong offset
    // or takes in bytes of another chunk fails here.
    EXPECT_EQ(clip->Samples(), eng::audio_test::RampSamples(c.layout));
}

// A frame holds one sample for each channel, so 44100 stereo frames at 22050 Hz last 2.0 s, not
// 1.0. The "abc" chunk has an odd length: RIFF pads chunks to even sizes, and a reader that
// forgets the pad byte misses the data chunk after it. A file with no frames is valid and has
// duration 0.
INSTANTIATE_TEST_SUITE_P(
    Formats, AudioClipGood,
    ::testing::Values(GoodCase{"mono8", {1, 8000, 8, 800}, 0.1},
                      GoodCase{"stereo16", {2, 22050, 16, 44100}, 2.0},
                      GoodCase{"mono16_48k", {1, 48000, 16, 12000}, 0.25},
                      GoodCase{"extensible", {2, 44100, 16, 441, 1, true}, 0.01},
                      GoodCase{"odd_chunk_before_data", {1, 11025, 8, 11025, 1, false, "abc"}, 1.0},
                      GoodCase{"empty", {1, 8000, 16, 0}, 0.0}),
    [](const auto& info) { return std::string(info.param.what); });

// Bytes that must be refused, with the part of the message that shows they were refused for the
// right reason.
struct BadCase {
    const char* what;
    std::string bytes;
    const char* reason;  // part of the message
};

// Drops the last bytes of a string; drop must not exceed the length, as the subtraction is
// unsigned.
std::string Cut(std::string s, size_t drop) {
    return s.substr(0, s.size() - drop);
}

class AudioClipBad : public ::testing::TestWithParam<BadCase> {};

TEST_P(AudioClipBad, RejectsWithMessageNamingTheFile) {
    const BadCase& c = GetParam();
    std::string error;
    auto clip = AudioClip::FromWav(c.bytes, "audio/bad.wav", error);
    EXPECT_FALSE(clip);
    EXPECT_NE(error.find("\"audio/bad.wav\""), std::string::npos) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
}

// The cuts follow the WAV layout: 12 bytes are the RIFF header alone, 30 end inside the format
// chunk and 36 end right after it. The "riff_not_wave" bytes need the explicit length 16 because
// they contain zeros, and the literal is split so that the A of AVI is not read as one more hex
// digit of the escape. For "extensible_float" the message must give the tag stored in the
// extension, 3, and not the one that marks the extended form.
INSTANTIATE_TEST_SUITE_P(
    Files, AudioClipBad,
    ::testing::Values(BadCase{"empty_file", "", "not a WAV file"},
                      BadCase{"text", "hello, this is no sound at all", "not a WAV file"},
                      BadCase{"riff_not_wave",
                              std::string("RIFF\x08\x00\x00\x00"
                                          "AVI LIST",
                                          16),
                              "not a WAV file"},
                      BadCase{"truncated_data", Cut(MakeWav({}), 10), "truncated"},
                      BadCase{"truncated_in_format", MakeWav({}).substr(0, 30), "truncated"},
                      BadCase{"header_only", MakeWav({}).substr(0, 12), "no format chunk"},
                      BadCase{"no_data", MakeWav({}).substr(0, 36), "no data chunk"},
                      BadCase{"float", MakeWav({1, 8000, 32, 10, 3}), "only uncompressed PCM"},
                      BadCase{"adpcm", MakeWav({1, 8000, 4, 10, 2}), "format tag 2"},
                      BadCase{"extensible_float", MakeWav({2, 8000, 32, 10, 3, true}),
                              "format tag 3"},
                      BadCase{"24bit", MakeWav({1, 8000, 24, 10}), "24 bits"},
                      BadCase{"six_channels", MakeWav({6, 8000, 16, 10}), "channel count 6"},
                      BadCase{"rate_zero", MakeWav({1, 0, 16, 10}), "sample rate 0"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(AudioClip, FromPcmDropsAPartialFrameAndChecksTheLayout) {
    std::string error;
    // Two channels of 16 bits make 4 bytes a frame, so 43 bytes give 10 whole frames and the last
    // 3 bytes are dropped. A depth of 12 bits is refused even with no data.
    auto clip = AudioClip::FromPcm("made", 2, 1000, 16, std::vector<uint8_t>(4 * 10 + 3), error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->Frames(), 10);
    EXPECT_EQ(clip->Samples().size(), 40u);
    EXPECT_FALSE(AudioClip::FromPcm("made", 2, 1000, 12, {}, error));
    EXPECT_NE(error.find("\"made\""), std::string::npos) << error;
}

// --- Ogg Vorbis --------------------------------------------------------------------------------

std::string ReadFixture(const char* name) {
    // A file that cannot be opened gives an empty string, not an error, so callers check the
    // result where it matters.
    std::ifstream in(std::string(RUNNER_FIXTURES) + "/audio/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

/// The fixture's pages as (offset, length), for cases that damage or drop one.
std::vector<std::pair<size_t, size_t>> Pages(const std::string& ogg) {
    std::vector<std::pair<size_t, size_t>> pages;
    // An Ogg page is a fixed 27 byte header, a table with one length byte per segment, and the
    // body. Byte 26 counts the segments and the table's sum is the body's size: one segment of 30
    // bytes makes a page of 27 + 1 + 30 = 58. The input must be a whole, undamaged file, as the
    // walk trusts these lengths.
    for (size_t at = 0; at + 27 <= ogg.size();) {
        // The casts matter where char is signed, since a length byte above 127 would otherwise
        // count as negative.
        size_t segments = static_cast<uint8_t>(ogg[at + 26]), body = 0;
        for (size_t i = 0; i < segments; ++i) body += static_cast<uint8_t>(ogg[at + 27 + i]);
        pages.emplace_back(at, 27 + segments + body);
        at += 27 + segments + body;
    }
    return pages;
}

TEST(AudioClipOgg, ReadsLayoutAndExactLengthAndKeepsOnlyTheEncodedBytes) {
    // tone.ogg: 11025 frames (0.5 s) of a 440 Hz tone, mono 22050 Hz, made with oggenc.
    std::string ogg = ReadFixture("tone.ogg");
    ASSERT_FALSE(ogg.empty());
    std::string error;
    auto clip = AudioClip::FromOgg(ogg, "audio/tone.ogg", error);
    ASSERT_TRUE(clip) << error;
    EXPECT_TRUE(clip->Streamed());
    EXPECT_EQ(clip->Channels(), 1);
    EXPECT_EQ(clip->SampleRate(), 22050);
    EXPECT_EQ(clip->Frames(), 11025);
    EXPECT_DOUBLE_EQ(clip->Duration(), 0.5);
    // A streamed clip offers no decoded samples; whoever plays it decodes the bytes in Encoded,
    // which must equal the file's exactly.
    EXPECT_TRUE(clip->Samples().empty());
    EXPECT_EQ(clip->Encoded(), ogg);
}

TEST(AudioClipOgg, RejectsDamagedOrForeignStreamsWithMessageNamingTheFile) {
    const std::string ogg = ReadFixture("tone.ogg");
    auto pages = Pages(ogg);
    // The cases edit the first page, the second and the last, so at least three are needed for
    // these to be different pages.
    ASSERT_GE(pages.size(), 3u);
    std::string opus = ogg;
    // The offset skips the 27 byte header, the one-entry segment table and the packet's type byte,
    // and lands on the six letters of "vorbis". The replacement has the same length, so every page
    // offset stays valid.
    opus.replace(pages[0].first + 27 + 1 + 1, 6, "OpusHe");  // the first packet's signature
    std::string stereoAndMore = ogg;
    // Within the packet the channel count is byte 11, after 1 byte of type, 6 of signature and 4
    // of version. These edits leave the page checksums as they were, so the expected messages need
    // the reader to report the content and not a checksum mismatch.
    stereoAndMore[pages[0].first + 27 + 1 + 11] = 3;  // channel count in the identification header
    std::string otherSerial = ogg;
    // The serial number takes up bytes 14 to 17 of a page header; changing one bit makes the
    // second page belong to another stream.
    otherSerial[pages[1].first + 14] ^= 1;
    // The copy has the same serial number, so what gives it away is that pages follow the one
    // marked as the end.
    std::string chained = ogg + ogg;
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"empty", "", "not an Ogg file"},
        {"text", "OggS but nothing after it", "not an Ogg file"},
        {"cut_mid_page", Cut(ogg, 10), "truncated Ogg page"},
        {"no_end_page", ogg.substr(0, pages.back().first), "no end page"},
        {"opus", opus, "only Vorbis"},
        {"three_channels", stereoAndMore, "channel count 3"},
        {"two_streams", otherSerial, "more than one logical stream"},
        {"chained", chained, "after the end of the stream"},
        {"garbage_between_pages", ogg.substr(0, pages[1].first) + "xx" + ogg.substr(pages[1].first),
         "damaged Ogg page"},
    };
    for (const Case& c : cases) {
        // A fresh string for each case, so a message left by an earlier one cannot satisfy the
        // checks.
        std::string error;
        EXPECT_FALSE(AudioClip::FromOgg(c.bytes, "audio/bad.ogg", error)) << c.what;
        EXPECT_NE(error.find("\"audio/bad.ogg\""), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
}

/// An assets folder of its own under the system's temporary directory.
class AudioClipAssets : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device seed;
        // The process id and a random number keep the folders of tests running at the same time
        // apart.
        root = fs::temp_directory_path() /
               ("eng_audio_test_" + std::to_string(::getpid()) + "_" + std::to_string(seed()));
        fs::create_directories(root / "audio");
        // The store must exist before RegisterAudio, which takes it by reference.
        assets = std::make_unique<AssetStore>(root.string());
        RegisterAudio(types, *assets);
    }
    void TearDown() override {
        // With an error code passed in, a failed cleanup does not throw and cannot fail the test.
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    // The path is relative to root, and its folder must exist; SetUp makes just "audio". The
    // stream is a temporary, closed at the end of the statement, so the file is complete before
    // the next line loads it.
    void Write(const std::string& path, const std::string& bytes) {
        std::ofstream(root / path, std::ios::binary) << bytes;
    }

    fs::path root;
    std::unique_ptr<AssetStore> assets;
    // A registry of its own, not the shared one from TypeRegistry::Get, so what is registered here
    // does not reach other tests.
    TypeRegistry types;
};

TEST_F(AudioClipAssets, LoadsThroughTheStoreOnceAndReportsFailuresByPath) {
    Write("audio/jump.wav", MakeWav({1, 8000, 8, 4000}));
    Write("audio/broken.wav", Cut(MakeWav({}), 1));
    std::string error;
    const AudioClip* clip = assets->Load<AudioClip>("audio/jump.wav", error);
    ASSERT_TRUE(clip) << error;
    EXPECT_DOUBLE_EQ(clip->Duration(), 0.5);
    // The same pointer shows that the second request was answered from the store and not by
    // reading the file again.
    EXPECT_EQ(assets->Load<AudioClip>("audio/jump.wav", error), clip);

    EXPECT_FALSE(assets->Load<AudioClip>("audio/broken.wav", error));
    EXPECT_NE(error.find("\"audio/broken.wav\""), std::string::npos) << error;
    EXPECT_NE(error.find("truncated"), std::string::npos) << error;

    // The loader tells the formats apart by their first bytes, not by the name.
    Write("audio/theme.ogg", ReadFixture("tone.ogg"));
    Write("audio/theme_named_wrong.wav", ReadFixture("tone.ogg"));
    for (const char* path : {"audio/theme.ogg", "audio/theme_named_wrong.wav"}) {
        const AudioClip* music = assets->Load<AudioClip>(path, error);
        ASSERT_TRUE(music) << path << ": " << error;
        EXPECT_TRUE(music->Streamed()) << path;
        EXPECT_EQ(music->Frames(), 11025) << path;
    }

    // Cleared so that the path found below must come from this failed load.
    error.clear();
    EXPECT_FALSE(assets->Load<AudioClip>("audio/missing.wav", error));
    EXPECT_NE(error.find("\"audio/missing.wav\""), std::string::npos) << error;
}

TEST_F(AudioClipAssets, RegistersTheSourceWithItsFieldsAndOperations) {
    const TypeInfo* info = types.Find("AudioSource");
    ASSERT_TRUE(info);
    for (const char* field : {"clip", "volume", "loop", "playOnAwake", "mute"})
        EXPECT_TRUE(info->FindField(field)) << field;
    for (const char* op : {"Play", "Stop", "Pause", "UnPause", "SetVolume", "SetLoop", "SetMute"})
        EXPECT_TRUE(info->FindOperation(op)) << op;
    // Stops the test if there is no factory, because the next line calls it.
    ASSERT_TRUE(info->create);
    EXPECT_TRUE(dynamic_cast<AudioSource*>(info->create().get()));
}

}  // namespace
