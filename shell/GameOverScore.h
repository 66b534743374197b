#pragma once

#include <cstdint>
#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace brickyard {

class GameObject;
class Text;

// The game-over panel's numbers: the lost game's score, the best, and a mark when the
// score is a new best. Written once when the game is lost, so a new game that replaces
// the record while the panel is up does not change what it says.
class GameOverScore : public Component {
public:
    Ref<Text> score;
    Ref<Text> best;
    Ref<GameObject> newBest;

    static constexpr const char* kScorePrefix = "Score ";
    static constexpr const char* kBestPrefix = "Best ";
    static constexpr const char* kNewBestText = "New best!";

    // `bestToBeat`: the best the game had to pass; a score above it that is the best is a
    // new one.
    void Show(std::int32_t finalScore, std::int32_t topScore, std::int32_t bestToBeat);
};

}  // namespace brickyard
