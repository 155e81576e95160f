/*
 * Turns a run's input into text and back, and ties that text to eng::Input. InputRecorder::Start
 * writes the head and installs a callback that adds a line for each feed under the current frame_;
 * Finish removes the callback and writes the frame count. FromText rebuilds the entries line by
 * line, and InputReplay::Feed plays them into Input through a cursor that only moves forward. Line
 * and ParseFeed are the two halves of the entry format and must change together, as must the head
 * in ToText and its reading in FromText.
 */
#include "InputRecording.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <utility>

namespace {

constexpr const char* kHeader = "runner input 1";

// Indexed by eng::Key, so the order must follow the enum; the assert below checks the count alone.
// The names go into the files, so after renaming one, recordings that use the former name can't be
// read.
const char* const kKeyNames[] = {"Space", "J",    "K",     "Num1", "Num2", "Num3", "Escape",
                                 "Enter", "Left", "Right", "Up",   "Down", "F11"};
static_assert(std::size(kKeyNames) == static_cast<size_t>(eng::Key::Count));

const char* PhaseName(eng::PointerPhase phase) {
    switch (phase) {
        case eng::PointerPhase::Down:
            return "down";
        case eng::PointerPhase::Move:
            return "move";
        case eng::PointerPhase::Up:
            return "up";
    }
    return "?";
}

std::string Line(const RecordedFeed& f) {
    char buffer[160];
    const eng::InputFeed& e = f.feed;
    if (e.kind == eng::InputFeed::Kind::Pointer) {
        // Nine significant digits bring a float back bit for bit.
        std::snprintf(buffer, sizeof buffer, "frame %lld pointer %s %.9g %.9g %d", f.frame,
                      PhaseName(e.phase), static_cast<double>(e.screen.x),
                      static_cast<double>(e.screen.y), e.id);
    } else {
        std::snprintf(buffer, sizeof buffer, "frame %lld key %s %s", f.frame,
                      e.kind == eng::InputFeed::Kind::KeyPress ? "press" : "release",
                      kKeyNames[static_cast<int>(e.key)]);
    }
    return buffer;
}

bool ToWhole(const std::string& s, long long& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtoll(s.c_str(), &end, 10);
    return errno == 0 && *end == '\0';
}

bool ToFloat(const std::string& s, float& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtof(s.c_str(), &end);
    return errno == 0 && *end == '\0';
}

/// One "frame ..." line into out; false when it is not one.
bool ParseFeed(const std::string& line, RecordedFeed& out) {
    // Numbers are read as words first, so that ToWhole and ToFloat can refuse "12x" as a whole;
    // reading straight into a number would stop after 12.
    std::istringstream in(line);
    std::string word, frame, kind, what;
    if (!(in >> word >> frame >> kind >> what) || word != "frame" || !ToWhole(frame, out.frame) ||
        out.frame < 0)
        return false;
    eng::InputFeed& e = out.feed;
    if (kind == "key") {
        std::string name, rest;
        if (!(in >> name) || (in >> rest)) return false;
        if (what != "press" && what != "release") return false;
        e.kind =
            what == "press" ? eng::InputFeed::Kind::KeyPress : eng::InputFeed::Kind::KeyRelease;
        for (size_t k = 0; k < std::size(kKeyNames); ++k)
            if (name == kKeyNames[k]) {
                e.key = static_cast<eng::Key>(k);
                return true;
            }
        return false;
    }
    if (kind != "pointer") return false;
    e.kind = eng::InputFeed::Kind::Pointer;
    if (what == "down")
        e.phase = eng::PointerPhase::Down;
    else if (what == "move")
        e.phase = eng::PointerPhase::Move;
    else if (what == "up")
        e.phase = eng::PointerPhase::Up;
    else
        return false;
    std::string x, y, id, rest;
    long long whole = 0;
    // The id is checked against the limits of a 32-bit int before the cast, so 2147483648 is
    // refused instead of changing value. A further word after it makes the line invalid too.
    if (!(in >> x >> y >> id) || (in >> rest) || !ToFloat(x, e.screen.x) ||
        !ToFloat(y, e.screen.y) || !ToWhole(id, whole) || whole < -2147483647 - 1 ||
        whole > 2147483647)
        return false;
    e.id = static_cast<int>(whole);
    return true;
}

}  // namespace

std::string InputRecording::ToText() const {
    std::string text = std::string(kHeader) + "\nseed " + std::to_string(seed) + "\n";
    if (!scene.empty()) text += "scene " + scene + "\n";
    for (const RecordedFeed& f : feeds) text += Line(f) + "\n";
    // Has to stay last: FromText refuses anything after it, and InputRecorder::Start cuts it off
    // the end.
    text += "frames " + std::to_string(frames) + "\n";
    return text;
}

