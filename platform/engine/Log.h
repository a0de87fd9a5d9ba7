#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The engine's log: a normal channel and an error channel. Lines go to stderr unless a sink is
// installed (tests capture lines with LogCapture).
enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Off = 4 };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Debug(std::string_view line) { Write(LogLevel::Debug, line); }
    static void Info(std::string_view line) { Write(LogLevel::Info, line); }
    static void Warning(std::string_view line) { Write(LogLevel::Warning, line); }
    static void Error(std::string_view line) { Write(LogLevel::Error, line); }
    static void Write(LogLevel level, std::string_view line);

    // Lines below this level are dropped before they reach the sink.
    static void SetLevel(LogLevel level);
    static LogLevel Level();
    static bool ParseLevel(std::string_view text, LogLevel& out);

    // Replaces the output; returns the previous sink. An empty sink restores stderr.
    static Sink SetSink(Sink sink);

    // A name from outside (a file, map or template name) for a log line: in double quotes, with
    // '"' and '\' escaped and control characters written as \n, \r, \t or \xHH, so a name can
    // neither end the line nor forge another one. Other bytes (UTF-8 text) pass unchanged.
    static std::string Quote(std::string_view name);
};

// Collects every line written while it lives, for tests.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Line {
        LogLevel level;
        std::string text;
    };
    const std::vector<Line>& Lines() const { return _lines; }
    bool Contains(std::string_view fragment) const;
    bool ContainsError(std::string_view fragment) const;
    std::size_t ErrorCount() const;
    void Clear() { _lines.clear(); }

private:
    std::vector<Line> _lines;
    Log::Sink _previous;
    LogLevel _previousLevel;
};
