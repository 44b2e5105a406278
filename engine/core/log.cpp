/*
 * Sends log lines to one process-wide sink, by default stderr filtered by level. LogCapture swaps
 * in a sink that stores the lines and puts the former one back when destroyed.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <vector>

namespace hn {

namespace {
LogLevel g_stderrLevel = LogLevel::Info;
// Built on the first call, so logging works even during another file's static initialisation.
Log::Sink& sink() {
    static Log::Sink s = [](LogLevel level, const std::string& text) {
        if (level < g_stderrLevel) return;
        std::fprintf(stderr, "[%s] %s\n", logLevelName(level), text.c_str());
    };
    return s;
}
}  // namespace

const char* logLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}

Log::Sink Log::setSink(Sink s) {
    Sink old = std::move(sink());
    sink() = std::move(s);
    return old;
}

void Log::write(LogLevel level, const std::string& text) {
    if (sink()) sink()(level, text);
}

void Log::setStderrLevel(LogLevel level) { g_stderrLevel = level; }

LogCapture::LogCapture() {
    previous_ = Log::setSink([this](LogLevel l, const std::string& t) { lines_.push_back({l, t}); });
}

// Nested captures must end in reverse order, or an outer one's sink comes back after its object is
// gone.
LogCapture::~LogCapture() { Log::setSink(std::move(previous_)); }

bool LogCapture::contains(std::string_view needle) const {
    for (const auto& l : lines_)
        if (l.text.find(needle) != std::string::npos) return true;
    return false;
}

}  // namespace hn
