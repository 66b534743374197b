#pragma once

#include <memory>
#include <string>

#include "framework/BoosterPreset.h"
#include "platform/Ref.h"
#include "shell/Panel.h"

namespace brickyard {

class Image;
class MonetizeButton;
class PriceLabel;
class Text;

// The booster purchase panel: the booster's picture, description, price and how many
// one purchase gives, with its purchase button shown a second (of real time, as game
// time stands still here) after opening. A completed purchase credits the boosters and
// closes the panel.
class BoostersPanel : public Panel {
public:
    Ref<Image> icon;
    Ref<Text> description;
    Ref<PriceLabel> priceLabel;
    Ref<Text> count;
    Ref<MonetizeButton> monetizeButton;
    std::string Item;
    // Authored: the description breaks into lines of at most this many characters at
    // spaces (0 keeps it on one line).
    int descriptionLineLength = 0;

    static constexpr float kPriceDelaySeconds = 1.0f;

    const std::shared_ptr<const BoosterPreset>& Preset() const { return preset; }

    void Init(std::shared_ptr<const BoosterPreset> offered);
    void Show() override;
    void Hide() override;
    void UpdatePanel();
    void OnPurchaseComplete();
    bool IsShown() const;

protected:
    void Start() override;
    void Wire() override;

private:
    Routine SetPriceProcess();
    void ShowMonetize(bool shown);

    std::shared_ptr<const BoosterPreset> preset;
    RoutineId priceProcess_ = 0;
};

}  // namespace brickyard
