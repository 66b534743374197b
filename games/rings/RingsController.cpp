/*
 * Keeps a cell's three slots as numbers in ringStates and repaints the pictures from them after a
 * change. The numbers lead and the pictures follow: a clearing empties slots at once, then fades
 * the rings after a wait. Merging a whole set ends with the one-colour test, which raises
 * MergeColor and plays the effect, but removes no rings itself.
 */
#include "games/rings/RingsController.h"

#include "framework/ThemeController.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Motion.h"

namespace brickyard {

RingsController::RingsController() {
    MergeColor.Subscribe([](std::int32_t) {});
}

const ThemePreset& RingsController::Theme() {
    return ThemeController::Instance().CurrentTheme();
}

std::array<Ring*, 3> RingsController::Rings() const {
    return {bigRing.Get(), middleRing.Get(), smallRing.Get()};
}

Vec2 RingsController::Position() const {
    return transform().position();
}

void RingsController::Merge(const RingCell& values) {
    ringStates = RingsRules::Merged(ringStates, values);
    UpdateColors(Theme());
    CheckForOneColor();
}

void RingsController::Show(const RingCell& values) {
    ringStates = values;
    UpdateColors(Theme());
}

void RingsController::Merge(std::int32_t index, std::int32_t value) {
    std::int32_t& slot = ringStates.at(static_cast<std::size_t>(index));
    if (slot != emptyColor) return;
    slot = value;
    UpdateColors(Theme());
}

void RingsController::Clear() {
    // With slots 2, 2, 5 the first step empties both 2s, so the second slot is skipped and two
    // clearings start, not three.
    for (const std::int32_t state : ringStates) {
        // A colour met again was emptied by its first clearing already.
        if (state != emptyColor) Clear(state);
    }
}

void RingsController::Clear(std::int32_t color) {
    StartCoroutine(ClearColors(color));
}

Routine RingsController::ClearColors(std::int32_t color) {
    if (color < 0 || static_cast<std::size_t>(color) >= Theme().spriteColors.size()) {
        Log::Error(kNotEnoughColors);
        co_return;
    }
    // The rings are held as Refs across the wait and looked up again after it, since a ring may be
    // destroyed meanwhile.
    std::vector<Ref<Ring>> cleared;
    const std::array<Ring*, 3> rings = Rings();
    for (std::size_t i = 0; i < ringStates.size(); ++i) {
        if (ringStates[i] != color) continue;
        // Emptied before the wait, so that CanMerge and IsFull already see the slot as free while
        // its picture is still visible.
        ringStates[i] = emptyColor;
        if (rings[i]) cleared.emplace_back(*rings[i]);
    }
    co_await WaitForSeconds{Motion::Duration(kFadeDelay)};
    Animate(color);
    for (const Ref<Ring>& ring : cleared) {
        if (Ring* picture = ring.Get()) picture->Fade();
    }
}

void RingsController::Highlight(bool value) {
    if (Image* image = outline.Get()) image->gameObject().SetActive(value);
}

void RingsController::CheckForOneColor() {
    const std::optional<std::int32_t> color = RingsRules::OneColor(ringStates);
    if (!color) return;
    MergeColor.Raise(*color);
    Animate(*color);
}

void RingsController::Animate(std::int32_t color) {
    if (Image* image = animatedImage.Get()) image->color = Theme().SpriteColor(color);
    SetTrigger(kClearTrigger);
}

void RingsController::UpdateColors(const ThemePreset& theme) {
    const std::array<Ring*, 3> rings = Rings();
    // All three are blanked first, because the loop below passes over empty slots and would leave
    // their old rings showing.
    for (Ring* ring : rings) {
        if (ring) ring->Clear();
    }
    for (std::size_t i = 0; i < ringStates.size(); ++i) {
        const std::int32_t color = ringStates[i];
        if (color < 0) continue;
        // Colours index the theme's list directly: with 8 sprite colours, 7 is the last that can
        // be painted. The slots after a refused one stay blank.
        if (static_cast<std::size_t>(color) >= theme.spriteColors.size()) {
            Log::Error(kNotEnoughColors);
            return;
        }
        if (!rings[i]) continue;
        rings[i]->SetColor(theme.spriteColors[static_cast<std::size_t>(color)]);
        // A theme that draws numbers as pictures marks each ring colour with its picture.
        if (theme.label.labelType == LabelType::Sprite)
            rings[i]->SetMark(theme.label.collection.Sprite(color), theme.SpriteColor(color),
                              theme.LabelColor(color));
    }
}

}  // namespace brickyard
