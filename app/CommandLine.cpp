/*
 * Turns the program's arguments into a CommandLine, driven by one table of flags. ParseCommandLine
 * looks each argument up in kFlags, takes the next argument as the value where the row names one,
 * and calls the row's handler, which either stores the setting or fills in error and returns
 * false. The first failure ends the parse. CheckCombination runs after the last argument, so the
 * order of the flags doesn't matter to it. Usage walks the same table, so a new row is parsed and
 * listed without further code.
 */
#include "CommandLine.h"

#include <cerrno>
#include <cstdlib>
#include <string_view>

namespace {

// errno is cleared first because strtoll sets it on overflow but never resets it. The end test
// refuses trailing text such as "12x", and the empty test is needed because "" would otherwise
// pass as 0. out may be written even when the result is false.
bool ToInteger(const std::string& s, long long& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtoll(s.c_str(), &end, 10);
    return errno == 0 && end && *end == '\0';
}

// Checks as ToInteger does, but strtod also takes "nan" and "inf", so callers must test the range
// themselves.
bool ToNumber(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtod(s.c_str(), &end);
    return errno == 0 && end && *end == '\0';
}

/// What a flag's handler is given: the flag as written, its value (empty for a flag without
/// one) and where a complaint goes.
struct Given {
    const std::string& flag;
    const std::string& value;
    std::string& error;
};

bool WholeNumber(const Given& g, long long min, long long& n) {
    // n is overwritten even when this fails. --frames passes cl.frames straight in, which does no
    // harm because ParseCommandLine drops the whole CommandLine on failure.
    if (ToInteger(g.value, n) && n >= min) return true;
    g.error = g.flag + " expects a whole number from " + std::to_string(min) + ", not \"" +
              g.value + "\"";
    return false;
}

bool File(const Given& g, std::string& out) {
    // An empty name must be refused here: CheckCombination and the run's set-up read an empty file
    // name as the flag not being given.
    if (g.value.empty()) {
        g.error = g.flag + " needs a file";
        return false;
    }
    out = g.value;
    return true;
}

bool Size(const Given& g, CommandLine& cl) {
    const std::string& v = g.value;
    const size_t x = v.find('x');
    long long w = 0, h = 0;
    // "1280x720" splits at index 4 into 1280 and 720. The npos test has to come first: npos + 1
    // wraps to 0, so "720" alone would be read as both width and height. The limits also keep the
    // casts to int below in range.
    if (x == std::string::npos || !ToInteger(v.substr(0, x), w) || !ToInteger(v.substr(x + 1), h) ||
        w < 16 || h < 16 || w > 16384 || h > 16384) {
        g.error = "--size expects WIDTHxHEIGHT in pixels (16 to 16384), not \"" + v + "\"";
        return false;
    }
    cl.width = static_cast<int>(w);
    cl.height = static_cast<int>(h);
    return true;
}

/// One flag: the parser finds it here and the usage text lists it, in this order.
struct Flag {
    std::string_view name;
    const char* value;  ///< the value's name in the usage text; null for a flag without one
    bool (*apply)(CommandLine& cl, const Given& g);
};

// Flags without a value return the assignment itself, which is true. Handlers that store something
// else end in ", true", as a stored 0 (--seconds 0) would otherwise read as failure.
const Flag kFlags[] = {
    {"--headless", nullptr, [](CommandLine& cl, const Given&) { return cl.headless = true; }},
    {"--fast", nullptr, [](CommandLine& cl, const Given&) { return cl.fast = true; }},
    {"--data-dir", "DIR",
     [](CommandLine& cl, const Given& g) {
         if (!g.value.empty()) return cl.dataDir = g.value, true;
         g.error = "--data-dir needs a folder";
         return false;
     }},
    {"--assets", "DIR",
     [](CommandLine& cl, const Given& g) { return cl.assetsDir = g.value, true; }},
    {"--scene", "NAME", [](CommandLine& cl, const Given& g) { return cl.scene = g.value, true; }},
    {"--autoplay", nullptr, [](CommandLine& cl, const Given&) { return cl.autoplay = true; }},
    {"--level", "K",
     [](CommandLine& cl, const Given& g) {
         long long n;
         if (!WholeNumber(g, 1, n)) return false;
         if (n > 1000000) {
             g.error = "--level " + g.value + " is out of range";
             return false;
         }
         return cl.level = static_cast<int>(n), true;
     }},
    {"--frames", "N", [](CommandLine& cl, const Given& g) { return WholeNumber(g, 0, cl.frames); }},
    {"--seconds", "S",
     [](CommandLine& cl, const Given& g) {
         double s;
         // A NaN fails s >= 0 and is refused. 0 is a real limit, unlike the default of -1, which
         // means none.
         if (ToNumber(g.value, s) && s >= 0) return cl.seconds = s, true;
         g.error = "--seconds expects a number of seconds from 0, not \"" + g.value + "\"";
         return false;
     }},
    {"--seed", "N",
     [](CommandLine& cl, const Given& g) {
         long long n;
         if (!WholeNumber(g, 0, n)) return false;
         return cl.seed = static_cast<unsigned long long>(n), true;
     }},
    {"--screenshot", "FILE",
     [](CommandLine& cl, const Given& g) { return cl.screenshot = g.value, true; }},
    {"--progress", nullptr, [](CommandLine& cl, const Given&) { return cl.progress = true; }},
    {"--stats", nullptr, [](CommandLine& cl, const Given&) { return cl.stats = true; }},
    {"--random-input", nullptr,
     [](CommandLine& cl, const Given&) { return cl.randomInput = true; }},
    {"--record", "FILE", [](CommandLine& cl, const Given& g) { return File(g, cl.recordFile); }},
    {"--replay", "FILE", [](CommandLine& cl, const Given& g) { return File(g, cl.replayFile); }},
    {"--size", "WxH", [](CommandLine& cl, const Given& g) { return Size(g, cl); }},
    {"--display-hz", "HZ",
     [](CommandLine& cl, const Given& g) {
         double hz;
         if (ToNumber(g.value, hz) && hz >= 10 && hz <= 1000) return cl.displayHz = hz, true;
         g.error =
             "--display-hz expects frames per second from 10 to 1000, not \"" + g.value + "\"";
         return false;
     }},
    {"--camera-trace", "FILE",
     [](CommandLine& cl, const Given& g) { return File(g, cl.cameraTrace); }},
};

/// The rules between flags, once each flag on its own is known to be sound.
bool CheckCombination(CommandLine& cl, std::string& error) {
    if (cl.level > 0 && !cl.autoplay) {
        error = "--level works with --autoplay";
        return false;
    }
    if (cl.autoplay && cl.randomInput) {
        error = "--autoplay and --random-input are two players; choose one";
        return false;
    }
    if (!cl.replayFile.empty()) {
        if (cl.autoplay || cl.randomInput) {
            error = "--replay plays the recording; it takes no other player";
            return false;
        }
        if (!cl.recordFile.empty()) {
            error = "--replay and --record cannot be combined";
            return false;
        }
        cl.headless = true;  // a replay shows nothing and waits for no one
    }
    // Tested after the replay block has set headless, so --replay with --fast passes without
    // --headless.
    if (cl.fast && !cl.headless) {
        error = "--fast works with --headless";
        return false;
    }
    return true;
}

const Flag* FindFlag(std::string_view name) {
    for (const Flag& flag : kFlags)
        if (flag.name == name) return &flag;
    return nullptr;
}

}  // namespace

