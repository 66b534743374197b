#pragma once

#include <string>
#include <string_view>

namespace brickyard {

// The forms of the ad services' settings. A value of the wrong form is never passed on:
// its user logs the setting by name (never its value, which may be a key) and leaves
// its format unset.
class AdIdentifiers {
public:
    // An advertisement unit: 16 hexadecimal digits.
    static bool IsAdUnitId(std::string_view text);
    // The medium-rectangle service's key: 86 letters, digits, hyphens and underscores.
    static bool IsMRecServiceKey(std::string_view text);
    // The mediation service's key: 1 to 128 letters, digits, hyphens and underscores.
    static bool IsSdkKey(std::string_view text);
    // A game of the video network: 7 decimal digits.
    static bool IsVideoGameId(std::string_view text);

    // Logs that `setting` is malformed and what is left unset because of it.
    static void LogMalformed(const std::string& setting, const std::string& consequence);
};

}  // namespace brickyard
