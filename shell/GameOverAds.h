#pragma once

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Ref.h"

namespace brickyard {

class AdsManager;
class Button;
class GameObject;
class RectTransform;

// The game-over panel: offers a last chance for a few seconds (watch a rewarded
// advertisement; a bar shrinks as the offer runs out), then shows the restart controls.
class GameOverAds : public Component {
public:
    static constexpr const char* kNoAdsItem = "no_ads";

    // The first live panel; the ad manager's game-over reward reaches it.
    static GameOverAds* Instance();

    float lastChanceSeconds = 3.0f;
    Ref<GameObject> restartObject;
    Ref<GameObject> lastChanceObject;
    Ref<Button> lastChanceButton;
    Ref<RectTransform> maskImage;
    float maskSize = 0.0f;
    bool isWatching = false;
    // Raised when the reward has been earned.
    Event<> LastChanceComplete;

    void LastChance();
    void StartTimer();
    void OnTimerOver();
    void Skip();
    void OnWatchAdsClick();
    void GiveReward();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Routine Countdown(float total);
    void SetBarWidth(float width);
    // Listens to the ad manager's game-over reward while this panel is the Instance.
    void ListenToAds();

    Ref<AdsManager> listening_;
};

}  // namespace brickyard
