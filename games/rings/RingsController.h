#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "framework/NumberedBrick.h"
#include "games/rings/Ring.h"
#include "games/rings/RingsRules.h"
#include "platform/Event.h"
#include "platform/Image.h"
#include "platform/Routine.h"

namespace brickyard {

// A cell of the rings board (and the picture of the waiting set): three slots for rings
// of three sizes, each empty or of one colour. It fits, takes and clears rings and paints
// them in the current theme's sprite colours. Its number is not used.
class RingsController : public NumberedBrick {
public:
    static constexpr std::int32_t emptyColor = RingsRules::kEmpty;
    static constexpr const char* kClearTrigger = "Clear";
    static constexpr const char* kNotEnoughColors = "Current theme has not enough ring colors";
    // Cleared slots empty at once; their pictures fade this much later.
    static constexpr float kFadeDelay = 0.25f;

    // Raised with the colour when the cell is full with three rings of it.
    Event<std::int32_t> MergeColor;
    // Authored.
    Ref<Ring> bigRing;
    Ref<Ring> middleRing;
    Ref<Ring> smallRing;
    Ref<Image> outline;
    Ref<Image> animatedImage;
    // The animator inherited from NumberedBrick plays the clearing effect.

    RingCell ringStates = RingsRules::kEmptyCell;

    RingsController();

    // The pictures in slot order: big, middle, small.
    std::array<Ring*, 3> Rings() const;
    Vec2 Position() const;
    bool IsFull() const { return RingsRules::IsFull(ringStates); }
    bool IsEmpty() const { return RingsRules::IsEmpty(ringStates); }
    std::int32_t FreeStates() const { return RingsRules::FreeStates(ringStates); }
    std::vector<std::int32_t> GetColors() const { return RingsRules::GetColors(ringStates); }
    bool CanMerge(const RingCell& values) const { return RingsRules::CanMerge(ringStates, values); }
    // Puts a set in (overwriting taken slots: callers test CanMerge), then tests for one
    // colour.
    void Merge(const RingCell& values);
    // Shows these slots as they are (a board resumed or rebuilt), with no one-colour test.
    void Show(const RingCell& values);
    // Puts one ring into an empty slot; a taken slot stays as it is.
    void Merge(std::int32_t index, std::int32_t value);
    // Clears every ring, one clearing per distinct colour.
    void Clear();
    void Clear(std::int32_t color);
    // Empties the colour's slots at once and fades their pictures kFadeDelay later.
    Routine ClearColors(std::int32_t color);
    void Highlight(bool value);
    void CheckForOneColor();
    void Animate(std::int32_t color);
    void UpdateColors(const ThemePreset& theme) override;

private:
    static const ThemePreset& Theme();
};

}  // namespace brickyard
