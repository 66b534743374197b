/*
 * The toggle is the single control of the content: hide buttons switch it off instead of calling
 * Hide, which keeps its state in step with what is shown.
 */
#include "shell/Panel.h"

#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/Toggle.h"
#include "services/AdsManager.h"

namespace brickyard {

void Panel::Wire() {
    if (Toggle* toggle = showToggle.Get())
        toggle->onValueChanged.Subscribe([this](bool value) { OnOptionsToggleClick(value); },
                                         *this);
    for (const Ref<Button>& hide : hideButtons) {
        if (Button* button = hide.Get()) {
            button->onClick.Subscribe(
                [this] {
                    // Looked up at the click, so the handler keeps no raw pointer to the toggle.
                    if (Toggle* toggle = showToggle.Get()) toggle->SetIsOn(false);
                },
                *this);
        }
    }
}

void Panel::OnOptionsToggleClick(bool value) {
    if (value) {
        // Show and Hide are virtual, so a derived panel's versions run from here.
        Show();
    } else {
        Hide();
    }
}

void Panel::Show() {
    if (GameObject* shown = content.Get()) shown->SetActive(true);
    if (AdsManager* manager = AdsManager::Instance()) manager->ShowInterstitial(true);
}

void Panel::Hide() {
    if (GameObject* shown = content.Get()) shown->SetActive(false);
}

}  // namespace brickyard
