/*
 * Turns authored layout values into registered templates and, from those, into the game's object
 * tree. Both ways of reading a layout apply the same usability test before anything is built from
 * it. Registering stores the brick, the stripe and the game under their names; the game template
 * then calls Build, which looks the other two up by name, so they have to be registered first.
 * Build ends by handing the objects and the rule values to the controller, which does the rest
 * when it starts.
 */
#include "games/bricks2048/Bricks2048Scene.h"

#include <algorithm>
#include <string>

#include "framework/Brick.h"
#include "framework/BrickTemplates.h"
#include "framework/GameRoot.h"
#include "framework/GameSounds.h"
#include "framework/SetThemeColor.h"
#include "framework/SoundCollection.h"
#include "framework/StandaloneInputController.h"
#include "framework/TapInputController.h"
#include "framework/TemplateParts.h"
#include "games/bricks2048/GameController_2048Bricks.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Scene.h"

namespace brickyard {

namespace {

// Paddings apply to each side, so Build adds them twice: a cell size of 100 gives a next-brick
// panel of 116.
constexpr float kBackgroundPadding = 10.0f;
constexpr float kNextBrickPadding = 8.0f;

Image& ThemedPanel(GameObject& object) {
    Image& image = object.AddComponent<Image>();
    image.cornerRadius = 0.03f;
    image.raycastTarget = false;
    object.AddComponent<SetThemeColor>().colorType = SetThemeColor::ColorType::Field;
    return image;
}

// One column stripe: a tile in the theme's empty-cell colour that takes taps; the game
// sets its opacity.
Template::Builder Stripe() {
    return [](GameObject& root) {
        Image& body = root.AddComponent<Image>();
        auto& tint = root.AddComponent<SetThemeColor>();
        tint.colorType = SetThemeColor::ColorType::Empty;
        // The theme supplies only the colour. The controller sets the alpha when it spawns the
        // stripes, 0.2 for even columns and 0.55 for odd ones.
        tint.setAlpha = false;
        // The controller reaches the stripe's image through this field; left unset, the stripe
        // would be spawned without its alternating opacity.
        root.AddComponent<Brick>().sprite = body;
    };
}

// Bricks enter in the top row, so two rows are the least that leave room to fall. The speeds must
// be above zero because the controller divides by them, while a move duration of zero is accepted.
// A NaN fails its comparison and is rejected too.
bool Usable(const Bricks2048Layout& layout) {
    return layout.columns >= 1 && layout.rows >= 2 && layout.cellSize > 0.0f &&
           layout.speed > 0.0f && layout.fallSpeed > 0.0f && layout.moveDuration >= 0.0f;
}

}  // namespace

Bricks2048Layout Bricks2048Scene::LoadLayout() {
    Bricks2048Layout layout = TemplateParts::LoadLayout(
        kLayoutAsset, Bricks2048Layout{}, [](const Bricks2048Layout& stored) {
            // The check answers with the reason for refusal, and with an empty text when the
            // layout is accepted.
            return Usable(stored) ? std::string() : std::string("board or speeds unusable");
        });
    TemplateParts::KeepCoinChance(kLayoutAsset, layout.coinProbability);
    return layout;
}

Bricks2048Layout Bricks2048Scene::LayoutFrom(const Json& values) {
    Bricks2048Layout layout;
    try {
        FromJson(values, layout);
    } catch (const JsonReadError& e) {
        Log::Error(std::string(kLayoutAsset) + ": " + e.what() + "; using the built-in layout");
        // A fresh layout is returned because the read may have filled some fields before it threw.
        return {};
    }
    if (!Usable(layout)) {
        Log::Error(std::string(kLayoutAsset) +
                   ": board or speeds unusable; using the built-in layout");
        return {};
    }
    TemplateParts::KeepCoinChance(kLayoutAsset, layout.coinProbability);
    return layout;
}

void Bricks2048Scene::Register() {
    Register(LoadLayout());
}

void Bricks2048Scene::Register(const Bricks2048Layout& layout) {
    BrickTemplates::Style style;
    style.size = {layout.cellSize, layout.cellSize};
    // Text scales with the brick: a cell size of 100 gives a font size of 36.
    style.fontSize = layout.cellSize * 0.36f;
    style.moveDuration = layout.moveDuration;
    Resources::RegisterTemplate(kBrickTemplate, BrickTemplates::NumberedBrick(style));
    Resources::RegisterTemplate(kColumnTemplate, Stripe());
    // The layout is captured by value, since the builder runs after this call has returned and a
    // reference could dangle by then.
    Resources::RegisterTemplate(kTemplate, [layout](GameObject& root) { Build(root, layout); });
}

GameController_2048Bricks& Bricks2048Scene::Build(GameObject& root,
                                                  const Bricks2048Layout& layout) {
    Scene::BuildScope build(root.scene());
    GameObject& board = GameRoot::Compose(root);
    Animator& animator = *board.GetComponent<Animator>();

    // Five columns and seven rows at a cell size of 100 make a field of 500 by 700, and a
    // background of 520 by 720 around it.
    const Vec2 fieldSize{layout.cellSize * static_cast<float>(layout.columns),
                         layout.cellSize * static_cast<float>(layout.rows)};
    GameObject& background = TemplateParts::Child(board, "FieldBackground");
    TemplateParts::Centre(background.rectTransform(), layout.fieldPosition,
                          fieldSize + Vec2{2.0f * kBackgroundPadding, 2.0f * kBackgroundPadding});
    ThemedPanel(background);

    // The stripes lie under the bricks and cover the board exactly, so that a stripe's
    // position among its siblings is its column.
    GameObject& columns = TemplateParts::Child(background, "Columns");
    columns.rectTransform().SetAnchors({0.5f, 0.5f});
    TemplateParts::Centre(columns.rectTransform(), {0, 0}, fieldSize);
    columns.AddComponent<TapInputController>();
    // Created after Columns so that bricks draw above the stripes, and given the same size so that
    // each cell lies over its own column's stripe.
    GameObject& field = TemplateParts::Child(background, "Field");
    TemplateParts::Centre(field.rectTransform(), {0, 0}, fieldSize);

    // A child of the board rather than of the background, so it stays put in the order when the
    // background is lifted for Undo.
    GameObject& next = TemplateParts::Child(board, "NextBrick");
    TemplateParts::Centre(next.rectTransform(), layout.nextBrickPoint,
                          Vec2{layout.cellSize, layout.cellSize} +
                              Vec2{2.0f * kNextBrickPadding, 2.0f * kNextBrickPadding});
    ThemedPanel(next);

    root.AddComponent<StandaloneInputController>();
    auto& game = root.AddComponent<GameController_2048Bricks>();
    // The controller's Start sizes its grid from this count, spawns the next brick and builds the
    // model, so these fields must be filled before it runs. It throws when the next-brick point is
    // missing, or the columns parent when stripes are wanted.
    game.bricksCount = {layout.columns, layout.rows};
    game.fieldTransform = field.rectTransform();
    game.brickPrefab = Resources::LoadTemplate(kBrickTemplate);
    game.soundCollection = GameSounds::Add(root);
    game.coinProbability = layout.coinProbability;
    game.fieldAnimator = animator;
    // Both speeds are in rows per second: a value of 2 moves the brick one row every half second.
    // The second one applies once the brick is dropped.
    game.speed = layout.speed;
    game.fallSpeed = layout.fallSpeed;
    game.fieldBackGround = background.rectTransform();
    game.nextBrickPoint = next;
    game.columnsParent = columns;
    game.columnPrefab = Resources::LoadTemplate(kColumnTemplate);
    // When this is off, Start spawns no stripes under Columns.
    game.spawnColumns = layout.spawnColumns;
    return game;
}

}  // namespace brickyard
