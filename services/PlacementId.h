#pragma once

namespace brickyard {

// Placement names of the video network.
struct PlacementId {
    static constexpr const char* Video = "video";
    static constexpr const char* RewardedVideo = "rewardedVideo";
    static constexpr const char* Banner = "banner";
};

}  // namespace brickyard
