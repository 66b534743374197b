/*
 * Stores an item with its price and redraws from them, both when SetPrice is called and on each
 * ProgressUpdate, so the label follows progress without its owner's help.
 */
#include "shell/PriceLabel.h"

#include <algorithm>

#include "framework/UserProgress.h"
#include "platform/GameObject.h"
#include "platform/Text.h"

namespace brickyard {

void PriceLabel::Awake() {
    UserProgress::Current().ProgressUpdate.Subscribe([this] { UpdatePrice(); }, *this);
}

void PriceLabel::SetPrice(const std::string& item, const ::brickyard::Price& price) {
    Item = item;
    Price = price;
    UpdatePrice();
}

void PriceLabel::UpdatePrice() {
    // Advertisements watched past the price leave nothing to pay, not a debt.
    const std::int32_t left =
        std::max(Price.value - UserProgress::Current().GetItemPurchaseProgress(Item), 0);
    // A price of 5 with 2 watched shows 3; with 7 watched, -2 is raised to 0.
    if (Text* text = priceText.Get()) text->text = std::to_string(left);
    if (GameObject* icon = coinIcon.Get()) icon->SetActive(Price.type == PriceType::Coins);
    if (GameObject* icon = adsIcon.Get()) icon->SetActive(Price.type == PriceType::Ads);
}

}  // namespace brickyard
