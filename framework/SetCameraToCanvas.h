#pragma once

#include "platform/Canvas.h"
#include "platform/Component.h"
#include "platform/Ref.h"

namespace brickyard {

// Gives the drawing layer of an object created at run time (a game's board) the
// screen's main camera, which a template cannot refer to.
class SetCameraToCanvas : public Component {
public:
    // The first drawing layer on the object or below it, looked up once; null when
    // there is none.
    Canvas* canvas();

protected:
    void Start() override;

private:
    Ref<Canvas> canvas_;
    bool searched_ = false;
};

}  // namespace brickyard
