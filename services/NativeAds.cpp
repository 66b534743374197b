#include "services/NativeAds.h"

#include "services/AdsManager.h"

namespace brickyard {

void NativeAds::OnEnable() {
    StartCoroutine(ShowSoon());
}

Routine NativeAds::ShowSoon() {
    co_await WaitForSeconds{0.1f};
    if (AdsManager* manager = AdsManager::Instance()) manager->ShowTransitionAd();
}

void NativeAds::OnDisable() {
    // A screen closed within its first 0.1 s asks for nothing.
    StopAllCoroutines();
    if (AdsManager* manager = AdsManager::Instance()) {
        manager->HideNativeAds();
        manager->HideMrec();
    }
}

}  // namespace brickyard
