/*
 * Connects a click on the object's own button to Application::Quit; without a button nothing is
 * subscribed.
 */
#include "shell/QuitButton.h"

#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/GameObject.h"

namespace brickyard {

void QuitButton::Start() {
    if (Button* button = gameObject().GetComponent<Button>())
        button->onClick.Subscribe([] { Application::Quit(); }, *this);
}

}  // namespace brickyard
