/*
 * Paints a brick from the theme, showing a picture in place of the digit while it holds the top
 * number, and turns it through a coroutine.
 */
#include "games/merged/MergedBrick.h"

#include <limits>

#include "framework/MoveHelper.h"
#include "platform/Image.h"
#include "platform/Text.h"

namespace brickyard {

namespace {

// Lookups clamp, so this reads the last entry of any colour list.
constexpr std::int32_t kLastEntry = std::numeric_limits<std::int32_t>::max();

}  // namespace

void MergedBrick::UpdateColors(const ThemePreset& theme) {
    // The test is equality, not a threshold: with maxNumber 7, a brick raised to 8 takes the base
    // colouring.
    if (!IsMaxNumber()) {
        NumberedBrick::UpdateColors(theme);
        return;
    }
    if (Text* text = label.Get()) text->SetEnabled(false);
    if (Image* picture = labelImage.Get()) {
        picture->SetEnabled(true);
        picture->sprite = xBrick;
        picture->color = theme.LabelColor(kLastEntry);
    }
    if (Image* body = sprite.Get()) body->color = theme.SpriteColor(kLastEntry);
}

void MergedBrick::DoRotate(float rotation, Callback completion) {
    StartCoroutine(MoveHelper::DoRotation(rectTransform(), rotation, std::move(completion)));
}

}  // namespace brickyard