std::optional<InputRecording> InputRecording::FromText(const std::string& text,
                                                       std::string& error) {
    InputRecording r;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    bool seenSeed = false, seenFrames = false;
    const auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(number) + ": " + why;
        return std::nullopt;
    };
    while (std::getline(in, line)) {
        ++number;
        // Lets a file with CRLF line ends be read.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (number == 1) {
            if (line != kHeader) return fail("not a runner input recording");
            continue;
        }
        if (seenFrames) return fail("entries after the frame count");
        long long n = 0;
        // rfind at position 0 tests only the start of the line. "seed 1234" leaves "1234" after
        // its first 5 characters.
        if (line.rfind("seed ", 0) == 0) {
            if (seenSeed || !ToWhole(line.substr(5), n) || n < 0) return fail("a bad seed");
            r.seed = static_cast<unsigned long long>(n);
            seenSeed = true;
        } else if (line.rfind("scene ", 0) == 0) {
            r.scene = line.substr(6);
        } else if (line.rfind("frames ", 0) == 0) {
            if (!ToWhole(line.substr(7), n) || n < 0) return fail("a bad frame count");
            r.frames = n;
            seenFrames = true;
        } else {
            RecordedFeed f;
            if (!ParseFeed(line, f)) return fail("cannot read \"" + line + "\"");
            // Several feeds may share a frame, but none may go back: InputReplay::Feed walks the
            // list once and would skip the late entry.
            if (!r.feeds.empty() && f.frame < r.feeds.back().frame)
                return fail("frames out of order");
            r.feeds.push_back(f);
        }
    }
    if (number == 0) return fail("empty file");
    if (!seenSeed) return fail("no seed");
    if (!seenFrames) return fail("no frame count: the recorded run did not end");
    // What was fed once the last frame had run (a player lifting its touches) reached nothing.
    std::erase_if(r.feeds, [&](const RecordedFeed& f) { return f.frame >= r.frames; });
    return r;
}

InputRecorder::~InputRecorder() {
    // The callback holds this, so it must go before the recorder does. Finish leaves file_ null,
    // so the file isn't closed twice.
    eng::Input::SetRecorder(nullptr);
    if (file_) std::fclose(file_);
}

bool InputRecorder::Start(const std::string& path, unsigned long long seed,
                          const std::string& scene, std::string& error) {
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) {
        error = "cannot write the recording '" + path + "': " + std::strerror(errno);
        return false;
    }
    InputRecording head;
    head.seed = seed;
    head.scene = scene;
    std::string text = head.ToText();
    // ToText ends with "frames 0" here; searching from the back finds that line even if the
    // scene's name contains the same word.
    text.erase(text.rfind("frames "));  // the count comes at the end
    Write(text);
    // frame_ is read when a feed arrives, so each line gets the number last given to SetFrame. The
    // head is already written by then.
    eng::Input::SetRecorder([this](const eng::InputFeed& feed) {
        Write(Line({frame_, feed}) + "\n");
    });
    return true;
}

// The callback has no way to report an error, so a failed write is remembered until Finish.
void InputRecorder::Write(const std::string& text) {
    if (file_ && std::fwrite(text.data(), 1, text.size(), file_) != text.size()) failed_ = true;
}

bool InputRecorder::Finish(long long frames, std::string& error) {
    // Detached first so that no feed can land after the frame count.
    eng::Input::SetRecorder(nullptr);
    if (!file_) return false;
    Write("frames " + std::to_string(frames) + "\n");
    // fclose flushes what is still buffered, so a full disk may show only here.
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (failed_ || !closed) {
        error = "cannot write the recording: " + std::string(std::strerror(errno));
        return false;
    }
    return true;
}

void InputReplay::Feed(long long frame) {
    // Expects rising frame numbers: entries for a frame already passed are skipped, not fed late.
    // With entries at 12, 13 and 13, Feed(12) sends the first and Feed(13) the other two in their
    // order.
    const auto& feeds = recording_.feeds;
    while (next_ < feeds.size() && feeds[next_].frame < frame) ++next_;
    for (; next_ < feeds.size() && feeds[next_].frame == frame; ++next_) {
        const eng::InputFeed& e = feeds[next_].feed;
        switch (e.kind) {
            case eng::InputFeed::Kind::KeyPress:
                eng::Input::PressKey(e.key);
                break;
            case eng::InputFeed::Kind::KeyRelease:
                eng::Input::ReleaseKey(e.key);
                break;
            case eng::InputFeed::Kind::Pointer:
                eng::Input::Pointer(e.phase, e.screen, e.id);
                break;
        }
    }
}
