/*
 * Checks the scheme as a plain, case-sensitive prefix, and cuts an address down by position to
 * what a log may show.
 */
#include "platform/WebAddress.h"

#include <algorithm>

namespace brickyard {

bool WebAddress::IsHttp(std::string_view text) {
    return text.rfind("http://", 0) == 0 || text.rfind("https://", 0) == 0;
}

std::string WebAddress::Redacted(std::string_view text) {
    const std::size_t scheme = text.find("://");
    if (scheme == std::string_view::npos) return std::string(text);
    const std::size_t start = scheme + 3;
    const std::size_t end = std::min(text.find_first_of("?#", start), text.size());
    // The authority ends at the path; user information ends at its last '@'.
    const std::size_t path = std::min(text.find('/', start), end);
    const std::size_t at = text.rfind('@', path == start ? start : path - 1);
    const std::size_t host = at != std::string_view::npos && at >= start ? at + 1 : start;
    std::string redacted(text.substr(0, start));
    redacted.append(text.substr(host, end - host));
    return redacted;
}

}  // namespace brickyard
