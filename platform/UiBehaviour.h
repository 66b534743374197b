#pragma once

#include "platform/Component.h"

namespace brickyard {

// A component that the drawing and hit-testing walk reads. The walk visits every object
// once and looks at each of its components once; the role tells it what it found
// without trying every UI type in turn.
class UiBehaviour : public Component {
public:
    enum class Role { Graphic, Canvas, CanvasGroup, RectMask, Raycaster, Animator };

    Role uiRole() const { return role_; }

    // The component as a UiBehaviour, or null. As fast as a table look-up: the answer is
    // kept per concrete type, so the walk over every object does no cast per component.
    static const UiBehaviour* From(const Component& component);

protected:
    explicit UiBehaviour(Role role) : role_(role) {}

private:
    Role role_;
};

}  // namespace brickyard
