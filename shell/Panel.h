#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace brickyard {

class Button;
class GameObject;
class Toggle;

// Opens and closes a section of the screen from a toggle; its hide buttons turn the
// toggle off. Every opening asks for an interstitial advertisement (paced by the ad
// manager).
class Panel : public Component {
public:
    Ref<Toggle> showToggle;
    std::vector<Ref<Button>> hideButtons;
    Ref<GameObject> content;

    virtual void Show();
    virtual void Hide();
    void OnOptionsToggleClick(bool value);

protected:
    void Awake() override { Wire(); }
    // Connects the toggle and the hide buttons.
    virtual void Wire();
};

}  // namespace brickyard
