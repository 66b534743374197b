#pragma once

namespace brickyard {

class GameApp;

// The window's frame loop: input, a frame on the wall clock, a redraw when the picture
// changed. An idle game sleeps on the event queue instead of spinning.
class DesktopLoop {
public:
    static int Run(GameApp& app);
};

}  // namespace brickyard
