/*
 * Builds the files and the event recorder that animation tests work with. PngHeader assembles an
 * image byte by byte with PutU32 and Crc32, and the AnimAssets constructor writes several of them
 * next to the copied fixtures, in a folder that the destructor deletes. AnimProbe's operations,
 * bound to names in Describe, all end in Record, which fills the list that Ops and Count read.
 */
#include "engine/anim/AnimTestSupport.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "engine/base/Time.h"
#include "engine/data/Fields.h"
#include "engine/data/TypeRegistry.h"

namespace eng::test {

namespace fs = std::filesystem;

namespace {
// Highest byte first, as PNG wants: 0x01020304 is appended as 01 02 03 04.
void PutU32(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>(v >> shift));
}
uint32_t Crc32(const std::string& bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char b : bytes) {
        crc ^= b;
        // The subtraction gives all ones when the low bit is set and zero otherwise, so the
        // polynomial is applied without a branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}
}  // namespace

std::string PngHeader(int width, int height) {
    std::string out("\x89PNG\r\n\x1a\n", 8);
    auto chunk = [&out](const std::string& tagged) {
        // The length counts the data without the four-letter type, while the checksum covers both:
        // IHDR has 17 bytes here and a length of 13.
        PutU32(out, static_cast<uint32_t>(tagged.size() - 4));
        out += tagged;
        PutU32(out, Crc32(tagged));
    };
    std::string header = "IHDR";
    PutU32(header, static_cast<uint32_t>(width));
    PutU32(header, static_cast<uint32_t>(height));
    header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, no interlace
    chunk(header);
    // Rows of zeros (filter byte, then RGBA 0), as zlib data of stored deflate blocks.
    const std::string raw(static_cast<size_t>(std::max(height, 0)) * (1 + 4 * std::max(width, 0)),
                          '\0');
    std::string data = "IDAT";
    data += std::string("\x78\x01", 2);
    size_t at = 0;
    // Runs at least once, so an image with no rows still gets its final block.
    do {
        // A stored block has a 16-bit length, written low byte first and then inverted. For 32 x
        // 16, n = 16 * 129 = 2064 = 0x0810, giving 10 08 ef f7.
        const size_t n = std::min<size_t>(raw.size() - at, 65535);
        data.push_back(at + n == raw.size() ? '\x01' : '\x00');
        data.push_back(static_cast<char>(n & 0xff));
        data.push_back(static_cast<char>(n >> 8));
        data.push_back(static_cast<char>(~n & 0xff));
        data.push_back(static_cast<char>((~n >> 8) & 0xff));
        data.append(raw, at, n);
        at += n;
    } while (at < raw.size());
    uint32_t a = 1, b = 0;  // Adler-32 of the raw rows
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    PutU32(data, b << 16 | a);
    chunk(data);
    chunk("IEND");
    return out;
}

AnimAssets::AnimAssets() {
    static std::atomic<int> counter{0};
    fs::path dir = fs::temp_directory_path() /
                   ("anim-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(dir);
    fs::create_directories(dir / "sprites");
    fs::copy(fs::path(RUNNER_FIXTURES) / "anim", dir / "anim", fs::copy_options::recursive);
    // Must be set before the calls of Write, which put their paths under it.
    root_ = dir.string();
    Write("sprites/f0.png", PngHeader(64, 64));
    Write("sprites/f1.png", PngHeader(32, 16));
    Write("sprites/f2.png", PngHeader(128, 64));
    Write("sprites/f3.png", PngHeader(10, 20));
    Write("sprites/broken.png", "this is not an image");
}

AnimAssets::~AnimAssets() {
    // With an error code remove_all reports failure without throwing, which a destructor must not
    // do.
    std::error_code ec;
    fs::remove_all(root_, ec);
}

void AnimAssets::Write(const std::string& path, const std::string& bytes) const {
    fs::path p = fs::path(root_) / path;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

void AnimProbe::Describe(TypeTable<AnimProbe>& t) {
    t.Op("Begin", &AnimProbe::Begin)
        .Op("Shot", &AnimProbe::Shot)
        .Op("End", &AnimProbe::End)
        .Op("Tick", &AnimProbe::Tick)
        .Op("JumpEnd", &AnimProbe::JumpEnd)
        .Op("TakeInt", &AnimProbe::TakeInt)
        .Op("TakeFloat", &AnimProbe::TakeFloat)
        .Op("TakeString", &AnimProbe::TakeString);
}

void AnimProbe::Register() {
    TypeRegistry::Get().Register<AnimProbe>("AnimProbe");
}

void AnimProbe::Record(const std::string& op, const std::string& arg) {
    // Stored before onCall runs, so the callback already finds this call in the list.
    calls.push_back({op, Time::frameCount, arg});
    if (onCall) onCall(op);
}

std::vector<std::string> AnimProbe::Ops() const {
    std::vector<std::string> out;
    for (auto& c : calls) out.push_back(c.op);
    return out;
}

int AnimProbe::Count(const std::string& op) const {
    int n = 0;
    for (auto& c : calls) n += c.op == op;
    return n;
}

}  // namespace eng::test
