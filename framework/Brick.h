#pragma once

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Image.h"
#include "platform/PointerHandlers.h"
#include "platform/RectTransform.h"
#include "platform/Ref.h"

namespace brickyard {

// One tappable tile of a board; the plain kind is the empty-cell marker.
class Brick : public Component, public IPointerClickHandler {
public:
    // Raised with this brick when the player taps it (only when someone listens).
    Event<Brick&> PointerClick;
    // The tile's body; its colour comes from the theme.
    Ref<Image> sprite;

    // The brick's layout rectangle: games set its anchors and position.
    RectTransform& rectTransform() const { return transform(); }

    void OnPointerClick(PointerEventData& eventData) override;
    // Destroys the brick's object at the end of the frame.
    void Destroy();
};

}  // namespace brickyard
