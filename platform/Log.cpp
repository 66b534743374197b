/*
 * Sends each line to the installed sink or, without one, to standard error if the threshold shows
 * its level. Sink and threshold are process-wide and live in function-local statics. LogCapture
 * builds on this by installing a sink that records lines, and puts the previous sink back when it
 * ends.
 */
#include "platform/Log.h"

#include <atomic>
#include <cctype>
#include <iostream>

namespace brickyard {
namespace {

// A local static is made on first use, so a line logged while other files' globals are still being
// initialised finds it ready.
Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}

// Network answers log from worker threads.
std::atomic<LogLevel>& CurrentThreshold() {
    static std::atomic<LogLevel> threshold{LogLevel::Warning};
    return threshold;
}

// Only `a` is lowered, so `b` must already be in lower case, as the level names are. The cast
// matters because tolower is undefined for negative char values.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
    }
    return true;
}

}  // namespace

void Log::Error(std::string_view message) {
    Write(LogLevel::Error, message);
}

void Log::Warning(std::string_view message) {
    Write(LogLevel::Warning, message);
}

void Log::Info(std::string_view message) {
    Write(LogLevel::Info, message);
}

void Log::Debug(std::string_view message) {
    Write(LogLevel::Debug, message);
}

void Log::Write(LogLevel level, std::string_view message) {
    if (const auto& sink = CurrentSink()) {
        sink(level, message);
    } else {
        Print(level, message);
    }
}

void Log::SetThreshold(LogLevel level) {
    CurrentThreshold() = level;
}

LogLevel Log::Threshold() {
    return CurrentThreshold();
}

void Log::Print(LogLevel level, std::string_view message) {
    if (!Shows(level)) return;
    std::cerr << '[' << NameOf(level) << "] " << message << '\n';
}

std::string_view Log::NameOf(LogLevel level) {
    // The level is the index, so the enum and the name table must keep the same order; ParseLevel
    // relies on it in reverse.
    return kLevelNames[static_cast<std::size_t>(level)];
}

std::optional<LogLevel> Log::ParseLevel(std::string_view name) {
    for (std::size_t i = 0; i < kLevelNames.size(); ++i) {
        if (SameName(name, kLevelNames[i])) return static_cast<LogLevel>(i);
    }
    return std::nullopt;
}

std::string Log::Quote(std::string_view text, std::size_t longest) {
    if (text.size() <= longest) return std::string(text);
    // `text` is longer than `longest`, so text[cut] exists. With a limit of 4, \"abcé!\" (6 bytes)
    // has the second byte of é at index 4; the cut moves back to 3 and gives \"abc... (6 bytes in
    // all)\".
    std::size_t cut = longest;
    // Back to the start of a UTF-8 character, so the line stays text.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return std::string(text.substr(0, cut)) + "... (" + std::to_string(text.size()) +
           " bytes in all)";
}

Log::Sink Log::SetSink(Sink sink) {
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

LogCapture::LogCapture() {
    // The sink holds `this`, which is why a capture cannot be copied. The line is recorded before
    // it is forwarded.
    previous_ = Log::SetSink([this](LogLevel level, std::string_view text) {
        lines_.push_back({level, std::string(text)});
        if (forward_) {
            if (previous_) {
                previous_(level, text);
            } else {
                Log::Print(level, text);
            }
        }
    });
}

LogCapture::~LogCapture() {
    // Nested captures must end in reverse order of creation: an inner one outliving its outer
    // would reinstall a sink that points to a destroyed capture.
    Log::SetSink(std::move(previous_));
}

std::vector<std::string> LogCapture::Texts() const {
    std::vector<std::string> texts;
    for (const auto& line : lines_) texts.push_back(line.text);
    return texts;
}

std::vector<std::string> LogCapture::Errors() const {
    std::vector<std::string> texts;
    for (const auto& line : lines_) {
        if (line.level == LogLevel::Error) texts.push_back(line.text);
    }
    return texts;
}

bool LogCapture::Contains(std::string_view text) const {
    for (const auto& line : lines_) {
        if (line.text.find(text) != std::string::npos) return true;
    }
    return false;
}

}  // namespace brickyard
