#pragma once

#include <string>
#include <string_view>

namespace brickyard {

// The addresses the online services are given in their settings.
class WebAddress {
public:
    // Starts with http:// or https://, the only schemes the HTTP client speaks.
    static bool IsHttp(std::string_view text);
    // The address as a log may show it: without user information, query and fragment,
    // where passwords and tokens travel. Text with no scheme (a file name) is kept whole.
    static std::string Redacted(std::string_view text);
};

}  // namespace brickyard