std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args,
                                            std::string& error) {
    CommandLine cl;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const Flag* flag = FindFlag(a);
        if (!flag) {
            error = "unknown option \"" + a + "\"";
            return std::nullopt;
        }
        std::string v;
        if (flag->value) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return std::nullopt;
            }
            // The value is taken as it stands, even if it looks like a flag: "--scene --fast" asks
            // for a scene named "--fast". The extra ++i keeps it from being parsed again.
            v = args[++i];
        }
        if (!flag->apply(cl, Given{a, v, error})) return std::nullopt;
    }
    if (!CheckCombination(cl, error)) return std::nullopt;
    return cl;
}

std::string Usage() {
    // Wrapped to lines of at most this many characters, each further line under the first flag.
    constexpr size_t kWidth = 88;
    const std::string lead = "usage: runner";
    std::string text = lead, line = lead;
    for (const Flag& flag : kFlags) {
        std::string item = "[" + std::string(flag.name);
        if (flag.value) item += std::string(" ") + flag.value;
        item += "]";
        // The first test keeps a line from being broken before its first item, however long that
        // is. The + 1 is the space between items: after "[--scene NAME]" the line is 82 long, and
        // 82 + 1 + 12 for "[--autoplay]" makes 95, so it wraps.
        if (line.size() > lead.size() && line.size() + 1 + item.size() > kWidth) {
            text += "\n";
            line = std::string(lead.size(), ' ');
            text += line;
        }
        text += " " + item;
        line += " " + item;
    }
    return text + "\n";
}
