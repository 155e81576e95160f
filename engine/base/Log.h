#pragma once
// The diagnostic log: plain, warning and error lines, written to standard error as they come
// and kept in memory (bounded) so tests and tools can read them back.
#include <deque>
#include <functional>
#include <string>
#include <string_view>

namespace eng {

enum class LogLevel { Plain, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    /// Lines written since the last Clear(), oldest first; at most kKept are kept.
    static const std::deque<LogLine>& Lines();
    static void Clear();
    /// True when some kept line of that level equals text exactly.
    static bool Contains(std::string_view text, LogLevel level = LogLevel::Plain);
    static int Count(LogLevel level);
    /// Standard error output can be silenced (tests that expect many lines).
    static void SetEcho(bool echo);

    static constexpr size_t kKept = 4096;
};

}  // namespace eng
