#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brickyard {

// Most severe first: a threshold shows its own level and every one above it.
enum class LogLevel { Error, Warning, Info, Debug };

// The engine log. Lines go to standard error unless a sink is installed; several
// callers quote exact lines, so the message text is passed through unchanged.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Error(std::string_view message);
    static void Warning(std::string_view message);
    static void Info(std::string_view message);
    static void Debug(std::string_view message);
    static void Write(LogLevel level, std::string_view message);
    // Replaces the sink and returns the previous one; an empty sink restores stderr.
    // A sink gets every line, whatever the threshold: it is how the driver and tests
    // see lines a player does not, and a front end maps each level its own way.
    static Sink SetSink(Sink sink);

    // The least severe level printed to standard error; warnings by default, so a
    // player's terminal shows what went wrong and nothing else.
    static void SetThreshold(LogLevel level);
    static LogLevel Threshold();
    static bool Shows(LogLevel level) { return level <= Threshold(); }
    // The line as printed to standard error when the threshold shows it.
    static void Print(LogLevel level, std::string_view message);

    // "error", "warning", "info", "debug": the names the command line takes.
    static constexpr std::array<std::string_view, 4> kLevelNames = {"error", "warning", "info",
                                                                    "debug"};
    static std::string_view NameOf(LogLevel level);
    // Any case; nothing for a name that is not a level.
    static std::optional<LogLevel> ParseLevel(std::string_view name);

    // Text from outside (a server's answer, a stored record) as a log line may quote it:
    // at most `longest` bytes, cut on a character boundary, and the size of the whole.
    static constexpr std::size_t kLongestQuote = 300;
    static std::string Quote(std::string_view text, std::size_t longest = kLongestQuote);
};

// Collects every line written while it lives, of every level (tests, the headless
// driver's `log`).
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
    // Also forward lines to the previous sink, or print them as standard error would:
    // the driver does, so its stderr reads as the window's; tests stay quiet.
    void SetForward(bool forward) { forward_ = forward; }

private:
    std::vector<Line> lines_;
    Log::Sink previous_;
    bool forward_ = false;
};

}  // namespace brickyard
