#pragma once

#include <string>

namespace brickyard {

struct AdServicesConfig;

// The video network's game identifiers, from the service settings (7 decimal digits
// each; a malformed one is logged by name and left empty). Nothing else reads them.
class AdsGameId {
public:
    static const std::string& iOS() { return Values().iOS; }
    static const std::string& android() { return Values().android; }
    static const std::string& other() { return Values().other; }

    static void Configure(const AdServicesConfig& config);
    static void Reset() { Values() = {}; }

private:
    struct Ids {
        std::string iOS;
        std::string android;
        std::string other;
    };
    static Ids& Values();
};

}  // namespace brickyard
