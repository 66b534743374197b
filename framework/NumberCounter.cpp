/*
 * Writes a sum to two labels, switches between them by the limit passed with each change, and then
 * fires the animator's trigger.
 */
#include "framework/NumberCounter.h"

#include <string>

#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Text.h"

namespace brickyard {

void NumberCounter::Awake() {
    if (Text* text = label.Get()) text->text = std::to_string(value);
    if (Text* text = highlightedLabel.Get()) text->gameObject().SetActive(false);
}

void NumberCounter::UpdateValue(std::int32_t newValue, std::int32_t maxValue) {
    if (newValue == value) return;
    value = newValue;
    const std::string shown = std::to_string(value);
    // The comparison is strict: with a limit of 10, a sum of 10 keeps the plain label and 11
    // brings up the highlighted one.
    const bool over = value > maxValue;
    if (Text* text = label.Get()) {
        text->text = shown;
        text->gameObject().SetActive(!over);
    }
    if (Text* text = highlightedLabel.Get()) {
        text->text = shown;
        text->gameObject().SetActive(over);
    }
    if (Animator* a = animator.Get()) a->SetTrigger(kOnTrigger);
}

}  // namespace brickyard
