#pragma once

#include <gtest/gtest.h>

#include <string>

#include "framework/UserProgress.h"
#include "framework/support/ProgressFixture.h"
#include "platform/Button.h"
#include "platform/Text.h"
#include "services/support/AdsFixture.h"
#include "shell/MonetizeButton.h"
#include "shell/PriceLabel.h"

namespace brickyard::test {

// The ad services, a fresh progress and purchase buttons laid out as the screen has them.
class PurchaseFixture : public AdsFixture {
protected:
    PurchaseFixture() { progress.quiet.SetForward(false); }

    static UserProgress& Progress() { return UserProgress::Current(); }

    // A purchase button under `parent` with its four controls; counts its completions.
    MonetizeButton& MakeButton(GameObject* parent = nullptr, const std::string& name = "Monetize") {
        Scene::BuildScope scope(*scene);
        GameObject& root = Make(name, parent);
        MonetizeButton& button = root.AddComponent<MonetizeButton>();
        button.buy = Make("Buy", &root).AddComponent<Button>();
        button.watchAds = Make("WatchAds", &root).AddComponent<Button>();
        button.getCoins = Make("GetCoins", &root).AddComponent<Button>();
        button.loading = Make("Loading", &root);
        button.PurchaseComplete.Subscribe([this] { ++completed; }, root);
        return button;
    }

    // Which control shows: "buy", "watchAds", "getCoins", "loading", or "" for none.
    static std::string Control(const MonetizeButton& button) {
        if (button.buy->gameObject().activeSelf()) return "buy";
        if (button.watchAds->gameObject().activeSelf()) return "watchAds";
        if (button.getCoins->gameObject().activeSelf()) return "getCoins";
        if (button.loading->activeSelf()) return "loading";
        return "";
    }

    PriceLabel& MakeLabel(GameObject* parent = nullptr) {
        Scene::BuildScope scope(*scene);
        GameObject& root = Make("Price", parent);
        PriceLabel& label = root.AddComponent<PriceLabel>();
        label.priceText = Make("Text", &root).AddComponent<Text>();
        label.coinIcon = Make("Coin", &root);
        label.adsIcon = Make("Ads", &root);
        return label;
    }

    // Runs until the playing rewarded advertisement has paid and closed.
    void WatchToTheEnd() { Advance(Format(AdFormat::Rewarded).showSeconds + 0.1); }

    FreshProgress progress;
    int completed = 0;
};

}  // namespace brickyard::test
