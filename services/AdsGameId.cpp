/*
 * Keeps one process-wide set of game identifiers, which Configure replaces as a whole. Each value
 * is checked by itself, so a malformed one becomes empty while the others keep their values.
 */
#include "services/AdsGameId.h"

#include "platform/AdServicesConfig.h"
#include "services/AdIdentifiers.h"

namespace brickyard {
namespace {

std::string Checked(const std::string& value, const char* setting) {
    if (AdIdentifiers::IsVideoGameId(value)) return value;
    AdIdentifiers::LogMalformed(std::string("videoNetwork.") + setting,
                                "that game identifier stays unset");
    return {};
}

}  // namespace

AdsGameId::Ids& AdsGameId::Values() {
    static Ids ids;
    return ids;
}

void AdsGameId::Configure(const AdServicesConfig& config) {
    Values() = {Checked(config.videoIos, "iOS"), Checked(config.videoAndroid, "android"),
                Checked(config.videoOther, "other")};
}

}  // namespace brickyard
