/*
 * Keeps the first component to wake as the shared instance and hands out the Android game
 * identifier; a later one replaces it only by waking after it is gone.
 */
#include "services/VideoAdsController.h"

#include "platform/Ref.h"
#include "services/AdsGameId.h"

namespace brickyard {
namespace {

Ref<VideoAdsController>& Live() {
    static Ref<VideoAdsController> live;
    return live;
}

}  // namespace

VideoAdsController* VideoAdsController::instance() {
    return Live().Get();
}

void VideoAdsController::Awake() {
    if (!Live()) Live() = Ref<VideoAdsController>(this);
}

const std::string& VideoAdsController::GameId() const {
    return AdsGameId::android();
}

}  // namespace brickyard
