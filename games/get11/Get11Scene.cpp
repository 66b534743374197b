/*
 * Turns layout numbers into two registered templates, one for the numbered brick and one for the
 * whole game. Registering builds nothing yet: the game template holds a function that composes the
 * object tree when it is given a root. That function looks the brick template up by name, which is
 * why the brick is registered first. The same layout feeds both, so the bricks and the field agree
 * on the cell size.
 */
#include "games/get11/Get11Scene.h"

#include <algorithm>
#include <string>

#include "framework/BrickTemplates.h"
#include "framework/GameRoot.h"
#include "framework/GameSounds.h"
#include "framework/SetThemeColor.h"
#include "framework/SoundCollection.h"
#include "framework/TemplateParts.h"
#include "games/get11/GameController_Get11.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/RectMask.h"
#include "platform/Resources.h"
#include "platform/Scene.h"

namespace brickyard {

namespace {

// Added on both sides: 5 columns of 100 make a field 500 wide inside an area 520 wide.
constexpr float kBackgroundPadding = 10.0f;

}  // namespace

Get11Layout Get11Scene::LoadLayout() {
    Get11Layout layout = TemplateParts::LoadLayout(
        kLayoutAsset, Get11Layout{}, [](const Get11Layout& stored) { return stored.Unplayable(); });
    TemplateParts::KeepCoinChance(kLayoutAsset, layout.coinProbability);
    return layout;
}

void Get11Scene::Register() {
    Register(LoadLayout());
}

void Get11Scene::Register(const Get11Layout& layout) {
    BrickTemplates::Style style;
    style.size = {layout.cellSize, layout.cellSize};
    // Inset and font follow the cell, so a brick keeps its proportions: a cell of 100 gives 4 and
    // 42.
    style.inset = layout.cellSize * 0.04f;
    style.fontSize = layout.cellSize * 0.42f;
    style.moveDuration = layout.moveDuration;
    Resources::RegisterTemplate(kBrickTemplate, BrickTemplates::NumberedBrick(style));
    // The layout is captured by copy, as the builder runs after this call and its reference have
    // ended.
    Resources::RegisterTemplate(kTemplate, [layout](GameObject& root) { Build(root, layout); });
}

GameController_Get11& Get11Scene::Build(GameObject& root, const Get11Layout& layout) {
    Scene::BuildScope build(root.scene());
    GameObject& board = GameRoot::Compose(root);
    Animator& animator = *board.GetComponent<Animator>();

    const Vec2 fieldSize{layout.cellSize * static_cast<float>(layout.columns),
                         layout.cellSize * static_cast<float>(layout.rows)};
    GameObject& area = TemplateParts::Child(board, "FieldArea");
    RectTransform& areaRect = area.rectTransform();
    areaRect.SetAnchors({0.5f, 0.5f});
    areaRect.pivot = {0.5f, 0.5f};
    areaRect.anchoredPosition = layout.fieldPosition;
    areaRect.sizeDelta = fieldSize + Vec2{2.0f * kBackgroundPadding, 2.0f * kBackgroundPadding};
    area.AddComponent<RectMask>();

    GameObject& background = TemplateParts::Child(area, "FieldBackground");
    background.rectTransform().Stretch();
    Image& panel = background.AddComponent<Image>();
    panel.cornerRadius = 0.03f;
    panel.raycastTarget = false;
    background.AddComponent<SetThemeColor>().colorType = SetThemeColor::ColorType::Field;

    GameObject& field = TemplateParts::Child(area, "Field");
    RectTransform& fieldRect = field.rectTransform();
    fieldRect.SetAnchors({0.5f, 0.5f});
    fieldRect.pivot = {0.5f, 0.5f};
    fieldRect.sizeDelta = fieldSize;

    // The values below are set once the component exists, so its constructor cannot read them.
    GameController_Get11& game = root.AddComponent<GameController_Get11>();
    game.bricksCount = {layout.columns, layout.rows};
    game.fieldTransform = fieldRect;
    game.brickPrefab = Resources::LoadTemplate(kBrickTemplate);
    game.soundCollection = GameSounds::Add(root, layout.minPitch, layout.maxPitch);
    game.coinProbability = layout.coinProbability;
    game.fieldAnimator = animator;
    return game;
}

}  // namespace brickyard
