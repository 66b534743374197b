#include "shell/BoostersPanel.h"

#include "framework/BoostersController.h"
#include "framework/UserProgress.h"
#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Text.h"
#include "shell/MonetizeButton.h"
#include "shell/PriceLabel.h"

namespace brickyard {

void BoostersPanel::Wire() {
    // Its toggle is not its own: the selector opens it for an empty booster.
    for (const Ref<Button>& hide : hideButtons) {
        if (Button* button = hide.Get()) button->onClick.Subscribe([this] { Hide(); }, *this);
    }
}

void BoostersPanel::Start() {
    if (MonetizeButton* button = monetizeButton.Get())
        button->PurchaseComplete.Subscribe([this] { OnPurchaseComplete(); }, *this);
}

void BoostersPanel::Init(std::shared_ptr<const BoosterPreset> offered) {
    preset = std::move(offered);
    Show();
}

void BoostersPanel::Show() {
    UpdatePanel();
    if (GameObject* shown = content.Get()) shown->SetActive(true);
}

void BoostersPanel::Hide() {
    if (priceProcess_ != 0) StopCoroutine(priceProcess_);
    priceProcess_ = 0;
    // Hidden with the panel, so every opening waits its second before offering a purchase.
    ShowMonetize(false);
    if (GameObject* shown = content.Get()) shown->SetActive(false);
}

bool BoostersPanel::IsShown() const {
    const GameObject* shown = content.Get();
    return shown && shown->activeInHierarchy();
}

void BoostersPanel::ShowMonetize(bool shown) {
    if (MonetizeButton* button = monetizeButton.Get()) button->gameObject().SetActive(shown);
}

void BoostersPanel::UpdatePanel() {
    if (!preset) return;
    Item = UserProgress::Current().CurrentGameId() + preset->name;
    if (Image* picture = icon.Get()) picture->sprite = preset->Icon;
    if (Text* text = count.Get()) text->text = "x " + std::to_string(preset->CountToBuy);
    if (Text* text = description.Get()) text->text = preset->Description;
    if (PriceLabel* label = priceLabel.Get()) label->SetPrice(Item, preset->Price);
    if (priceProcess_ != 0) StopCoroutine(priceProcess_);
    ShowMonetize(false);
    priceProcess_ = StartCoroutine(SetPriceProcess());
}

Routine BoostersPanel::SetPriceProcess() {
    co_await WaitForSecondsRealtime{kPriceDelaySeconds};
    priceProcess_ = 0;
    ShowMonetize(true);
    if (MonetizeButton* button = monetizeButton.Get()) button->SetPrice(Item, preset->Price);
}

void BoostersPanel::OnPurchaseComplete() {
    if (preset) BoostersController::Instance().OnBoosterPurchased(*preset);
    Hide();
}

}  // namespace brickyard
