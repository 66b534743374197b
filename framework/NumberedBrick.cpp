/*
 * Paints a numbered brick from the current theme and runs its timed motions. From Start on, theme
 * changes and SetColorIndex both lead to UpdateColors, which reads the stored colour index. The
 * landing, merging and destroying animations fire a trigger and leave the completion to a timer,
 * so game flow never waits on the animator. Paths run either as a chain of single moves, each
 * started by the end of the one before, or as one glide when motion is reduced.
 */
#include "framework/NumberedBrick.h"

#include <string>
#include <utility>

#include "framework/MoveHelper.h"
#include "framework/ThemeController.h"
#include "platform/GameObject.h"
#include "platform/Motion.h"

namespace brickyard {

namespace {

// One walk along a path: each finished move starts the next from the front of the list.
struct PathWalk : std::enable_shared_from_this<PathWalk> {
    Ref<NumberedBrick> brick;
    std::shared_ptr<std::vector<Vec2>> positions;
    Callback completion;

    // Runs once per position and once more at the end, so an empty list and a finished walk
    // complete through the same branch.
    void Step() {
        if (positions->empty()) {
            if (completion) completion();
            return;
        }
        // Copied before the erase, which would leave a reference to the front dangling. The list
        // is shared with the caller, who sees only the positions not yet begun: of three, two
        // remain during the first move.
        const Vec2 next = positions->front();
        positions->erase(positions->begin());
        // The callback's shared pointer is what keeps the walk alive between moves, since nothing
        // else holds it once DoLocalPath returns.
        brick->DoLocalMove(next, [self = shared_from_this()] { self->Step(); });
    }
};

}  // namespace

void NumberedBrick::Awake() {
    // An animator assigned beforehand is kept.
    if (!animator) animator = gameObject().GetComponent<Animator>();
}

void NumberedBrick::Start() {
    ThemeController& themes = ThemeController::Instance();
    UpdateColors(themes.CurrentTheme());
    // Bound to this component: the subscription ends with the brick's destruction, even
    // when the controller has been replaced meanwhile (a new session of the driver).
    themes.ThemeChanged.Subscribe([this](const ThemePreset& theme) { UpdateColors(theme); }, *this);
}

void NumberedBrick::OnDestroy() {
    isDestroyed = true;
}

// The number is stored even when there is no label to show it.
void NumberedBrick::SetNumber(std::int32_t value) {
    number = value;
    if (Text* text = label.Get()) text->text = std::to_string(value);
}

void NumberedBrick::SetColorIndex(std::int32_t value) {
    colorIndex = value;
    UpdateColors(ThemeController::Instance().CurrentTheme());
}

void NumberedBrick::UpdateColors(const ThemePreset& theme) {
    const LabelType type = theme.label.labelType;
    if (Text* text = label.Get()) {
        text->SetEnabled(type == LabelType::Text);
        text->color = theme.LabelColor(colorIndex);
    }
    if (Image* picture = labelImage.Get()) {
        const bool pictures = type == LabelType::Sprite;
        picture->SetEnabled(pictures);
        const SpritesCollection& collection = theme.label.collection;
        // With an empty collection there is nothing to pick from, so the picture keeps its
        // previous sprite and colour.
        if (pictures && !collection.sprites.empty()) {
            picture->sprite = collection.Sprite(colorIndex);
            picture->color = theme.LabelColor(colorIndex);
        }
    }
    if (Image* body = sprite.Get()) body->color = theme.SpriteColor(colorIndex);
}

// Lasts until the next UpdateColors, which enables the label again in a text theme.
void NumberedBrick::DisableNumber() {
    if (Text* text = label.Get()) text->SetEnabled(false);
}

void NumberedBrick::SetTrigger(const std::string& trigger) {
    // The timers below carry the game on; a brick without an animator just does not move.
    if (Animator* controller = animator.Get()) controller->SetTrigger(trigger);
}

void NumberedBrick::AfterAnimation(Callback completion) {
    MoveHelper::DelayedCall(*this, kAnimationDelay, std::move(completion));
}

void NumberedBrick::DoBlinkingAnimation() {
    SetTrigger("Blink");
}

void NumberedBrick::DoStopBlinking() {
    SetTrigger("Default");
}

void NumberedBrick::DoLandingAnimation(Callback completion) {
    SetTrigger("Land");
    AfterAnimation(std::move(completion));
}

void NumberedBrick::DoMergingAnimation(Callback completion) {
    SetTrigger("Merge");
    AfterAnimation(std::move(completion));
}

void NumberedBrick::DoDestroyAnimation(Callback completion) {
    SetTrigger("Destroy");
    // The completion runs first, while the brick still exists. The lambda holds a Ref rather than
    // a bare this, so a brick removed by the completion is noticed and not destroyed twice.
    AfterAnimation([self = Ref<NumberedBrick>(this), completion = std::move(completion)] {
        if (completion) completion();
        // The completion may already have taken the brick away.
        if (NumberedBrick* brick = self.Get()) brick->Destroy();
    });
}

// Only builds the routine; nothing moves until a component starts it.
Routine NumberedBrick::LocalMove(Vec2 target, Callback completion) {
    return MoveHelper::DoLocalMove(rectTransform(), target, moveDuration, std::move(completion));
}

void NumberedBrick::DoLocalMove(Vec2 target, Callback completion) {
    StartCoroutine(LocalMove(target, std::move(completion)));
}

void NumberedBrick::DoLocalPath(std::shared_ptr<std::vector<Vec2>> positions, Callback completion) {
    // Motion is looked at once, when the path starts; a walk already under way keeps its steps.
    if (Motion::IsReduced() && positions && !positions->empty()) {
        // One short glide along the whole route rather than a couple of frames per cell.
        std::vector<Vec2> route = std::exchange(*positions, {});
        // Worked out before the route is moved away in the next call. Five positions at the
        // default 0.1 ask for 0.5 in all.
        const float duration = moveDuration * static_cast<float>(route.size());
        StartCoroutine(MoveHelper::DoLocalPath(rectTransform(), std::move(route), duration,
                                               std::move(completion)));
        return;
    }
    // Must be owned by a shared_ptr, because Step calls shared_from_this.
    auto walk = std::make_shared<PathWalk>();
    walk->brick = this;
    // A null list becomes an empty one, so the walk completes at once instead of dereferencing
    // null.
    walk->positions = positions ? std::move(positions) : std::make_shared<std::vector<Vec2>>();
    walk->completion = std::move(completion);
    walk->Step();
}

void NumberedBrick::DoLocalPath(std::vector<Vec2> positions, Callback completion) {
    DoLocalPath(std::make_shared<std::vector<Vec2>>(std::move(positions)), std::move(completion));
}

}  // namespace brickyard
