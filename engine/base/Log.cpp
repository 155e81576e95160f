/*
 * Keeps the latest log lines in memory and, while echo is on, also prints them to the browser
 * console or standard error. Info, Warning and Error all go through Write; Contains and Count
 * search only the lines still kept.
 */
#include "engine/base/Log.h"

#include <cstdio>

#ifdef __EMSCRIPTEN__
#include <emscripten/console.h>
#endif

namespace eng {
namespace {
// A static inside a function is built on first use, so logging works even during the start-up of
// other statics.
std::deque<LogLine>& Kept() {
    static std::deque<LogLine> lines;
    return lines;
}
bool& Echo() {
    static bool echo = true;
    return echo;
}
}  // namespace

void Log::Info(std::string_view text) {
    Write(LogLevel::Plain, text);
}
void Log::Warning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void Log::Error(std::string_view text) {
    Write(LogLevel::Error, text);
}

void Log::Write(LogLevel level, std::string_view text) {
    auto& lines = Kept();
    lines.push_back({level, std::string(text)});
    // One line is added per call, so dropping a single one from the front is enough to hold the
    // limit.
    if (lines.size() > kKept) lines.pop_front();
    if (Echo()) {
        const char* prefix = level == LogLevel::Warning ? "warning: "
                             : level == LogLevel::Error ? "error: "
                                                        : "";
#ifdef __EMSCRIPTEN__
        // The page shows standard error as console errors; a plain line is not one.
        const std::string line = prefix + std::string(text);
        if (level == LogLevel::Error)
            emscripten_console_error(line.c_str());
        else if (level == LogLevel::Warning)
            emscripten_console_warn(line.c_str());
        else
            emscripten_console_log(line.c_str());
#else
        // A string_view need not end in a zero byte, so the length is passed as the precision.
        std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
#endif
    }
}

const std::deque<LogLine>& Log::Lines() {
    return Kept();
}
void Log::Clear() {
    Kept().clear();
}

// Matches a whole line of the same level, not a part of one: "disk" does not find "disk full".
bool Log::Contains(std::string_view text, LogLevel level) {
    for (const auto& l : Kept())
        if (l.level == level && l.text == text) return true;
    return false;
}

int Log::Count(LogLevel level) {
    int n = 0;
    for (const auto& l : Kept()) n += l.level == level;
    return n;
}

void Log::SetEcho(bool echo) {
    Echo() = echo;
}

}  // namespace eng
