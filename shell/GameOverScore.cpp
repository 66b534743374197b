#include "shell/GameOverScore.h"

#include "platform/GameObject.h"
#include "platform/Text.h"

namespace brickyard {

void GameOverScore::Show(std::int32_t finalScore, std::int32_t topScore, std::int32_t bestToBeat) {
    if (Text* text = score.Get()) text->text = kScorePrefix + std::to_string(finalScore);
    if (Text* text = best.Get()) text->text = kBestPrefix + std::to_string(topScore);
    // A best made earlier in this game and lost again by an undo is not this score's.
    const bool beaten = finalScore == topScore && finalScore > bestToBeat;
    if (GameObject* mark = newBest.Get()) mark->SetActive(beaten);
}

}  // namespace brickyard
