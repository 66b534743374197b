#pragma once

#include <cstdint>
#include <string>

#include "framework/Price.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Ref.h"

namespace brickyard {

class AdUnit;
class Button;
class GameObject;

// Sells one item: with coins (buy), by watching rewarded advertisements towards the price
// (watch ads), or by watching one for coins when the balance falls short (get coins).
// Buy is offered whenever the coins cover the price, with or without an advertisement;
// the advertisement controls wait for a rewarded advertisement to be ready, with the
// loading indicator shown and the check repeated every second of real time (a balance
// that grows meanwhile turns into buy at the next check). Each owner (booster
// panel, game selector, theme panel) has a button of its own, so a purchase completes for
// the owner that offered it only.
class MonetizeButton : public Component {
public:
    static constexpr std::int32_t AdsReward = 25;

    // The first purchase button that was created and is still alive.
    static MonetizeButton* Instance();

    Ref<Button> buy;
    Ref<Button> watchAds;
    Ref<Button> getCoins;
    Ref<GameObject> loading;
    std::string Item;
    ::brickyard::Price Price;
    bool isWatchAdsClicked = false;
    bool isGetCoinsClicked = false;
    Event<> PurchaseComplete;
    // The rewarded advertisement; when unset it is taken from the ad manager once that
    // has set it up.
    Ref<AdUnit> rewardedAd;

    std::int32_t PurchaseProgress() const;
    void SetPurchaseProgress(std::int32_t value);

    // Completes at once when the advertisements already watched cover the price (so a
    // free price completes here).
    void SetPrice(const std::string& item, const ::brickyard::Price& price);
    // Hides every control and chooses again after a second; replaces a running choice.
    void UpdateButtons();
    void OnBuyClick();
    void OnWatchAdsClick();
    void OnGetCoinsClick();
    // A reward of this button's own show: pays each pending request.
    void GiveReward();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Routine ChooseButton();
    // A coin price the balance covers.
    bool CanAfford() const;
    // Whether a control can be offered now: buy needs the coins, the others an ad.
    bool CanOffer();
    void ShowControl();
    void RequestShow(bool& flag);
    // The rewarded advertisement, listened to from the moment it is found.
    AdUnit* Rewarded();
    void OnShowEnded();

    Ref<AdUnit> listening_;
    RoutineId choice_ = 0;
    bool showOpen_ = false;
};

}  // namespace brickyard
