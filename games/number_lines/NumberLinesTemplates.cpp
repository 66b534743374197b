/*
 * Builds the square and hexagonal number-lines screens from a layout and registers them as
 * templates. Register loads the layout of each shape, registers its two brick templates and then a
 * template for the whole game, which runs Build when it is used. Build loads the brick templates
 * by name, so they have to be registered before it runs. LayoutFrom applies the same usability
 * test to values handed in as Json, which is how the model gets its rules.
 */
#include "games/number_lines/NumberLinesTemplates.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <string>

#include "framework/BrickTemplates.h"
#include "framework/GameRoot.h"
#include "framework/GameSounds.h"
#include "framework/SetThemeColor.h"
#include "framework/SoundCollection.h"
#include "framework/TemplateParts.h"
#include "games/number_lines/GameController.h"
#include "games/number_lines/GameControllerHexagonal.h"
#include "games/number_lines/HexBrickTemplates.h"
#include "games/number_lines/NoPathWarning.h"
#include "platform/AnimationClips.h"
#include "platform/Animator.h"
#include "platform/Canvas.h"
#include "platform/GameObject.h"
#include "platform/GraphicRaycaster.h"
#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/Text.h"

namespace brickyard {

namespace {

using Shape = NumberLinesTemplates::Shape;

constexpr float kBackgroundPadding = 10.0f;
constexpr float kWarningHeight = 40.0f;
constexpr float kWarningFontSize = 30.0f;

// One cell's pitch: the hexagonal board gives half a row to its shifted columns.
Vec2 CellSize(Shape shape, const NumberLinesLayout& layout) {
    // Seven columns and eight rows on a 485 by 680 hexagonal field give a pitch of 485 / 7 = 69.3
    // by 680 / 8.5 = 80.
    const float rows = static_cast<float>(layout.rows) + (shape == Shape::Hexagonal ? 0.5f : 0.0f);
    return {layout.fieldSize.x / static_cast<float>(layout.columns), layout.fieldSize.y / rows};
}

// The panel is no raycast target, so it does not catch taps. Its colour is left to the
// SetThemeColor component.
Image& ThemedPanel(GameObject& object, SetThemeColor::ColorType colour) {
    Image& image = object.AddComponent<Image>();
    image.cornerRadius = 0.03f;
    image.raycastTarget = false;
    object.AddComponent<SetThemeColor>().colorType = colour;
    return image;
}

// Hidden at rest; each "Play" shakes it in, holds it a moment and fades it out again.
AnimationClip WarningClip() {
    AnimationClip clip = AnimationClips::Play();
    // The text is fully opaque for the first 1.2 seconds and fades out over the last 0.4.
    return clip.Duration(1.6f)
        .Holding()
        .AlphaKey(0.0f, 1.0f)
        .AlphaKey(1.2f, 1.0f)
        .AlphaKey(1.6f, 0.0f);
}

void AddWarning(GameObject& board, GameController& game, Vec2 at, float width) {
    GameObject& object = TemplateParts::Child(board, "NoPathWarning");
    TemplateParts::Centre(object.rectTransform(), at, {width, kWarningHeight});
    Text& text = object.AddComponent<Text>();
    text.text = NumberLinesTemplates::kWarningText;
    text.fontSize = kWarningFontSize;
    text.bold = true;
    text.raycastTarget = false;
    object.AddComponent<SetThemeColor>().colorType = SetThemeColor::ColorType::Text;
    Animator& animator = object.AddComponent<Animator>();
    // The clip is filed under the trigger name that NoPathWarning declares, so that both sides use
    // the same key.
    animator.SetClip(NoPathWarning::kTrigger, WarningClip());
    animator.entryState = "Hidden";
    object.AddComponent<NoPathWarning>().gameController = game;
}

// The sizes and counts are divisors or extents further down, so zero is refused; a preview count
// of 0 is allowed. Each test asks for what is wanted, so a size that is not a number fails as
// well. The coin chance is not judged here, and an odd one does not discard the rest of the
// layout.
bool Usable(const NumberLinesLayout& layout) {
    return layout.columns >= 2 && layout.rows >= 2 && layout.fieldSize.x > 0.0f &&
           layout.fieldSize.y > 0.0f && layout.nextBricksSize.x > 0.0f &&
           layout.nextBricksSize.y > 0.0f && layout.bricksToMerge >= 2 &&
           layout.nextBricksCount >= 0 && layout.moveDuration >= 0.0f;
}

}  // namespace

// The same name serves for the game's template, its stored layout and the log messages.
const char* NumberLinesTemplates::TemplateName(Shape shape) {
    return shape == Shape::Square ? kTemplate : kHexTemplate;
}

std::string NumberLinesTemplates::BrickTemplate(Shape shape) {
    return shape == Shape::Square ? "NumberedBrickNumberLines" : "NumberedBrickNumberLinesHex";
}

std::string NumberLinesTemplates::EmptyBrickTemplate(Shape shape) {
    return shape == Shape::Square ? "EmptyBrickNumberLines" : "EmptyBrickNumberLinesHex";
}

NumberLinesLayout NumberLinesTemplates::DefaultLayout(Shape shape) {
    NumberLinesLayout layout;
    if (shape == Shape::Hexagonal) {
        // Columns 69.3 apart and rows 80 apart make regular hexagons.
        layout.columns = 7;
        layout.rows = 8;
        // The 80 between rows times half the square root of 3 is 69.3, the distance between
        // columns. Changing the size or a count alone would distort the hexagons.
        layout.fieldSize = {485.0f, 680.0f};
    }
    return layout;
}

NumberLinesLayout NumberLinesTemplates::LoadLayout(Shape shape) {
    const char* asset = TemplateName(shape);
    NumberLinesLayout layout =
        TemplateParts::LoadLayout(asset, DefaultLayout(shape), [](const NumberLinesLayout& stored) {
            // An empty string means the stored layout is accepted; any other text is the reason
            // for refusing it.
            return Usable(stored) ? std::string() : std::string("board, strip or rules unusable");
        });
    TemplateParts::KeepCoinChance(asset, layout.coinProbability);
    return layout;
}

NumberLinesLayout NumberLinesTemplates::LayoutFrom(Shape shape, const Json& values) {
    NumberLinesLayout layout = DefaultLayout(shape);
    try {
        FromJson(values, layout);
    } catch (const std::exception& error) {
        Log::Error(std::string(TemplateName(shape)) + ": " + error.what() +
                   "; using the built-in layout");
        // Returns a new default because `layout` may be partly overwritten when the reading
        // throws.
        return DefaultLayout(shape);
    }
    if (!Usable(layout)) {
        Log::Error(std::string(TemplateName(shape)) +
                   ": board, strip or rules unusable; using the built-in layout");
        return DefaultLayout(shape);
    }
    TemplateParts::KeepCoinChance(TemplateName(shape), layout.coinProbability);
    return layout;
}

void NumberLinesTemplates::Register() {
    Register(Shape::Square, LoadLayout(Shape::Square));
    Register(Shape::Hexagonal, LoadLayout(Shape::Hexagonal));
}

void NumberLinesTemplates::Register(Shape shape, const NumberLinesLayout& layout) {
    const Vec2 cell = CellSize(shape, layout);
    // The shorter side decides, so that the digits fit both ways: a 69.3 by 80 cell gets a size of
    // about 29.
    const float fontSize = std::min(cell.x, cell.y) * 0.42f;
    if (shape == Shape::Square) {
        BrickTemplates::Style style;
        style.size = cell;
        style.fontSize = fontSize;
        style.moveDuration = layout.moveDuration;
        Resources::RegisterTemplate(BrickTemplate(shape), BrickTemplates::NumberedBrick(style));
        Resources::RegisterTemplate(EmptyBrickTemplate(shape), BrickTemplates::EmptyBrick(style));
    } else {
        HexBrickTemplates::Style style;
        style.cell = cell;
        style.fontSize = fontSize;
        style.moveDuration = layout.moveDuration;
        Resources::RegisterTemplate(BrickTemplate(shape), HexBrickTemplates::NumberedBrick(style));
        Resources::RegisterTemplate(EmptyBrickTemplate(shape),
                                    HexBrickTemplates::EmptyBrick(style));
    }
    // Shape and layout are captured by copy, since the function runs after Register has returned
    // and references would dangle.
    Resources::RegisterTemplate(TemplateName(shape),
                                [shape, layout](GameObject& root) { Build(root, shape, layout); });
}

GameController& NumberLinesTemplates::Build(GameObject& root, Shape shape,
                                            const NumberLinesLayout& layout) {
    // Held until the function returns, so everything below is built within the scope.
    Scene::BuildScope build(root.scene());
    GameObject& board = GameRoot::Compose(root);
    Animator& animator = *board.GetComponent<Animator>();

    const Vec2 fieldAt = layout.fieldPosition;
    const Vec2 fieldSize = layout.fieldSize;
    GameObject& background = TemplateParts::Child(board, "FieldBackground");
    // Hexagons at the sides reach a quarter of their width beyond their columns.
    const Vec2 cell = CellSize(shape, layout);
    // Half of what a tile is wider than its column sticks out on each side, so the panel below
    // grows by twice this. Squares need none.
    const float overhang =
        shape == Shape::Hexagonal ? (HexBrickTemplates::TileSize(cell).x - cell.x) * 0.5f : 0.0f;
    TemplateParts::Centre(
        background.rectTransform(), fieldAt,
        fieldSize + Vec2{2.0f * (kBackgroundPadding + overhang), 2.0f * kBackgroundPadding});
    ThemedPanel(background, SetThemeColor::ColorType::Field);

    GameObject& field = TemplateParts::Child(board, "Field");
    TemplateParts::Centre(field.rectTransform(), fieldAt, fieldSize);

    GameObject& next = TemplateParts::Child(board, "NextBricks");
    // The centre lies half of both heights above the field's centre, plus the padding and the
    // spacing. That leaves exactly `spacing` between the background's upper edge and the strip.
    const Vec2 nextSize = layout.nextBricksSize;
    TemplateParts::Centre(next.rectTransform(),
                          {fieldAt.x, fieldAt.y + (fieldSize.y + nextSize.y) * 0.5f +
                                          kBackgroundPadding + layout.spacing},
                          nextSize);
    ThemedPanel(next, SetThemeColor::ColorType::Field);

    // Both branches need one common type, hence the cast to the base class. From here on the two
    // games are set up alike.
    GameController& game = shape == Shape::Square
                               ? static_cast<GameController&>(root.AddComponent<GameController>())
                               : root.AddComponent<GameControllerHexagonal>();
    game.bricksCount = {layout.columns, layout.rows};
    game.fieldTransform = field.rectTransform();
    // Both names must already be registered for this shape, which Register does before it
    // registers the game.
    game.brickPrefab = Resources::LoadTemplate(BrickTemplate(shape));
    game.emptyBrickPrefab = Resources::LoadTemplate(EmptyBrickTemplate(shape));
    game.soundCollection = GameSounds::Add(root);
    game.coinProbability = layout.coinProbability;
    game.fieldAnimator = animator;
    game.bricksToMerge = layout.bricksToMerge;
    game.nextBricksCount = layout.nextBricksCount;
    game.nextBricksParent = next;

    // Mirrors the strip's placing below the field, so the warning sits `spacing` under the
    // background and is as wide as the field.
    AddWarning(board, game,
               {fieldAt.x, fieldAt.y - (fieldSize.y + kWarningHeight) * 0.5f - kBackgroundPadding -
                               layout.spacing},
               fieldSize.x);
    return game;
}

}  // namespace brickyard
