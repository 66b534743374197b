/*
 * Offers one booster for sale. Init stores the preset and opens the panel; UpdatePanel fills in
 * the texts and starts a delayed routine that reveals the purchase button and gives it the price.
 * priceProcess_ holds the id of that routine while it waits and is 0 otherwise, which lets Hide
 * and a repeated UpdatePanel cancel it. The purchase button's completion event credits the booster
 * and closes the panel.
 */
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
namespace {

// Breaks at spaces into lines of at most `length` characters; a longer word keeps its line.
std::string Wrap(const std::string& text, int length) {
    // Zero or less turns wrapping off, which also keeps a negative length out of the unsigned
    // comparison below.
    if (length <= 0) return text;
    std::string wrapped;
    std::size_t lineStart = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(start, end - start);
        // The 1 is the joining space. With length 10, "Clears one row" keeps "Clears one" together
        // (6 + 1 + 3 = 10), then "row" would make 14 and starts a new line.
        if (!wrapped.empty() &&
            wrapped.size() - lineStart + 1 + word.size() > static_cast<std::size_t>(length)) {
            wrapped += '\n';
            lineStart = wrapped.size();
        } else if (!wrapped.empty()) {
            wrapped += ' ';
        }
        wrapped += word;
        start = end + 1;
    }
    return wrapped;
}

}  // namespace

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
    // Set before Show, because UpdatePanel does nothing without a preset.
    preset = std::move(offered);
    Show();
}

void BoostersPanel::Show() {
    UpdatePanel();
    if (GameObject* shown = content.Get()) shown->SetActive(true);
}

void BoostersPanel::Hide() {
    // A routine left waiting would reveal the purchase button after the panel had closed.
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
    // The game id is part of the key, so the same booster is a separate item in each game.
    Item = UserProgress::Current().CurrentGameId() + preset->name;
    if (Image* picture = icon.Get()) picture->sprite = preset->Icon;
    if (Text* text = count.Get()) text->text = "x " + std::to_string(preset->CountToBuy);
    if (Text* text = description.Get())
        text->text = Wrap(preset->Description, descriptionLineLength);
    if (PriceLabel* label = priceLabel.Get()) label->SetPrice(Item, preset->Price);
    // Refreshing an open panel restarts the delay, so two routines never wait at once.
    if (priceProcess_ != 0) StopCoroutine(priceProcess_);
    ShowMonetize(false);
    priceProcess_ = StartCoroutine(SetPriceProcess());
}

Routine BoostersPanel::SetPriceProcess() {
    co_await WaitForSecondsRealtime{kPriceDelaySeconds};
    // Cleared before the price is set: a price already covered can complete the purchase at once,
    // and the resulting Hide must not try to stop the routine it is running in.
    priceProcess_ = 0;
    ShowMonetize(true);
    if (MonetizeButton* button = monetizeButton.Get()) button->SetPrice(Item, preset->Price);
}

void BoostersPanel::OnPurchaseComplete() {
    if (preset) BoostersController::Instance().OnBoosterPurchased(*preset);
    Hide();
}

}  // namespace brickyard
