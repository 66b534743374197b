#pragma once

namespace brickyard {

class Scene;

// Starting over in the game: every stored key and every record in memory go, and the
// scene is built again as a first launch shows it.
//
// The shown scene still runs to the end of its frame (its routines, an advertisement's
// answer) and would write the old progress back through the records. So a reset is only
// asked for here, with the scene's reload; the scene's builder carries it out between
// the old scene's teardown and the new one's build, when nothing is left to write.
class ProgressReset {
public:
    // Asks for the reset and reloads the active scene at the end of the frame.
    static void Request(Scene& scene);
    // Carries out a reset asked for, if any: the store emptied in one transaction, then
    // the records dropped so that their next use reads it afresh. A store that refuses
    // keeps everything, store and records alike (logged). Returns whether it reset.
    static bool RunRequested();
};

}  // namespace brickyard
