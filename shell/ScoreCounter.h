#pragma once

#include <cstdint>
#include <memory>

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Ref.h"

namespace brickyard {

class GameState;
class Text;

// Shows the current game's score; follows the game shown (through the progress) and
// every score change of its record. Blank while the shown game has no record.
class ScoreCounter : public Component {
public:
    Ref<Text> label;
    std::shared_ptr<GameState> currentGameState;

    virtual std::int32_t Value() const;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnProgressUpdate();
    void OnStateUpdate();
    void StopWatching();

    Subscription stateSubscription_ = 0;
};

}  // namespace brickyard
