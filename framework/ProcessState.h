#pragma once

namespace brickyard {

// The progress record (with its cache of game records), the booster inventory and the
// theme controller live for the whole process and read the preference store once.
// Reset drops all three, in dependency order, so that their next use reads
// PreferenceStore::Instance() afresh, as in a new process. Only tests and the headless
// driver call it (to start a case or a session on another data directory); the game
// never does. References to the old instances must not be used afterwards.
class ProcessState {
public:
    static void Reset();
};

}  // namespace brickyard
