/*
 * Builds the objects behind the numbered and empty brick templates. Each builder sizes the root,
 * adds the tile and, for a numbered brick, the label and picture as child objects. Assemble or
 * AssembleEmpty then adds the brick component and wires its references to those parts. Register
 * files both builders, with default styles, under their resource names.
 */
#include "framework/BrickTemplates.h"

#include "framework/Brick.h"
#include "framework/NumberedBrick.h"
#include "framework/SetThemeColor.h"
#include "platform/AnimationClips.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/Text.h"

namespace brickyard {

namespace {

// The pivot is the template's own (the centre unless registered otherwise).
void LayOutCell(GameObject& root, const BrickTemplates::Style& style) {
    root.rectTransform().sizeDelta = style.size;
}

// A child stretched over the cell, less the inset on every side.
GameObject& Inset(GameObject& root, const char* name, float inset) {
    GameObject& child = root.scene().CreateGameObject(name, &root);
    RectTransform& rect = child.rectTransform();
    rect.Stretch();
    // The inset counts twice per axis, once for each edge: an inset of 4 gives a sizeDelta of -8.
    rect.sizeDelta = {-2.0f * inset, -2.0f * inset};
    return child;
}

Image& Tile(GameObject& root, const BrickTemplates::Style& style) {
    Image& body = Inset(root, "Sprite", style.inset).AddComponent<Image>();
    body.cornerRadius = style.cornerRadius;
    return body;
}

AnimationClipTable BrickClips() {
    return {{"Land", AnimationClips::Land()},
            {"Merge", AnimationClips::Merge()},
            {"Blink", AnimationClips::Blink()},
            {"Default", AnimationClips::Default()},
            {"Destroy", AnimationClips::Destroy()}};
}

}  // namespace

Template::Builder BrickTemplates::NumberedBrick(Style style) {
    // The empty function makes Assemble fall back to the plain NumberedBrick component.
    return NumberedBrick(style, {});
}

Template::Builder BrickTemplates::NumberedBrick(Style style, BrickComponent component) {
    // Captured by value, because the builder is returned and outlives these parameters.
    return [style, component](GameObject& root) {
        LayOutCell(root, style);
        Image& body = Tile(root, style);

        // Stays null when the style has no number label, and the brick's label is then null as
        // well.
        Ref<Text> label;
        if (style.numberLabel) {
            Text& text = Inset(root, "Label", style.inset).AddComponent<Text>();
            text.fontSize = style.fontSize;
            text.bold = true;
            // Keeps the text from taking taps meant for the tile; the picture below does the same.
            text.raycastTarget = false;
            label = text;
        }

        // The picture sits inside the tile, a little smaller than it.
        Image& picture =
            Inset(root, "LabelImage", style.inset + style.size.x * 0.12f).AddComponent<Image>();
        // The picture's extra inset comes from the width alone: a width of 100 and a style inset
        // of 5 give 17 on all four sides.
        picture.raycastTarget = false;
        // Starts hidden, so a brick that shows a picture has to enable it.
        picture.SetEnabled(false);

        Assemble(root, body, label, picture, style.moveDuration, component);
    };
}

Template::Builder BrickTemplates::EmptyBrick(Style style) {
    return [style](GameObject& root) {
        LayOutCell(root, style);
        AssembleEmpty(root, Tile(root, style));
    };
}

NumberedBrick& BrickTemplates::Assemble(GameObject& root, Image& body, Ref<Text> label, Image& picture,
                                        float moveDuration, const BrickComponent& component) {
    Animator& animator = root.AddComponent<Animator>();
    animator.SetClips(BrickClips());
    // A custom component function runs when the animator and child objects exist but before the
    // fields below are assigned, so it cannot rely on them yet. It must return the brick it added,
    // as that is the one wired up here.
    auto& brick = component ? component(root) : root.AddComponent<brickyard::NumberedBrick>();
    brick.sprite = body;
    brick.label = label;
    brick.labelImage = picture;
    brick.animator = animator;
    brick.moveDuration = moveDuration;
    return brick;
}

Brick& BrickTemplates::AssembleEmpty(GameObject& root, Image& body) {
    // A plain brick has no colours of its own: the theme's empty-cell colour.
    body.gameObject().AddComponent<SetThemeColor>().colorType = SetThemeColor::ColorType::Empty;
    // Placed on the root and not on the tile's child object, so destroying the brick removes the
    // whole cell object.
    auto& brick = root.AddComponent<Brick>();
    brick.sprite = body;
    return brick;
}

void BrickTemplates::Register() {
    Resources::RegisterTemplate(kNumberedBrick, NumberedBrick({}));
    Resources::RegisterTemplate(kEmptyBrick, EmptyBrick({}));
}

}  // namespace brickyard
