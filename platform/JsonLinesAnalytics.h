#pragma once

#include <filesystem>

#include "platform/AnalyticsService.h"

namespace brickyard {

// Analytics kept locally: one JSON line per event,
// {"event":"…","params":{"Message":"Success"}}, appended to a file.
class JsonLinesAnalytics final : public AnalyticsService {
public:
    explicit JsonLinesAnalytics(std::filesystem::path file) : file_(std::move(file)) {}
    void LogEvent(const std::string& name, const std::string& parameter,
                  const std::string& value) override;

private:
    std::filesystem::path file_;
};

}  // namespace brickyard
