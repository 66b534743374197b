/*
 * Draws one booster's state and turns taps into Select. It keeps no count of its own: inventory
 * events only trigger UpdateButton, which asks BoostersController again. Until Init supplies a
 * preset, the booster counts as not purchased, with a count of 0.
 */
#include "shell/BoosterButton.h"

#include "framework/BoostersController.h"
#include "framework/SortingOrderApplier.h"
#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Text.h"

namespace brickyard {

void BoosterButton::Awake() {
    if (Button* b = button.Get()) b->onClick.Subscribe([this] { OnClick(); }, *this);
    BoostersController& inventory = BoostersController::Instance();
    inventory.BoosterPurchased.Subscribe([this](const BoosterPreset& p) { OnButtonUpdate(p); },
                                         *this);
    inventory.BoosterUpdated.Subscribe([this](const BoosterPreset& p) { OnButtonUpdate(p); },
                                       *this);
    // Any use redraws every button.
    inventory.BoosterProceeded.Subscribe([this](const BoosterPreset&, bool) { UpdateButton(); },
                                         *this);
}

bool BoosterButton::IsPurchased() const {
    return preset && BoostersController::Instance().IsBoosterPurchased(*preset);
}

void BoosterButton::Init(PresetRef shown, int sortingOrder, bool buyable) {
    preset = std::move(shown);
    highlightSortingOrder = sortingOrder;
    canBuy = buyable;
    if (Image* picture = icon.Get()) picture->sprite = preset ? preset->Icon : "";
    UpdateButton();
}

// Three held shows the counter with "3" and takes taps. None held shows the empty badge if the
// booster can be bought, otherwise a counter with "0" that takes no taps.
void BoosterButton::UpdateButton() {
    const bool purchased = IsPurchased();
    if (GameObject* badge = counter.Get()) badge->SetActive(purchased || !canBuy);
    if (GameObject* badge = counterEmpty.Get()) badge->SetActive(!purchased && canBuy);
    // An empty booster that can be bought keeps taking taps: they open its purchase.
    if (!purchased && canBuy) return;
    const std::int32_t count =
        preset ? BoostersController::Instance().GetBoosterPurchaseCount(*preset) : 0;
    if (Text* text = countText.Get()) text->text = std::to_string(count);
    if (Button* b = button.Get()) b->SetInteractable(count > 0);
}

void BoosterButton::OnButtonUpdate(const BoosterPreset& updated) {
    // Matched by name, so a different preset object for the same booster still redraws this
    // button.
    if (preset && preset->name == updated.name) UpdateButton();
}

void BoosterButton::OnClick() {
    const bool purchased = IsPurchased();
    // Lifted before Select is raised, so a listener that refuses the booster can call Deselect and
    // have the last word.
    if (purchased && usable_) Highlight();
    Select.Raise(preset, purchased);
}

void BoosterButton::Highlight() {
    SortingOrderApplier* applier = gameObject().GetComponent<SortingOrderApplier>();
    if (!applier) applier = &gameObject().AddComponent<SortingOrderApplier>();
    applier->SetSortingOrder(highlightSortingOrder);
}

bool BoosterButton::IsHighlighted() const {
    const SortingOrderApplier* applier = gameObject().GetComponent<SortingOrderApplier>();
    // An applier without a canvas counts as not lifted.
    return applier && applier->canvas;
}

void BoosterButton::Deselect() {
    if (SortingOrderApplier* applier = gameObject().GetComponent<SortingOrderApplier>())
        applier->Hide();
    UpdateButton();
}

void BoosterButton::SetUsable(bool value) {
    // The selector calls this every frame; the icon is touched only on a change.
    if (usable_ == value) return;
    usable_ = value;
    if (Image* picture = icon.Get()) picture->color.a = value ? 1.0f : kUnusableAlpha;
}

void BoosterButton::SetRaycast(bool value) {
    // This must come before UpdateButton, which returns early for an empty booster on sale and
    // would leave the button switched off.
    if (Button* b = button.Get()) b->SetInteractable(value);
    // Back on, a button gets what its count allows, not a tap it never had.
    if (value) UpdateButton();
}

}  // namespace brickyard
