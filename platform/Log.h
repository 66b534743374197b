#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace brickyard {

enum class LogLevel { Info, Error };

// The engine log. Lines go to standard error unless a sink is installed; several
// callers quote exact lines, so the message text is passed through unchanged.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);
    // Replaces the sink and returns the previous one; an empty sink restores stderr.
    static Sink SetSink(Sink sink);

    // Text from outside (a server's answer, a stored record) as a log line may quote it:
    // at most `longest` bytes, cut on a character boundary, and the size of the whole.
    static constexpr std::size_t kLongestQuote = 300;
    static std::string Quote(std::string_view text, std::size_t longest = kLongestQuote);
};

// Collects every line written while it lives (tests, the headless driver's `log`).
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& Lines() const { return lines_; }
    std::vector<std::string> Texts() const;
    std::vector<std::string> Errors() const;
    bool Contains(std::string_view text) const;
    void Clear() { lines_.clear(); }
    // Also forward lines to the previous sink (the driver keeps stderr quiet, tests do too).
    void SetForward(bool forward) { forward_ = forward; }

private:
    std::vector<Line> lines_;
    Log::Sink previous_;
    bool forward_ = false;
};

}  // namespace brickyard
