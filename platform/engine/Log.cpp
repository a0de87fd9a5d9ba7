/*
 * Filters log lines by a process-wide level and sends what passes to one process-wide sink, or to
 * stderr while that sink is empty. The level is built on first use, from the environment if a
 * known name is found there. LogCapture borrows both settings: it saves them, collects lines at
 * every level, and puts them back when it dies, so nested captures must end in reverse order.
 */
#include "platform/engine/Log.h"

#include <cstdio>
#include <cstdlib>

namespace {
// A function-local static is built on first use, so code that logs during static initialisation
// finds it ready.
Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}
LogLevel& CurrentLevel();

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
        case LogLevel::Off:
            return "off";
    }
    return "?";
}

// The starting level may come from $HYDRANT_LOG_LEVEL (the test runner quiets info lines).
LogLevel& CurrentLevel() {
    static LogLevel level = [] {
        LogLevel start = LogLevel::Info;
        // ParseLevel leaves `start` alone for an unknown name, so the level stays Info. It must
        // not log or read the current level: this static is still being initialised, and entering
        // it again is undefined.
        if (const char* env = std::getenv("HYDRANT_LOG_LEVEL")) Log::ParseLevel(env, start);
        return start;
    }();
    return level;
}
}  // namespace

void Log::Write(LogLevel level, std::string_view line) {
    if (level < CurrentLevel() || level == LogLevel::Off) return;
    if (auto& sink = CurrentSink()) {
        sink(level, line);
        return;
    }
    const char* mark = level >= LogLevel::Error ? "ERROR: " : level == LogLevel::Warning ? "WARNING: " : "";
    // The precision bounds the read, because a string_view need not end in a null.
    std::fprintf(stderr, "%s%.*s\n", mark, static_cast<int>(line.size()), line.data());
}

void Log::SetLevel(LogLevel level) { CurrentLevel() = level; }
LogLevel Log::Level() { return CurrentLevel(); }

bool Log::ParseLevel(std::string_view text, LogLevel& out) {
    for (LogLevel level : {LogLevel::Debug, LogLevel::Info, LogLevel::Warning, LogLevel::Error, LogLevel::Off}) {
        if (text == LevelName(level)) {
            out = level;
            return true;
        }
    }
    return false;
}

std::string Log::Quote(std::string_view name) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(name.size() + 2);
    out += '"';
    for (char ch : name) {
        // Where char is signed, UTF-8 bytes would be negative and pass the `c < 0x20` test below.
        // As unsigned they stay at 0x80 or above and are copied as they are.
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20 || c == 0x7f) {
                    out += "\\x";
                    // High digit first: byte 0x1b becomes \x1b.
                    out += kHex[c >> 4];
                    out += kHex[c & 0xf];
                } else {
                    out += ch;
                }
        }
    }
    out += '"';
    return out;
}

Log::Sink Log::SetSink(Sink sink) {
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

LogCapture::LogCapture() : _previousLevel(Log::Level()) {
    Log::SetLevel(LogLevel::Debug);
    // The sink holds `this`, so the capture must stay at one address until its destructor has
    // taken the sink out.
    _previous = Log::SetSink([this](LogLevel level, std::string_view text) {
        _lines.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() {
    Log::SetSink(std::move(_previous));
    Log::SetLevel(_previousLevel);
}

bool LogCapture::Contains(std::string_view fragment) const {
    for (const auto& line : _lines)
        if (line.text.find(fragment) != std::string::npos) return true;
    return false;
}

bool LogCapture::ContainsError(std::string_view fragment) const {
    for (const auto& line : _lines)
        if (line.level == LogLevel::Error && line.text.find(fragment) != std::string::npos) return true;
    return false;
}

std::size_t LogCapture::ErrorCount() const {
    std::size_t n = 0;
    for (const auto& line : _lines)
        if (line.level == LogLevel::Error) ++n;
    return n;
}
