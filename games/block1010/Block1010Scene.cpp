/*
 * Turns a layout of authored values into a playable 1010 game. Registration stores two brick
 * templates and a game template under fixed names, and instantiating the game template runs the
 * builder. The builder composes the board objects first, then hands them to the controller,
 * looking the brick templates up by name, so they have to be registered before it runs.
 */
#include "games/block1010/Block1010Scene.h"

#include <string>

#include "framework/BrickTemplates.h"
#include "framework/FigureController.h"
#include "framework/GameRoot.h"
#include "framework/GameSounds.h"
#include "framework/SoundCollection.h"
#include "framework/TemplateParts.h"
#include "games/block1010/GameController1010.h"
#include "platform/AnimationClips.h"
#include "platform/Animator.h"
#include "platform/Canvas.h"
#include "platform/GameObject.h"
#include "platform/GraphicRaycaster.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Scene.h"

namespace brickyard {

Block1010Layout Block1010Scene::LoadLayout() {
    // The default-constructed layout supplies the built-in values, and the lambda gives the loader
    // the layout's own test for values that cannot be played.
    return TemplateParts::LoadLayout(
        kLayoutAsset, Block1010Layout{},
        [](const Block1010Layout& stored) { return stored.Unplayable(); });
}

void Block1010Scene::Register() {
    Register(LoadLayout());
}

void Block1010Scene::Register(const Block1010Layout& layout) {
    BrickTemplates::Style style;
    style.size = {layout.cellSize, layout.cellSize};
    style.numberLabel = false;  // the bricks carry colours, not numbers
    Resources::RegisterTemplate(kBrickTemplate, BrickTemplates::NumberedBrick(style));
    Resources::RegisterTemplate(kEmptyBrickTemplate, BrickTemplates::EmptyBrick(style));
    // The layout is captured by value because the builder runs later, when the caller's reference
    // may no longer be valid.
    Resources::RegisterTemplate(kTemplate, [layout](GameObject& root) { Build(root, layout); });
}

GameController1010& Block1010Scene::Build(GameObject& root, const Block1010Layout& layout) {
    Scene::BuildScope build(root.scene());
    GameObject& board = GameRoot::Compose(root);
    Animator& animator = *board.GetComponent<Animator>();

    // The field comes first so that figures are drawn over it while carried.
    GameObject& field = TemplateParts::Child(board, "Field");
    // Sized to exactly the cells it holds: 10 columns at a cell size of 60 give a width of 600.
    TemplateParts::Centre(field.rectTransform(), layout.fieldPosition,
                          {layout.cellSize * static_cast<float>(layout.columns),
                           layout.cellSize * static_cast<float>(layout.rows)});
    GameObject& figures = TemplateParts::Child(board, "Figures");
    figures.rectTransform().Stretch();

    SoundCollection& sounds = GameSounds::Add(root, layout.minPitch, layout.maxPitch);

    // The controller's Start reads these fields to lay the empty board and set the model's rules,
    // so all must be filled before it runs.
    GameController1010& game = root.AddComponent<GameController1010>();
    game.bricksCount = {layout.columns, layout.rows};
    game.fieldTransform = field.rectTransform();
    game.brickPrefab = Resources::LoadTemplate(kBrickTemplate);
    game.emptyBrickPrefab = Resources::LoadTemplate(kEmptyBrickTemplate);
    game.soundCollection = sounds;
    game.coinProbability = layout.coinProbability;
    game.fieldAnimator = animator;
    // The length of this list becomes the model's slot count, and a figure's index in it is the
    // slot number passed to the model.
    game.figureControllers = TemplateParts::AddFigureSlots(figures, layout.slots, layout.SlotSize(),
                                                           layout.homeScale, layout.verticalOffset);
    return game;
}

}  // namespace brickyard
