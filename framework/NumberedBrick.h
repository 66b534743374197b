#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/Brick.h"
#include "framework/Callback.h"
#include "framework/ThemePreset.h"
#include "platform/Animator.h"
#include "platform/Routine.h"
#include "platform/Text.h"

namespace brickyard {

// A brick with a number and a colour index that picks its colours (and, in picture
// themes, its picture) from the current theme; it recolours itself on every theme
// change from its start until it is destroyed. Its animation controller has the triggers
// "Land", "Merge", "Blink", "Default" and "Destroy".
class NumberedBrick : public Brick {
public:
    // How long the landing, merging and destroying animations keep the caller waiting.
    static constexpr float kAnimationDelay = 0.25f;

    // Shows the number in decimal; may be absent.
    Ref<Text> label;
    // Shows a picture instead of the number in picture themes; may be absent.
    Ref<Image> labelImage;
    // Duration of one LocalMove.
    float moveDuration = 0.1f;
    // The brick's animation controller; the object's own when left unset.
    Ref<Animator> animator;

    std::int32_t Number() const { return number; }
    // Stores the value and writes it on the label, when there is one.
    void SetNumber(std::int32_t value);
    std::int32_t ColorIndex() const { return colorIndex; }
    // Stores the index and recolours the brick from the current theme.
    void SetColorIndex(std::int32_t value);
    // True once the brick's object has been destroyed (from its destroy callbacks on).
    bool IsDestroyed() const { return isDestroyed || Component::IsDestroyed(); }

    // Colours the label, the picture and the body from the theme; every index is clamped
    // into the list it reads.
    virtual void UpdateColors(const ThemePreset& theme);
    // Hides the number.
    void DisableNumber();

    void DoBlinkingAnimation();
    void DoStopBlinking();
    // Each fires its trigger and calls the completion kAnimationDelay later.
    void DoLandingAnimation(Callback completion = {});
    void DoMergingAnimation(Callback completion = {});
    // As above; then the brick's object goes away at the end of that frame. The brick
    // stays visible meanwhile, so the caller empties its board cell at once.
    void DoDestroyAnimation(Callback completion = {});

    // A straight glide of the anchored position to the target over moveDuration; the
    // caller starts it on a component of its choice.
    Routine LocalMove(Vec2 target, Callback completion = {});
    // Starts LocalMove on this brick.
    void DoLocalMove(Vec2 target, Callback completion = {});
    // Walks through the positions in order, one LocalMove each, taking every position
    // off the front of the list as it goes; an empty list completes at once. With motion
    // reduced the list is taken whole and walked as one short glide.
    void DoLocalPath(std::shared_ptr<std::vector<Vec2>> positions, Callback completion = {});
    void DoLocalPath(std::vector<Vec2> positions, Callback completion = {});

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void SetTrigger(const std::string& trigger);
    void AfterAnimation(Callback completion);

private:
    std::int32_t number = 0;
    std::int32_t colorIndex = 0;
    bool isDestroyed = false;
};

}  // namespace brickyard
