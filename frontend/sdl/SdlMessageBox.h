#pragma once

#include <string>

namespace brickyard {

// A message a window player must see before the process ends, when it ends before any
// window opens (its standard error goes nowhere they look).
class SdlMessageBox {
public:
    // Shows a modal error box and waits for it to be dismissed; false when there is no
    // display to show it on.
    static bool ShowError(const std::string& title, const std::string& message);
};

}  // namespace brickyard
