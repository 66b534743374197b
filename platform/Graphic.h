#pragma once

#include "platform/Color.h"
#include "platform/DrawList.h"
#include "platform/Tracked.h"
#include "platform/UiBehaviour.h"

namespace brickyard {

// Something drawn in its object's rectangle: a colour with alpha and a switch for
// whether it takes taps. A graphic is drawn only under a Canvas; it takes taps only when
// its drawing layer has a GraphicRaycaster (see UiDrawOrder).
class Graphic : public UiBehaviour {
public:
    Color color = Color::White();
    Tracked<bool> raycastTarget{true};  // tracked: hit tests keep their targets

    // The tint a selectable puts over its graphic (dimmed while not interactable). Kept
    // apart from `color`, which game code owns.
    Color stateTint() const { return stateTint_; }
    void SetStateTint(Color tint) { stateTint_ = tint; }
    // `color` times the state tint.
    Color DisplayColor() const;

    // Fills the kind-specific part of a draw command whose centre, size (already times
    // `scale`, the graphic's scale on screen), rotation and colour are set. False when
    // there is nothing to draw (an empty text).
    virtual bool Describe(DrawCommand& command, Vec2 scale) const = 0;

protected:
    Graphic() : UiBehaviour(Role::Graphic) {}

private:
    Color stateTint_ = Color::White();
};

}  // namespace brickyard
