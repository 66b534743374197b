#pragma once

#include <memory>

#include "platform/AnimationClip.h"

namespace brickyard {

// The ready clips, each named after the trigger that plays it. Effects return the object
// to rest when they end; states (Big, Middle, Small, Destroy, Fade, Clear, Hidden) keep
// their last pose.
class AnimationClips {
public:
    static AnimationClip Land();      // a squash on touching down
    static AnimationClip Merge();     // a pop with a light flash
    static AnimationClip Blink();     // pulses until another clip replaces it ("Default")
    static AnimationClip Default();   // back to rest at once
    static AnimationClip Destroy();   // shrinks and fades away, and stays gone
    static AnimationClip Big();       // board at full size
    static AnimationClip Middle();    // board set back a little (locked or lost game)
    static AnimationClip Small();     // board shrunk out of the way (purchase panel)
    static AnimationClip Play();      // a warning shake with a red flash
    static AnimationClip Clear();     // a burst that grows, flares and fades out
    static AnimationClip Fade();      // fades out, and stays faded
    static AnimationClip SetColor();  // grows back in from nothing (a new colour)
    static AnimationClip On();        // a bump for a changed counter
    static AnimationClip Hidden();    // invisible at once (rest state of an effect picture)

    // Every clip above under its name; one shared table for all animators that use it.
    static std::shared_ptr<const AnimationClipTable> Standard();
};

}  // namespace brickyard
