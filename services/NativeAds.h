#pragma once

#include "platform/Component.h"

namespace brickyard {

// Shows a box advertisement (the medium rectangle and the native view in turn) while the
// screen it sits on is visible.
class NativeAds : public Component {
protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Routine ShowSoon();
};

}  // namespace brickyard
