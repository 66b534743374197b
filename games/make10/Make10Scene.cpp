/*
 * Turns the authored layout into templates and, when the game template is instantiated, into a
 * wired object tree. Registration stores builders under names; the game's builder later runs
 * Build, which looks the brick, empty-cell and counter templates up by those names, so they have
 * to be registered first. Layout values reach the controller as plain fields, copied once while
 * building.
 */
#include "games/make10/Make10Scene.h"

#include <string>

#include "framework/BrickTemplates.h"
#include "framework/FigureController.h"
#include "framework/GameRoot.h"
#include "framework/GameSounds.h"
#include "framework/NumberCounter.h"
#include "framework/SetThemeColor.h"
#include "framework/SoundCollection.h"
#include "framework/TemplateParts.h"
#include "games/make10/GameController_Make10.h"
#include "platform/AnimationClips.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/Text.h"

namespace brickyard {

namespace {

// Stretched over its parent, so the plain and the highlighted label share one rectangle. It takes
// no raycasts, so a tap on a sum passes through the text.
Text& CounterText(GameObject& root, const char* name, float fontSize, bool bold) {
    GameObject& object = TemplateParts::Child(root, name);
    object.rectTransform().Stretch();
    Text& text = object.AddComponent<Text>();
    text.fontSize = fontSize;
    text.bold = bold;
    text.raycastTarget = false;
    return text;
}

// A sum over a line: plain in the theme's text colour; above the line's limit larger,
// bold, in the theme's warning colour and underlined, so it reads apart without colour.
Template::Builder Counter(const Make10Layout& layout) {
    // Copied out of the layout because the returned builder runs after this call has ended. With a
    // cell of 100, size is 50 and the counter is 70 wide and 50 high.
    const float size = layout.cellSize * 0.5f;
    const float fontSize = layout.counterFontSize;
    return [size, fontSize](GameObject& root) {
        root.rectTransform().sizeDelta = {size * 1.4f, size};
        Text& label = CounterText(root, "Label", fontSize, false);
        label.gameObject().AddComponent<SetThemeColor>().colorType = SetThemeColor::ColorType::Text;

        Text& highlighted = CounterText(root, "Highlighted", fontSize * 1.25f, true);
        auto& warning = highlighted.gameObject().AddComponent<SetThemeColor>();
        warning.colorType = SetThemeColor::ColorType::Button;
        warning.index = 1;
        GameObject& mark = TemplateParts::Child(highlighted.gameObject(), "Underline");
        // With no width of its own, the bar spans the anchors, 70% of the label: 49 units of a
        // 70-wide counter. Its pivot is at the bottom, so 4 units of height from -2 straddle the
        // label's lower edge.
        RectTransform& bar = mark.rectTransform();
        bar.anchorMin = {0.15f, 0.0f};
        bar.anchorMax = {0.85f, 0.0f};
        bar.pivot = {0.5f, 0.0f};
        bar.sizeDelta = {0.0f, 4.0f};
        bar.anchoredPosition = {0.0f, -2.0f};
        mark.AddComponent<Image>().raycastTarget = false;
        auto& markColour = mark.AddComponent<SetThemeColor>();
        markColour.colorType = SetThemeColor::ColorType::Button;
        markColour.index = 1;

        // The clip is keyed by the counter's own trigger constant, so the name it fires and the
        // name in the table cannot drift apart.
        Animator& animator = root.AddComponent<Animator>();
        animator.SetClips(AnimationClipTable{{NumberCounter::kOnTrigger, AnimationClips::On()}});
        auto& counter = root.AddComponent<NumberCounter>();
        counter.label = label;
        counter.highlightedLabel = highlighted;
        counter.animator = animator;
    };
}

}  // namespace

// The number bounds get a pass of their own after loading, so it covers the built-in fallback as
// well as a stored layout.
Make10Layout Make10Scene::LoadLayout() {
    Make10Layout layout =
        TemplateParts::LoadLayout(kLayoutAsset, Make10Layout{},
                                  [](const Make10Layout& stored) { return stored.Unplayable(); });
    layout.KeepBoundsPlayable(kLayoutAsset);
    return layout;
}

void Make10Scene::Register() {
    Register(LoadLayout());
}

void Make10Scene::Register(const Make10Layout& layout) {
    BrickTemplates::Style style;
    style.size = {layout.cellSize, layout.cellSize};
    style.fontSize = layout.cellSize * 0.45f;
    Resources::RegisterTemplate(kBrickTemplate, BrickTemplates::NumberedBrick(style));
    Resources::RegisterTemplate(kEmptyBrickTemplate, BrickTemplates::EmptyBrick(style));
    Resources::RegisterTemplate(kCounterTemplate, Counter(layout));
    // The layout is captured by value: the builder outlives the caller's reference, and each game
    // built from it gets the values registered here.
    Resources::RegisterTemplate(kTemplate, [layout](GameObject& root) { Build(root, layout); });
}

GameController_Make10& Make10Scene::Build(GameObject& root, const Make10Layout& layout) {
    Scene::BuildScope build(root.scene());
    GameObject& board = GameRoot::Compose(root);
    // Compose has to return a board that already carries an Animator; the controller gets it below
    // as fieldAnimator.
    Animator& animator = *board.GetComponent<Animator>();

    const float width = layout.cellSize * static_cast<float>(layout.columns);
    const float height = layout.cellSize * static_cast<float>(layout.rows);
    // The field comes first so that figures are drawn over it while carried.
    GameObject& field = TemplateParts::Child(board, "Field");
    TemplateParts::Centre(field.rectTransform(), layout.fieldPosition, {width, height});
    // The counters are placed in the board's own units, from its lower-left corner.
    GameObject& numbers = TemplateParts::Child(board, "Numbers");
    // Same centre and size as the field, so a position measured from the lower-left corner means
    // the same place in both.
    TemplateParts::Centre(numbers.rectTransform(), layout.fieldPosition, {width, height});
    // Added after the field and the counters, so figures are drawn over both.
    GameObject& figures = TemplateParts::Child(board, "Figures");
    figures.rectTransform().Stretch();

    SoundCollection& sounds = GameSounds::Add(root, layout.minPitch, layout.maxPitch);

    // The controller starts on the next frame, so the fields set from here to the return are in
    // place before it first reads them.
    GameController_Make10& game = root.AddComponent<GameController_Make10>();
    game.bricksCount = {layout.columns, layout.rows};
    game.fieldTransform = field.rectTransform();
    game.brickPrefab = Resources::LoadTemplate(kBrickTemplate);
    game.emptyBrickPrefab = Resources::LoadTemplate(kEmptyBrickTemplate);
    game.numberCounterPrefab = Resources::LoadTemplate(kCounterTemplate);
    game.numbersParent = numbers.rectTransform();
    game.soundCollection = sounds;
    game.fieldAnimator = animator;
    game.minValue = layout.minValue;
    game.maxValue = layout.maxValue;
    game.maxNumber = layout.maxNumber;
    game.figureControllers = TemplateParts::AddFigureSlots(figures, layout.slots, layout.SlotSize(),
                                                           layout.homeScale, layout.verticalOffset);
    return game;
}

}  // namespace brickyard
