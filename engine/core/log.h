#pragma once
// Engine log with levels. Sinks can be swapped (tests capture lines, the headless runner prints events).

#include <functional>
#include <sstream>
#include <string>
#include <string_view>

namespace hn {

enum class LogLevel { Info, Warning, Error };

const char* logLevelName(LogLevel level);

class Log {
public:
    using Sink = std::function<void(LogLevel, const std::string&)>;
    /// Replaces the sink; returns the previous one. The default sink writes to stderr.
    static Sink setSink(Sink sink);
    static void write(LogLevel level, const std::string& text);
    static void info(const std::string& text) { write(LogLevel::Info, text); }
    static void warning(const std::string& text) { write(LogLevel::Warning, text); }
    static void error(const std::string& text) { write(LogLevel::Error, text); }
    /// Minimum level the default sink prints (the runner quietens info lines).
    static void setStderrLevel(LogLevel level);
};

/// Collects log lines for the lifetime of a test.
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    LogCapture();
    ~LogCapture();
    const std::vector<Line>& lines() const { return lines_; }
    bool contains(std::string_view needle) const;
    void clear() { lines_.clear(); }

private:
    std::vector<Line> lines_;
    Log::Sink previous_;
};

}  // namespace hn
