#pragma once

namespace brickyard {

// Finds out whether the GL driver rasterises on the processor (its renderer name says
// so), in a child process: a software GL driver maps tens of megabytes of code that stay
// loaded once used, and SDL's own software renderer draws the same frame for less.
class GlProbe {
public:
    // False when there is no GL at all, when the child cannot be started or answers
    // nothing within a few seconds: the window then tries an accelerated renderer as usual.
    static bool DriverIsSoftware();
};

}  // namespace brickyard
