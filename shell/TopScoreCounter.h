#pragma once

#include "shell/ScoreCounter.h"

namespace brickyard {

// Shows the current game's best score.
class TopScoreCounter : public ScoreCounter {
public:
    std::int32_t Value() const override;
};

}  // namespace brickyard
