#include "platform/Log.h"

#include <iostream>

namespace brickyard {
namespace {

Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}

void WriteToStderr(LogLevel level, std::string_view message) {
    std::cerr << (level == LogLevel::Error ? "[error] " : "[info] ") << message << '\n';
}

}  // namespace

void Log::Info(std::string_view message) {
    Write(LogLevel::Info, message);
}

void Log::Error(std::string_view message) {
    Write(LogLevel::Error, message);
}

void Log::Write(LogLevel level, std::string_view message) {
    if (const auto& sink = CurrentSink()) {
        sink(level, message);
    } else {
        WriteToStderr(level, message);
    }
}

std::string Log::Quote(std::string_view text, std::size_t longest) {
    if (text.size() <= longest) return std::string(text);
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
    previous_ = Log::SetSink([this](LogLevel level, std::string_view text) {
        lines_.push_back({level, std::string(text)});
        if (forward_) {
            if (previous_) {
                previous_(level, text);
            } else {
                WriteToStderr(level, text);
            }
        }
    });
}

LogCapture::~LogCapture() {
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
