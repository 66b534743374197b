#pragma once

#include <array>
#include <cstddef>

namespace brickyard {

// The advertisement formats of the two ad services: the mediation service serves all
// but the medium rectangle, which the second service serves.
enum class AdFormat { Banner, Interstitial, Rewarded, AppOpen, Native, MRec };

inline constexpr std::array<AdFormat, 6> kAdFormats = {AdFormat::Banner,   AdFormat::Interstitial,
                                                       AdFormat::Rewarded, AdFormat::AppOpen,
                                                       AdFormat::Native,   AdFormat::MRec};

constexpr std::size_t AdFormatIndex(AdFormat format) {
    return static_cast<std::size_t>(format);
}

// The name of the format's overlay object ("Rewarded").
constexpr const char* AdFormatName(AdFormat format) {
    constexpr const char* kNames[] = {"Banner",  "Interstitial", "Rewarded",
                                      "AppOpen", "Native",       "MRec"};
    return kNames[AdFormatIndex(format)];
}

// The format's member name in the service configuration ("rewarded").
constexpr const char* AdFormatKey(AdFormat format) {
    constexpr const char* kKeys[] = {"banner",  "interstitial", "rewarded",
                                     "appOpen", "native",       "mrec"};
    return kKeys[AdFormatIndex(format)];
}

}  // namespace brickyard
