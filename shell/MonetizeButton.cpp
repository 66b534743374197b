#include "shell/MonetizeButton.h"

#include <type_traits>

#include "framework/ProgressBatch.h"
#include "framework/UserProgress.h"
#include "platform/AdUnit.h"
#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "services/AdsManager.h"

namespace brickyard {
namespace {

Ref<MonetizeButton>& First() {
    static Ref<MonetizeButton> first;
    return first;
}

template <class T>
void SetShown(const Ref<T>& part, bool shown) {
    if (T* p = part.Get()) {
        if constexpr (std::is_same_v<T, GameObject>) {
            p->SetActive(shown);
        } else {
            p->gameObject().SetActive(shown);
        }
    }
}

}  // namespace

MonetizeButton* MonetizeButton::Instance() {
    return First().Get();
}

void MonetizeButton::Awake() {
    if (!First()) First() = Ref<MonetizeButton>(this);
    // An early attempt to subscribe; if the ad manager has nothing yet, the polling in
    // ChooseButton tries again.
    Rewarded();
    if (Button* b = buy.Get()) b->onClick.Subscribe([this] { OnBuyClick(); }, *this);
    if (Button* b = watchAds.Get()) b->onClick.Subscribe([this] { OnWatchAdsClick(); }, *this);
    if (Button* b = getCoins.Get()) b->onClick.Subscribe([this] { OnGetCoinsClick(); }, *this);
}

void MonetizeButton::OnEnable() {
    UpdateButtons();
}

void MonetizeButton::OnDisable() {
    if (choice_ != 0) StopCoroutine(choice_);
    choice_ = 0;
}

AdUnit* MonetizeButton::Rewarded() {
    if (!rewardedAd) {
        if (AdsManager* manager = AdsManager::Instance())
            rewardedAd = Ref<AdUnit>(manager->RewardedAd());
    }
    AdUnit* ad = rewardedAd.Get();
    // Comparing with the advertisement already listened to keeps repeated calls, from polling and
    // from clicks, from stacking more handlers on it.
    if (ad && listening_.Get() != ad) {
        // Owned by this button: the service outlives the scene, a reload's reward must
        // not reach a destroyed button.
        listening_ = Ref<AdUnit>(ad);
        ad->RewardEarned.Subscribe([this] { GiveReward(); }, *this);
        ad->Closed.Subscribe([this] { OnShowEnded(); }, *this);
        ad->OpenFailed.Subscribe([this](const std::string&) { OnShowEnded(); }, *this);
    }
    return ad;
}

std::int32_t MonetizeButton::PurchaseProgress() const {
    return UserProgress::Current().GetItemPurchaseProgress(Item);
}

void MonetizeButton::SetPurchaseProgress(std::int32_t value) {
    UserProgress::Current().SetItemPurchaseProgress(Item, value);
}

void MonetizeButton::SetPrice(const std::string& item, const ::brickyard::Price& price) {
    Item = item;
    Price = price;
    UpdateButtons();
    // The check ignores the price type: with no progress, a coin price of 0 completes here and one
    // of 50 does not. It comes last, so handlers find the new item and price in place.
    if (PurchaseProgress() >= Price.value) PurchaseComplete.Raise();
}

void MonetizeButton::UpdateButtons() {
    SetShown(buy, false);
    SetShown(getCoins, false);
    SetShown(watchAds, false);
    SetShown(loading, false);
    if (choice_ != 0) StopCoroutine(choice_);
    choice_ = 0;
    // A hidden button chooses again when it is shown (OnEnable).
    if (!isActiveAndEnabled()) return;
    choice_ = StartCoroutine(ChooseButton());
}

Routine MonetizeButton::ChooseButton() {
    SetShown(loading, true);
    do {
        co_await WaitForSecondsRealtime{1.0f};
    } while (!CanOffer());
    choice_ = 0;
    ShowControl();
}

bool MonetizeButton::CanAfford() const {
    return Price.type == PriceType::Coins && UserProgress::Current().Coins() >= Price.value;
}

bool MonetizeButton::CanOffer() {
    // Coins in hand pay whatever the ad network does; only the advertisement controls
    // need an advertisement ready to be worth a tap.
    if (CanAfford()) return true;
    AdUnit* ad = Rewarded();
    return ad && ad->IsLoaded();
}

void MonetizeButton::ShowControl() {
    SetShown(loading, false);
    switch (Price.type) {
        case PriceType::Ads:
            SetShown(watchAds, true);
            return;
        case PriceType::Coins:
            SetShown(CanAfford() ? buy : getCoins, true);
            return;
    }
    SetShown(loading, true);
}

void MonetizeButton::OnBuyClick() {
    UserProgress& progress = UserProgress::Current();
    // Another purchase may have spent the coins since buy was offered.
    if (progress.Coins() < Price.value) {
        Log::Info("MonetizeButton: " + std::to_string(progress.Coins()) + " coins do not pay " +
                  std::to_string(Price.value) + " for '" + Item + "'");
        return UpdateButtons();
    }
    // The payment and what it buys are stored in one write.
    const ProgressBatch batch;
    progress.SetCoins(progress.Coins() - Price.value);
    PurchaseComplete.Raise();
}

void MonetizeButton::OnWatchAdsClick() {
    RequestShow(isWatchAdsClicked);
}

void MonetizeButton::OnGetCoinsClick() {
    RequestShow(isGetCoinsClicked);
}

void MonetizeButton::RequestShow(bool& flag) {
    flag = true;
    // A request made while this button's show plays is paid by that show's reward.
    if (showOpen_) return Log::Info("MonetizeButton: joins the rewarded advertisement playing");
    AdUnit* ad = Rewarded();
    if (!ad || !ad->IsLoaded()) {
        // Left set, the flag would be paid by the next reward of any show.
        flag = false;
        return Log::Info("MonetizeButton: no rewarded advertisement is loaded");
    }
    // Set before Show, so a reward or failure raised during that call is taken as this button's
    // own; set afterwards, an immediate failure would leave it stuck at true.
    showOpen_ = true;
    ad->Show();
    Log::Info("MonetizeButton: rewarded advertisement shown for '" + Item + "'");
}

void MonetizeButton::GiveReward() {
    // Rewards of shows started elsewhere (the game-over offer) are not this button's.
    if (!showOpen_) return;
    if (isWatchAdsClicked) {
        isWatchAdsClicked = false;
        // The advertisement that pays the price is stored with what it buys.
        const ProgressBatch batch;
        SetPurchaseProgress(PurchaseProgress() + 1);
        if (PurchaseProgress() >= Price.value) PurchaseComplete.Raise();
        UpdateButtons();
    }
    if (isGetCoinsClicked) {
        isGetCoinsClicked = false;
        UserProgress& progress = UserProgress::Current();
        progress.SetCoins(progress.Coins() + AdsReward);
        UpdateButtons();
    }
}

void MonetizeButton::OnShowEnded() {
    // A show closed unpaid pays nothing later either.
    showOpen_ = false;
    isWatchAdsClicked = false;
    isGetCoinsClicked = false;
}

}  // namespace brickyard
