/*
 * Turns a layout into registered templates and the merged game's object tree. Register derives one
 * brick style from the layout and registers two brick templates, plus a game template that runs
 * Build. Build composes the shared board, adds the panel, field, waiting area and hint under it,
 * then hands the parts to the controller through its fields. The brick templates have to be
 * registered before Build runs, since it loads both by name.
 */
#include "games/merged/MergedScene.h"

#include <algorithm>
#include <string>

#include "framework/BrickTemplates.h"
#include "framework/GameRoot.h"
#include "framework/GameSounds.h"
#include "framework/SetThemeColor.h"
#include "framework/SoundCollection.h"
#include "framework/TemplateParts.h"
#include "games/merged/GameController_Merged.h"
#include "games/merged/MergedBrick.h"
#include "games/merged/NextBrickController.h"
#include "platform/AnimationClip.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Scene.h"

namespace brickyard {

namespace {

constexpr float kBackgroundPadding = 12.0f;
constexpr float kBrickInset = 2.0f;
constexpr float kHintSize = 56.0f;
constexpr const char* kHintTrigger = "Pulse";

// A quiet loop: the hint swells a little and settles, over and over.
AnimationClip HintClip() {
    // The last keys, at the full 1.4 seconds, repeat the first ones, so the loop restarts without
    // a jump in size or alpha.
    return AnimationClip{}
        .Duration(1.4f)
        .Looping()
        .UniformScaleKey(0.0f, 1.0f)
        .UniformScaleKey(0.7f, 1.15f)
        .UniformScaleKey(1.4f, 1.0f)
        .AlphaKey(0.0f, 0.55f)
        .AlphaKey(0.7f, 0.9f)
        .AlphaKey(1.4f, 0.55f);
}

NextBrickController& AddWaitingArea(GameObject& board, const MergedLayout& layout) {
    GameObject& object = TemplateParts::Child(board, "NextBrick");
    RectTransform& rect = object.rectTransform();
    // Two cells each way: a pair fits in either orientation.
    TemplateParts::Centre(rect, layout.nextBrickPosition,
                          {2.0f * layout.cellSize, 2.0f * layout.cellSize});
    // The size above is in full-scale units and shrinks with this scale: with cellSize 100 and
    // homeScale 0.5, the 200 wide area shows 100 wide at home.
    rect.localScale = {layout.homeScale, layout.homeScale, 1.0f};
    // Takes the taps between the bricks, and all of them while a booster switches the
    // bricks' own hit tests off.
    object.AddComponent<Image>().color = Color{1.0f, 1.0f, 1.0f, 0.0f};
    NextBrickController& area = object.AddComponent<NextBrickController>();
    area.verticalOffset = layout.verticalOffset;
    return area;
}

GameObject& AddTurnHint(GameObject& board, const MergedLayout& layout) {
    GameObject& object = TemplateParts::Child(board, "TurnHint");
    // Measured from centre to centre. With cellSize 100 and homeScale 0.5, the scaled area reaches
    // 50 from its centre and the hint sits at 106, so half a hint's width, 28, stays free between
    // them.
    const float beside = layout.cellSize * layout.homeScale + kHintSize;
    TemplateParts::Centre(object.rectTransform(),
                          {layout.nextBrickPosition.x + beside, layout.nextBrickPosition.y},
                          {kHintSize, kHintSize});
    Image& image = object.AddComponent<Image>();
    image.sprite = "Restart";  // a clockwise loop, the way a tap turns the pair
    image.raycastTarget = false;
    object.AddComponent<SetThemeColor>().colorType = SetThemeColor::ColorType::Text;
    Animator& animator = object.AddComponent<Animator>();
    animator.SetClips(AnimationClipTable{{kHintTrigger, HintClip()}});
    // Has to be the key the clip was stored under, which is why both use kHintTrigger.
    animator.entryState = kHintTrigger;
    // Starts hidden, as no pair is waiting yet while the game is being built.
    object.SetActive(false);
    return object;
}

}  // namespace

MergedLayout MergedScene::LoadLayout() {
    MergedLayout layout =
        TemplateParts::LoadLayout(kLayoutAsset, MergedLayout{}, &MergedLayout::Unplayable);
    // Comes after the load, so it gets the coin chance of whichever layout was chosen, the asset's
    // or the built-in one.
    TemplateParts::KeepCoinChance(kLayoutAsset, layout.coinProbability);
    return layout;
}

void MergedScene::Register() {
    Register(LoadLayout());
}

void MergedScene::Register(const MergedLayout& layout) {
    BrickTemplates::Style style;
    style.size = {layout.BrickSize(), layout.BrickSize()};
    style.inset = kBrickInset;
    // The number scales with the brick: a brick size of 100 gives a font size of 46.
    style.fontSize = layout.BrickSize() * 0.46f;
    style.moveDuration = layout.moveDuration;
    Resources::RegisterTemplate(
        kBrickTemplate,
        BrickTemplates::NumberedBrick(style, [](GameObject& root) -> NumberedBrick& {
            MergedBrick& brick = root.AddComponent<MergedBrick>();
            brick.xBrick = kXBrickSprite;
            brick.maxNumber = GameController_Merged::MaxNumber;
            return brick;
        }));
    // Shares the bricks' style, so an empty tile and the brick that covers it are built from the
    // same size and inset.
    Resources::RegisterTemplate(kEmptyBrickTemplate, BrickTemplates::EmptyBrick(style));
    // The layout is captured by value because the template runs after this call, when the caller's
    // layout may be gone.
    Resources::RegisterTemplate(kTemplate, [layout](GameObject& root) { Build(root, layout); });
}

GameController_Merged& MergedScene::Build(GameObject& root, const MergedLayout& layout) {
    // Held until the function returns, so it spans every object added and every controller field
    // set below.
    Scene::BuildScope build(root.scene());
    GameObject& board = GameRoot::Compose(root);
    // Relies on Compose having put an Animator on the board, as the pointer is not checked.
    Animator& animator = *board.GetComponent<Animator>();

    const Vec2 fieldSize{layout.cellSize * static_cast<float>(layout.columns),
                         layout.cellSize * static_cast<float>(layout.rows)};
    // Added before the field so that the panel is drawn beneath it. The padding counts on both
    // sides: a field 500 wide gets a panel 524 wide.
    GameObject& background = TemplateParts::Child(board, "FieldBackground");
    TemplateParts::Centre(background.rectTransform(), layout.fieldPosition,
                          fieldSize + Vec2{2.0f * kBackgroundPadding, 2.0f * kBackgroundPadding});
    Image& panel = background.AddComponent<Image>();
    panel.cornerRadius = 0.03f;
    panel.raycastTarget = false;
    background.AddComponent<SetThemeColor>().colorType = SetThemeColor::ColorType::Field;

    // Has the panel's centre but none of its padding, so its edges are exactly those of the outer
    // cells.
    GameObject& field = TemplateParts::Child(board, "Field");
    TemplateParts::Centre(field.rectTransform(), layout.fieldPosition, fieldSize);
    // After the board, so that a carried group is drawn over it.
    NextBrickController& area = AddWaitingArea(board, layout);
    GameObject& hint = AddTurnHint(board, layout);

    GameController_Merged& game = root.AddComponent<GameController_Merged>();
    // Columns are x and rows are y, as in fieldSize; swapping them here would put a non-square
    // board out of step with its field.
    game.bricksCount = {layout.columns, layout.rows};
    game.fieldTransform = field.rectTransform();
    game.brickPrefab = Resources::LoadTemplate(kBrickTemplate);
    game.emptyBrickPrefab = Resources::LoadTemplate(kEmptyBrickTemplate);
    game.soundCollection = GameSounds::Add(root, layout.minPitch, layout.maxPitch);
    game.coinProbability = layout.coinProbability;
    // This is the Animator of the whole board, not one on the Field object.
    game.fieldAnimator = animator;
    game.bricksToMerge = layout.bricksToMerge;
    game.nextBrickMaxCount = layout.nextBrickMaxCount;
    game.nextBrickController = area;
    game.nextBrickAnimator = hint;
    return game;
}

}  // namespace brickyard
