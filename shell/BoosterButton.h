#pragma once

#include <memory>

#include "framework/BoosterPreset.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Ref.h"

namespace brickyard {

class Button;
class GameObject;
class Image;
class Text;

// One booster of the row under the board: its icon and how many the player holds, or,
// when none are left and the game sells boosters, an empty badge inviting a purchase.
// A tap on a held booster lifts the button above the dimmed screen; every tap raises
// Select for the selector to arm the booster or open its purchase panel.
class BoosterButton : public Component {
public:
    using PresetRef = std::shared_ptr<const BoosterPreset>;

    Ref<Image> icon;
    Ref<Button> button;
    Ref<GameObject> counter;
    Ref<GameObject> counterEmpty;
    Ref<Text> countText;
    Ref<Text> emptyText;
    // (preset, isPurchased) on every tap.
    Event<const PresetRef&, bool> Select;
    int highlightSortingOrder = 0;
    bool canBuy = true;

    const PresetRef& Preset() const { return preset; }
    bool IsPurchased() const;

    void Init(PresetRef preset, int highlightSortingOrder, bool canBuy);
    void UpdateButton();
    void OnClick();
    void Highlight();
    void Deselect();
    // Off while the game is over; on restores what the count allows.
    void SetRaycast(bool value);
    bool IsHighlighted() const;
    // A held booster with nothing to act on (Undo before any move) looks dimmed and is
    // not lifted when tapped; the tap still raises Select, so the selector can say why.
    void SetUsable(bool value);
    bool IsUsable() const { return usable_; }

    // The icon's opacity while the booster has nothing to act on.
    static constexpr float kUnusableAlpha = 0.35f;

protected:
    void Awake() override;

private:
    void OnButtonUpdate(const BoosterPreset& updated);

    PresetRef preset;
    bool usable_ = true;
};

}  // namespace brickyard
