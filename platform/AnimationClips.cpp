/*
 * Supplies the ready clips as values built in code, with key times in seconds. Effects that run to
 * an end finish on keys that look like rest, so dropping the pose afterwards causes no jump;
 * holding clips may stop anywhere. Standard gathers them into one table, where animators look them
 * up by name.
 */
#include "platform/AnimationClips.h"

namespace brickyard {
namespace {

// Alpha 0 means no tint. Keys that share one colour and differ only in alpha change just the
// strength of the blend, not its hue.
constexpr Color kFlashWhite{1.0f, 1.0f, 1.0f, 0.0f};
constexpr Color kWarningRed{1.0f, 0.25f, 0.25f, 0.0f};

// A board's size as a state it glides to from wherever it was.
AnimationClip BoardScale(float scale) {
    // FromCurrent overrides the first key's 1, so only its time matters: going from 0.7 to 0.85,
    // the scale is 0.775 at 0.125 s. Without Holding the board would jump back to full size at the
    // end.
    return AnimationClip{}
        .Duration(0.25f)
        .Holding()
        .FromCurrent()
        .UniformScaleKey(0.0f, 1.0f)
        .UniformScaleKey(0.25f, scale);
}

}  // namespace

// Width and height move in opposite directions (1.1 by 0.88, then 0.95 by 1.05), so the area stays
// nearly constant and it looks like a squash, not a resize.
AnimationClip AnimationClips::Land() {
    return AnimationClip{}
        .Duration(0.25f)
        .ScaleKey(0.0f, {1.0f, 1.0f})
        .ScaleKey(0.06f, {1.1f, 0.88f})
        .ScaleKey(0.14f, {0.95f, 1.05f})
        .ScaleKey(0.25f, {1.0f, 1.0f});
}

AnimationClip AnimationClips::Merge() {
    return AnimationClip{}
        .Duration(0.25f)
        .UniformScaleKey(0.0f, 1.0f)
        .UniformScaleKey(0.1f, 1.22f)
        .UniformScaleKey(0.25f, 1.0f)
        .TintKey(0.0f, kFlashWhite)
        .TintKey(0.1f, kFlashWhite.WithAlpha(0.45f))
        .TintKey(0.25f, kFlashWhite);
}

// First and last keys match, so the wrap from 0.8 back to 0 does not show.
AnimationClip AnimationClips::Blink() {
    return AnimationClip{}
        .Duration(0.8f)
        .Looping()
        .AlphaKey(0.0f, 1.0f)
        .AlphaKey(0.4f, 0.45f)
        .AlphaKey(0.8f, 1.0f)
        .UniformScaleKey(0.0f, 1.0f)
        .UniformScaleKey(0.4f, 0.92f)
        .UniformScaleKey(0.8f, 1.0f);
}

// With zero length and no hold, the animator finishes it in the same call that begins it, which
// clears the state name too.
AnimationClip AnimationClips::Default() {
    return AnimationClip{};
}

AnimationClip AnimationClips::Destroy() {
    return AnimationClip{}
        .Duration(0.25f)
        .Holding()
        .UniformScaleKey(0.0f, 1.0f)
        .UniformScaleKey(0.05f, 1.1f)
        .UniformScaleKey(0.25f, 0.0f)
        .AlphaKey(0.0f, 1.0f)
        .AlphaKey(0.25f, 0.0f);
}

AnimationClip AnimationClips::Big() {
    return BoardScale(1.0f);
}

AnimationClip AnimationClips::Middle() {
    return BoardScale(0.85f);
}

AnimationClip AnimationClips::Small() {
    return BoardScale(0.7f);
}

AnimationClip AnimationClips::Play() {
    // The swings shrink from 14 to 10 to 5 layout units, so the shake dies down before its last
    // key returns to zero.
    return AnimationClip{}
        .Duration(0.5f)
        .OffsetKey(0.0f, {0.0f, 0.0f})
        .OffsetKey(0.06f, {-14.0f, 0.0f})
        .OffsetKey(0.14f, {14.0f, 0.0f})
        .OffsetKey(0.22f, {-10.0f, 0.0f})
        .OffsetKey(0.30f, {10.0f, 0.0f})
        .OffsetKey(0.38f, {-5.0f, 0.0f})
        .OffsetKey(0.5f, {0.0f, 0.0f})
        .TintKey(0.0f, kWarningRed)
        .TintKey(0.1f, kWarningRed.WithAlpha(0.5f))
        .TintKey(0.5f, kWarningRed);
}

// Alpha rises while the burst is already growing: it is fully opaque at 0.08 s, when the scale has
// reached 0.76.
AnimationClip AnimationClips::Clear() {
    return AnimationClip{}
        .Duration(0.4f)
        .Holding()
        .UniformScaleKey(0.0f, 0.6f)
        .UniformScaleKey(0.4f, 1.4f)
        .AlphaKey(0.0f, 0.0f)
        .AlphaKey(0.08f, 1.0f)
        .AlphaKey(0.4f, 0.0f);
}

AnimationClip AnimationClips::Fade() {
    return AnimationClip{}
        .Duration(0.3f)
        .Holding()
        .AlphaKey(0.0f, 1.0f)
        .AlphaKey(0.3f, 0.0f)
        .UniformScaleKey(0.0f, 1.0f)
        .UniformScaleKey(0.3f, 0.8f);
}

// The alpha track ends early at 0.1 s and stays at 1 while the scale overshoots and settles.
AnimationClip AnimationClips::SetColor() {
    return AnimationClip{}
        .Duration(0.3f)
        .UniformScaleKey(0.0f, 0.5f)
        .UniformScaleKey(0.18f, 1.1f)
        .UniformScaleKey(0.3f, 1.0f)
        .AlphaKey(0.0f, 0.0f)
        .AlphaKey(0.1f, 1.0f);
}

AnimationClip AnimationClips::On() {
    return AnimationClip{}
        .Duration(0.2f)
        .UniformScaleKey(0.0f, 1.0f)
        .UniformScaleKey(0.08f, 1.25f)
        .UniformScaleKey(0.2f, 1.0f);
}

AnimationClip AnimationClips::Hidden() {
    return AnimationClip{}.Holding().AlphaKey(0.0f, 0.0f);
}

// Built once, on the first call. A new clip needs an entry here, since a trigger finds its clip
// only by the name in the table.
std::shared_ptr<const AnimationClipTable> AnimationClips::Standard() {
    static const auto table = std::make_shared<const AnimationClipTable>(AnimationClipTable{
        {"Land", Land()},
        {"Merge", Merge()},
        {"Blink", Blink()},
        {"Default", Default()},
        {"Destroy", Destroy()},
        {"Big", Big()},
        {"Middle", Middle()},
        {"Small", Small()},
        {"Play", Play()},
        {"Clear", Clear()},
        {"Fade", Fade()},
        {"SetColor", SetColor()},
        {"On", On()},
        {"Hidden", Hidden()},
    });
    return table;
}

}  // namespace brickyard
