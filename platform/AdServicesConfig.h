#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/AdFormat.h"
#include "platform/Json.h"

namespace brickyard {

// How the local ad network behaves for one format.
struct AdFormatSimulation {
    float loadSeconds = 0.5f;  // real time from a load request to its outcome
    float fill = 1.0f;         // chance that a load succeeds, 0-1
    float openFailure = 0.0f;  // chance that a show fails to open, 0-1
    float showSeconds = 1.0f;  // real time a full-screen advertisement plays
};

// How one service's initialisation goes.
struct AdServiceInitSimulation {
    float seconds = 0.5f;
    bool fails = false;
};

struct AdSimulation {
    std::uint64_t seed = 1;
    AdServiceInitSimulation mediationInit;
    AdServiceInitSimulation mrecInit;
    std::array<AdFormatSimulation, kAdFormats.size()> formats{};

    const AdFormatSimulation& Of(AdFormat format) const { return formats[AdFormatIndex(format)]; }
};

// The settings of the outside ad services: keys and unit identifiers, the video network's
// game identifiers, the launch cover's length and the local network's behaviour. Shipped
// in assets/services.json; a file given on the command line overlays it member by member.
// Identifiers are kept as read; their users check their form.
struct AdServicesConfig {
    std::string sdkKey;
    // Per format; the medium rectangle's comes from the second service's settings.
    std::array<std::string, kAdFormats.size()> adUnitIds{};
    std::string mrecServiceKey;
    std::string videoIos;
    std::string videoAndroid;
    std::string videoOther;
    float loadingPanelSeconds = 8.0f;
    AdSimulation simulation;

    const std::string& AdUnitId(AdFormat format) const { return adUnitIds[AdFormatIndex(format)]; }

    // The shipped settings with `overlay` (when not empty) laid over them. A missing or
    // malformed file, or a member of the wrong kind, is logged and keeps what was there.
    static AdServicesConfig Load(const std::filesystem::path& overlay = {});
    // Reads what `json` holds over `config`, member by member.
    static void Read(const Json& json, AdServicesConfig& config);

    static constexpr const char* kResource = "services";
};

}  // namespace brickyard
