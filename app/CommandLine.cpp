#include "CommandLine.h"

#include <cerrno>
#include <cstdlib>

const char* const kUsage =
    "usage: runner [--headless] [--fast] [--data-dir DIR] [--assets DIR] [--scene NAME]\n"
    "              [--autoplay] [--level K] [--frames N] [--seconds S] [--seed N]\n"
    "              [--screenshot FILE] [--progress] [--stats] [--random-input]\n"
    "              [--record FILE] [--replay FILE] [--size WxH] [--display-hz HZ]\n"
    "              [--camera-trace FILE]\n";

namespace {
bool ToInteger(const std::string& s, long long& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtoll(s.c_str(), &end, 10);
    return errno == 0 && end && *end == '\0';
}
bool ToNumber(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtod(s.c_str(), &end);
    return errno == 0 && end && *end == '\0';
}
}  // namespace

std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args,
                                            std::string& error) {
    CommandLine cl;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            cl.headless = true;
        } else if (a == "--fast") {
            cl.fast = true;
        } else if (a == "--autoplay") {
            cl.autoplay = true;
        } else if (a == "--progress") {
            cl.progress = true;
        } else if (a == "--stats") {
            cl.stats = true;
        } else if (a == "--random-input") {
            cl.randomInput = true;
        } else if (a == "--record" || a == "--replay") {
            std::string& file = a == "--record" ? cl.recordFile : cl.replayFile;
            if (!value(file)) return std::nullopt;
            if (file.empty()) {
                error = a + " needs a file";
                return std::nullopt;
            }
        } else if (a == "--data-dir") {
            if (!value(cl.dataDir)) return std::nullopt;
            if (cl.dataDir.empty()) {
                error = "--data-dir needs a folder";
                return std::nullopt;
            }
        } else if (a == "--assets") {
            if (!value(cl.assetsDir)) return std::nullopt;
        } else if (a == "--scene") {
            if (!value(cl.scene)) return std::nullopt;
        } else if (a == "--screenshot") {
            if (!value(cl.screenshot)) return std::nullopt;
        } else if (a == "--level" || a == "--frames" || a == "--seed") {
            if (!value(v)) return std::nullopt;
            long long n;
            if (!ToInteger(v, n) || n < (a == "--level" ? 1 : 0)) {
                error = a + " expects a whole number" + (a == "--level" ? " from 1" : " from 0") +
                        ", not \"" + v + "\"";
                return std::nullopt;
            }
            if (a == "--level") {
                if (n > 1000000) {
                    error = "--level " + v + " is out of range";
                    return std::nullopt;
                }
                cl.level = static_cast<int>(n);
            } else if (a == "--frames") {
                cl.frames = n;
            } else {
                cl.seed = static_cast<unsigned long long>(n);
            }
        } else if (a == "--size") {
            if (!value(v)) return std::nullopt;
            size_t x = v.find('x');
            long long w = 0, h = 0;
            if (x == std::string::npos || !ToInteger(v.substr(0, x), w) ||
                !ToInteger(v.substr(x + 1), h) || w < 16 || h < 16 || w > 16384 || h > 16384) {
                error = "--size expects WIDTHxHEIGHT in pixels (16 to 16384), not \"" + v + "\"";
                return std::nullopt;
            }
            cl.width = static_cast<int>(w);
            cl.height = static_cast<int>(h);
        } else if (a == "--display-hz") {
            if (!value(v)) return std::nullopt;
            double hz;
            if (!ToNumber(v, hz) || !(hz >= 10 && hz <= 1000)) {
                error = "--display-hz expects frames per second from 10 to 1000, not \"" + v + "\"";
                return std::nullopt;
            }
            cl.displayHz = hz;
        } else if (a == "--camera-trace") {
            if (!value(cl.cameraTrace)) return std::nullopt;
            if (cl.cameraTrace.empty()) {
                error = "--camera-trace needs a file";
                return std::nullopt;
            }
        } else if (a == "--seconds") {
            if (!value(v)) return std::nullopt;
            double s;
            if (!ToNumber(v, s) || !(s >= 0)) {
                error = "--seconds expects a number of seconds from 0, not \"" + v + "\"";
                return std::nullopt;
            }
            cl.seconds = s;
        } else {
            error = "unknown option \"" + a + "\"";
            return std::nullopt;
        }
    }
    if (cl.level > 0 && !cl.autoplay) {
        error = "--level works with --autoplay";
        return std::nullopt;
    }
    if (cl.autoplay && cl.randomInput) {
        error = "--autoplay and --random-input are two players; choose one";
        return std::nullopt;
    }
    if (!cl.replayFile.empty()) {
        if (cl.autoplay || cl.randomInput) {
            error = "--replay plays the recording; it takes no other player";
            return std::nullopt;
        }
        if (!cl.recordFile.empty()) {
            error = "--replay and --record cannot be combined";
            return std::nullopt;
        }
        cl.headless = true;  // a replay shows nothing and waits for no one
    }
    if (cl.fast && !cl.headless) {
        error = "--fast works with --headless";
        return std::nullopt;
    }
    return cl;
}
