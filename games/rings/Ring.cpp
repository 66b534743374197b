/*
 * Drives one slot's image and animator, doing nothing for whichever of the two the object lacks.
 */
#include "games/rings/Ring.h"

#include "platform/GameObject.h"

namespace brickyard {

void Ring::Awake() {
    image = gameObject().GetComponent<Image>();
    animator = gameObject().GetComponent<Animator>();
}

void Ring::SetColor(Color color) {
    // Overwrites alpha too, so a picture hidden by Clear takes the new colour's opacity.
    if (Image* picture = image.Get()) picture->color = color;
    Trigger(kColorTrigger);
}

void Ring::Fade() {
    Trigger(kFadeTrigger);
}

void Ring::Clear() {
    if (Image* picture = image.Get()) picture->color.a = 0.0f;
}

void Ring::Trigger(const char* name) {
    if (Animator* controller = animator.Get()) controller->SetTrigger(name);
}

}  // namespace brickyard
