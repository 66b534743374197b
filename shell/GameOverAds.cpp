/*
 * Runs the last-chance offer in place of the restart controls. LastChance starts a countdown that
 * ends in OnTimerOver, which swaps the controls back. A tap stops the countdown and asks the ad
 * manager for a rewarded advertisement; its GameOverRewarded event leads to GiveReward, which
 * tells listeners through LastChanceComplete.
 */
#include "shell/GameOverAds.h"

#include <algorithm>

#include "framework/UserProgress.h"
#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/RectTransform.h"
#include "platform/Time.h"
#include "services/AdsManager.h"

namespace brickyard {
namespace {

Ref<GameOverAds>& Live() {
    static Ref<GameOverAds> live;
    return live;
}

void SetShown(const Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.Get()) o->SetActive(shown);
}

}  // namespace

GameOverAds* GameOverAds::Instance() {
    return Live().Get();
}

void GameOverAds::Awake() {
    // A reload builds a new panel: it takes over once the old one is gone.
    if (!Live()) Live() = Ref<GameOverAds>(this);
    // The authored width is taken as the full bar before a countdown shrinks it.
    if (RectTransform* mask = maskImage.Get()) maskSize = mask->sizeDelta->x;
    if (Button* button = lastChanceButton.Get())
        button->onClick.Subscribe([this] { OnWatchAdsClick(); }, *this);
    ListenToAds();
}

// Called again on a tap, in case the manager was absent or another panel was the Instance during
// Awake. listening_ prevents a second subscription to the same manager, which would give one
// reward twice.
void GameOverAds::ListenToAds() {
    AdsManager* manager = AdsManager::Instance();
    if (Instance() != this || !manager || listening_.Get() == manager) return;
    listening_ = Ref<AdsManager>(manager);
    manager->GameOverRewarded.Subscribe([this] { GiveReward(); }, *this);
}

void GameOverAds::OnEnable() {
    SetShown(lastChanceObject, false);
    SetShown(restartObject, true);
}

void GameOverAds::OnDisable() {
    // A hidden panel offers nothing: its countdown ends with it.
    StopAllCoroutines();
}

void GameOverAds::LastChance() {
    if (UserProgress::Current().IsItemPurchased(kNoAdsItem)) return;
    SetShown(restartObject, false);
    SetShown(lastChanceObject, true);
    if (Button* button = lastChanceButton.Get()) button->SetInteractable(false);
    SetBarWidth(maskSize);
    StartTimer();
}

void GameOverAds::StartTimer() {
    if (Button* button = lastChanceButton.Get()) button->SetInteractable(true);
    StartCoroutine(Countdown(lastChanceSeconds));
}

Routine GameOverAds::Countdown(float total) {
    float remaining = total;
    while (remaining > 0.0f) {
        co_await NextFrame{};
        remaining -= Time::deltaTime();
        // With 2 of 3 s left and a full width of 300, the bar is 200 wide. The last step can fall
        // below zero, which SetBarWidth clamps.
        SetBarWidth(total > 0.0f ? remaining / total * maskSize : 0.0f);
    }
    co_await WaitForSeconds{0.1f};
    OnTimerOver();
}

void GameOverAds::SetBarWidth(float width) {
    if (RectTransform* mask = maskImage.Get())
        mask->sizeDelta = Vec2{std::max(width, 0.0f), mask->sizeDelta->y};
}

void GameOverAds::OnTimerOver() {
    SetShown(lastChanceObject, false);
    SetShown(restartObject, true);
}

void GameOverAds::Skip() {
    StopAllCoroutines();
    OnTimerOver();
}

void GameOverAds::OnWatchAdsClick() {
    isWatching = true;
    // Otherwise the countdown could withdraw the offer while the advertisement is being watched.
    StopAllCoroutines();
    ListenToAds();
    AdsManager* manager = AdsManager::Instance();
    if (!manager) return Log::Error("GameOverAds: no ad manager to show a rewarded advertisement");
    manager->ShowRewarded(AdsManager::kGameOverReward, "");
}

void GameOverAds::GiveReward() {
    // The controls are reset first, so listeners find the offer already closed; isWatching is
    // still true while they run.
    OnTimerOver();
    LastChanceComplete.Raise();
    isWatching = false;
}

}  // namespace brickyard
