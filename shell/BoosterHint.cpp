/*
 * Shows a hint line and hides it on request or once the deadline in hideAt_ has passed; each Show
 * or Flash replaces both the text and the deadline of the one before.
 */
#include "shell/BoosterHint.h"

#include "platform/GameObject.h"
#include "platform/Text.h"
#include "platform/Time.h"

namespace brickyard {

void BoosterHint::Show(const std::string& hint) {
    Put(hint);
    hideAt_ = -1.0;
}

void BoosterHint::Flash(const std::string& hint) {
    Put(hint);
    // A flash at 12.0 s is hidden by the first Update at or after 14.0 s.
    hideAt_ = Time::realtimeSinceStartup() + kFlashSeconds;
}

void BoosterHint::Hide() {
    if (GameObject* shown = line.Get()) shown->SetActive(false);
    hideAt_ = -1.0;
}

std::string BoosterHint::Shown() const {
    const GameObject* shown = line.Get();
    const Text* label = text.Get();
    return shown && shown->activeSelf() && label ? label->text : std::string();
}

void BoosterHint::Put(const std::string& hint) {
    if (Text* label = text.Get()) label->text = hint;
    if (GameObject* shown = line.Get()) shown->SetActive(!hint.empty());
}

void BoosterHint::Update() {
    if (hideAt_ >= 0.0 && Time::realtimeSinceStartup() >= hideAt_) Hide();
}

}  // namespace brickyard
