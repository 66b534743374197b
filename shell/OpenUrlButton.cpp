/*
 * Connects the button on the same object at Start, so each click opens url_android; without a
 * button nothing is connected.
 */
#include "shell/OpenUrlButton.h"

#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/GameObject.h"

namespace brickyard {

void OpenUrlButton::Start() {
    if (Button* button = gameObject().GetComponent<Button>())
        button->onClick.Subscribe([this] { OnClick(); }, *this);
}

void OpenUrlButton::OnClick() {
    Application::OpenURL(url_android);
}

}  // namespace brickyard
