/*
 * Paints one ring slot by writing colours into its images and raising animator triggers; an image,
 * animator or mark that is not set is passed over quietly.
 */
#include "games/rings/Ring.h"

#include "platform/GameObject.h"

namespace brickyard {

void Ring::Awake() {
    image = gameObject().GetComponent<Image>();
    animator = gameObject().GetComponent<Animator>();
}

void Ring::SetColor(Color color) {
    if (Image* picture = image.Get()) picture->color = color;
    Trigger(kColorTrigger);
}

void Ring::SetMark(const std::string& picture, Color base, Color ink) {
    Image* disc = markBase.Get();
    if (!disc) return;
    disc->gameObject().SetActive(!picture.empty());
    disc->color = base;
    if (Image* symbol = markPicture.Get()) {
        symbol->sprite = picture;
        symbol->color = ink;
    }
}

void Ring::Fade() {
    Trigger(kFadeTrigger);
}

void Ring::Clear() {
    // Only the alpha drops here; SetColor later assigns the whole colour, alpha included, so the
    // ring shows again.
    if (Image* picture = image.Get()) picture->color.a = 0.0f;
    SetMark("", {}, {});
}

void Ring::Trigger(const char* name) {
    if (Animator* controller = animator.Get()) controller->SetTrigger(name);
}

}  // namespace brickyard
