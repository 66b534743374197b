/*
 * Turns a layout into registered templates and a wired game object tree. Register stores the piece
 * templates and a root template whose builder calls Build with the same layout. Build places the
 * field, line and waiting-set holders, then gives the controller those holders, the piece
 * templates looked up by name, and the authored numbers. Registration therefore has to come before
 * Build.
 */
#include "games/rings/RingsScene.h"

#include <string>

#include "framework/BrickTemplates.h"
#include "framework/GameRoot.h"
#include "framework/GameSounds.h"
#include "framework/SoundCollection.h"
#include "framework/TemplateParts.h"
#include "games/rings/GameController_Rings.h"
#include "games/rings/RingsTemplates.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Scene.h"

namespace brickyard {

RingsLayout RingsScene::LoadLayout() {
    return TemplateParts::LoadLayout(kLayoutAsset, RingsLayout{}, [](const RingsLayout& stored) {
        // Usable() decides whether the stored layout is taken; otherwise the default-constructed
        // RingsLayout passed above serves as the fallback.
        return stored.Usable() ? std::string() : std::string("board or colours unusable");
    });
}

void RingsScene::Register() {
    Register(LoadLayout());
}

void RingsScene::Register(const RingsLayout& layout) {
    const Vec2 cell{layout.cellSize, layout.cellSize};
    BrickTemplates::Style style;
    style.size = cell;
    Resources::RegisterTemplate(kCellTemplate, RingsTemplates::Cell(cell));
    Resources::RegisterTemplate(kEmptyBrickTemplate, BrickTemplates::EmptyBrick(style));
    Resources::RegisterTemplate(kNextRingTemplate,
                                RingsTemplates::NextRing(cell, layout.verticalOffset));
    Resources::RegisterTemplate(GameController_Rings::kLineVfx, RingsTemplates::LineVfx());
    // The layout is captured by copy, since the builder runs after this call and the caller's
    // reference may be gone by then.
    Resources::RegisterTemplate(kTemplate, [layout](GameObject& root) { Build(root, layout); });
}

GameController_Rings& RingsScene::Build(GameObject& root, const RingsLayout& layout) {
    Scene::BuildScope build(root.scene());
    GameObject& board = GameRoot::Compose(root);
    // The result is dereferenced unchecked, so the board from GameRoot::Compose must carry an
    // Animator.
    Animator& animator = *board.GetComponent<Animator>();

    // Columns set the width and rows the height: cells of 100 in 3 columns and 4 rows make a field
    // of 300 by 400.
    const Vec2 fieldSize{layout.cellSize * static_cast<float>(layout.columns),
                         layout.cellSize * static_cast<float>(layout.rows)};
    GameObject& field = TemplateParts::Child(board, "Field");
    TemplateParts::Centre(field.rectTransform(), layout.fieldPosition, fieldSize);
    // Shares the field's centre and size so that positions within the two match, and comes after
    // it so the effects are drawn over the cells.
    GameObject& lines = TemplateParts::Child(board, "Lines");
    TemplateParts::Centre(lines.rectTransform(), layout.fieldPosition, fieldSize);
    // Last, so a carried set is drawn over the board.
    GameObject& next = TemplateParts::Child(board, "NextRing");
    TemplateParts::Centre(next.rectTransform(), layout.nextRingPosition,
                          {layout.cellSize, layout.cellSize});

    SoundCollection& sounds = GameSounds::Add(root, layout.minPitch, layout.maxPitch);

    GameController_Rings& game = root.AddComponent<GameController_Rings>();
    // x is the column count and y the row count, the same order as in fieldSize; swapping them
    // would break a board that is not square.
    game.bricksCount = {layout.columns, layout.rows};
    game.fieldTransform = field.rectTransform();
    game.brickPrefab = Resources::LoadTemplate(kCellTemplate);
    game.emptyBrickPrefab = Resources::LoadTemplate(kEmptyBrickTemplate);
    game.nextRingPrefab = Resources::LoadTemplate(kNextRingTemplate);
    game.lineParent = lines.rectTransform();
    game.nextRingParent = next.rectTransform();
    game.soundCollection = sounds;
    game.coinProbability = layout.coinProbability;
    game.fieldAnimator = animator;
    game.startColorsCount = layout.startColorsCount;
    game.colorsCount = layout.colorsCount;
    game.scoresForUpgrade = layout.scoresForUpgrade;
    game.colorsProbabilities = layout.colorsProbabilities;
    return game;
}

}  // namespace brickyard
