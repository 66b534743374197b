#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

namespace brickyard {

class GameObject;

// Tells the player once that the store file could not be read and was moved aside (the
// progress starts afresh): its line shows from the first frame until tapped or for
// kShowSeconds of real time. It sits on an object that stays active.
class StoreSetAsideNotice : public Component {
public:
    // The line on screen ("Canvas/StoreSetAside"); a tap on it hides it.
    Ref<GameObject> line;

    static constexpr const char* kText = "Saved progress could not be read and was set aside";
    static constexpr double kShowSeconds = 8;

protected:
    void Start() override;
    void Update() override;

private:
    void Hide();

    double hideAt_ = -1;
};

}  // namespace brickyard
