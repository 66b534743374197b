#pragma once

#include <string>

namespace brickyard {

// Records analytics events, each with one text parameter.
class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    virtual void LogEvent(const std::string& name, const std::string& parameter,
                          const std::string& value) = 0;
};

}  // namespace brickyard
