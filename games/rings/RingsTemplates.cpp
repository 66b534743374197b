/*
 * Supplies builders that furnish an empty root object when a template is instantiated. The sizes
 * are captured by value, so a builder can run long after the call that made it. A cell is
 * assembled from the back forward, as outline, rings and clearing effect, and its controller is
 * added last and pointed at those parts. Each ring in turn carries its animator and a hidden mark.
 */
#include "games/rings/RingsTemplates.h"

#include <cmath>
#include <numbers>

#include "games/rings/NextRingController.h"
#include "games/rings/Ring.h"
#include "games/rings/RingsController.h"
#include "platform/AnimationClip.h"
#include "platform/AnimationClips.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Scene.h"

namespace brickyard {

namespace {

constexpr float kRingInset = 8.0f;
constexpr Color kOutline{1.0f, 1.0f, 1.0f, 0.45f};
constexpr float kLineShown = 0.9f;

// A picture stretched over its parent less the inset, never in the way of a tap.
Image& Picture(GameObject& parent, const char* name, const char* sprite, float inset) {
    GameObject& child = parent.scene().CreateGameObject(name, &parent);
    RectTransform& rect = child.rectTransform();
    rect.Stretch();
    // On a stretched rectangle sizeDelta is added to the parent's size, so an inset of 8 gives -16
    // and leaves 8 free on each side.
    rect.sizeDelta = {-2.0f * inset, -2.0f * inset};
    Image& image = child.AddComponent<Image>();
    image.sprite = sprite;
    image.raycastTarget = false;
    return image;
}

// Where a ring's mark sits on its outline: the radius of the ring's sprite (a fraction of
// the picture's half side) and an angle of its own, so the three marks of a full cell
// never cover each other.
struct MarkPlace {
    float radius;
    float degrees;
};

// The mark's disc against the ring picture's side, and its picture against the disc.
constexpr float kMarkSize = 0.22f;
constexpr float kMarkPicture = 0.72f;

// Anchors are fractions of the ring picture, with 0.5 at its centre, so the mark keeps its place
// on the outline when the picture is resized. Radius 0.85 at 90 degrees gives (0.5, 0.925). The
// disc's own size is fixed from ringSide.
void AddMark(Ring& ring, float ringSide, MarkPlace place) {
    GameObject& object = ring.gameObject().scene().CreateGameObject("Mark", &ring.gameObject());
    RectTransform& rect = object.rectTransform();
    const float radians = place.degrees * std::numbers::pi_v<float> / 180.0f;
    rect.SetAnchors({0.5f + 0.5f * place.radius * std::cos(radians),
                     0.5f + 0.5f * place.radius * std::sin(radians)});
    rect.sizeDelta = {ringSide * kMarkSize, ringSide * kMarkSize};
    Image& disc = object.AddComponent<Image>();
    disc.sprite = "Circle";
    disc.raycastTarget = false;
    // Half of what the picture leaves free goes to each side: a disc of 40 gets an inset of 5.6
    // and a picture of 28.8, which is 0.72 of it.
    const float inset = ringSide * kMarkSize * (1.0f - kMarkPicture) * 0.5f;
    ring.markBase = disc;
    ring.markPicture = Picture(object, "Picture", "", inset);
    object.SetActive(false);
}

Ring& AddRing(GameObject& cell, const char* name, const char* sprite, float ringSide,
              MarkPlace place) {
    Image& image = Picture(cell, name, sprite, kRingInset);
    // Alpha 0 keeps a new ring invisible while its slot is empty.
    image.color = Color{1.0f, 1.0f, 1.0f, 0.0f};
    image.gameObject().AddComponent<Animator>().SetClips(
        AnimationClipTable{{Ring::kColorTrigger, AnimationClips::SetColor()},
                           {Ring::kFadeTrigger, AnimationClips::Fade()}});
    Ring& ring = image.gameObject().AddComponent<Ring>();
    // The Ring component has to exist first, because AddMark parents the mark to its object and
    // fills in its fields.
    AddMark(ring, ringSide, place);
    return ring;
}

// The bar fades in by 0.12, stays until 0.54 and is gone at 0.9. The fade-out follows kLineShown,
// but the 0.12 key is fixed, so the length must stay above 0.2 for the keys to keep their order.
AnimationClip LineShow() {
    AnimationClip clip;
    clip.Duration(kLineShown)
        .AlphaKey(0.0f, 0.0f)
        .AlphaKey(0.12f, 0.9f)
        .AlphaKey(kLineShown * 0.6f, 0.9f)
        .AlphaKey(kLineShown, 0.0f)
        .Holding();
    return clip;
}

}  // namespace

Template::Builder RingsTemplates::Cell(Vec2 size) {
    return [size](GameObject& root) {
        root.rectTransform().sizeDelta = size;
        // Taps land on the cell wherever they fall, rings or none.
        root.AddComponent<Image>().color = Color{1.0f, 1.0f, 1.0f, 0.0f};

        Image& outline = Picture(root, "Outline", "", 2.0f);
        outline.color = kOutline;
        outline.cornerRadius = 0.2f;
        // Hidden at first, as it marks a drop target.
        outline.gameObject().SetActive(false);

        // Must use the same inset as AddRing's picture, or the marks would be sized for another
        // ring: a cell of 200 gives 184. Only the width is read, which suits a square cell.
        const float side = size.x - 2.0f * kRingInset;
        // The angles lie 120 degrees apart and each radius follows its ring's outline, spreading
        // the marks around the cell.
        Ring& big = AddRing(root, "BigRing", "Ring/Big", side, {0.85f, 90.0f});
        Ring& middle = AddRing(root, "MiddleRing", "Ring/Middle", side, {0.58f, 210.0f});
        Ring& small = AddRing(root, "SmallRing", "Ring/Small", side, {0.31f, 330.0f});

        // Created after the rings so that it is drawn over them.
        Image& effect = Picture(root, "Effect", "Circle", kRingInset);
        Animator& animator = effect.gameObject().AddComponent<Animator>();
        animator.SetClips(
            AnimationClipTable{{RingsController::kClearTrigger, AnimationClips::Clear()},
                               {"Hidden", AnimationClips::Hidden()}});
        // Starting in this state keeps the effect out of sight until the clear trigger is set.
        animator.entryState = "Hidden";

        auto& cell = root.AddComponent<RingsController>();
        cell.bigRing = big;
        cell.middleRing = middle;
        cell.smallRing = small;
        cell.outline = outline;
        cell.animatedImage = effect;
        cell.animator = animator;
    };
}

Template::Builder RingsTemplates::NextRing(Vec2 size, float verticalOffset) {
    return [size, verticalOffset](GameObject& root) {
        root.rectTransform().sizeDelta = size;
        root.AddComponent<NextRingController>().verticalOffset = verticalOffset;
    };
}

Template::Builder RingsTemplates::LineVfx() {
    // Neither size nor colour is set here; both depend on the completed line and are left to
    // whoever instantiates the bar.
    return [](GameObject& root) {
        Image& bar = root.AddComponent<Image>();
        bar.cornerRadius = 0.5f;
        // The bar lies over the cells and would otherwise catch taps meant for them.
        bar.raycastTarget = false;
        Animator& animator = root.AddComponent<Animator>();
        animator.SetClip("Show", LineShow());
        animator.entryState = "Show";
    };
}

}  // namespace brickyard
