#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

namespace brickyard {

class Button;
class GameObject;

// The question before starting over: what is lost, with a button that resets the progress
// and one that closes the question and changes nothing. The content stops the game while
// it shows (it carries a Pause), so nothing is played under the question.
class ResetProgressPanel : public Component {
public:
    Ref<GameObject> content;
    Ref<Button> resetButton;
    Ref<Button> cancelButton;

    void Open();
    void Close();
    // Empties the store and the records, then shows the scene as a first launch does.
    void OnReset();

protected:
    void Awake() override;
};

}  // namespace brickyard
