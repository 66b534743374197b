/*
 * Produces builders that fill a root object with the parts of a hexagonal tile. Both make the root
 * the tap area and add the hexagon as a child; the numbered one also adds a label and a picture,
 * then hands the parts to BrickTemplates to be joined into a brick.
 */
#include "games/number_lines/HexBrickTemplates.h"

#include "framework/Brick.h"
#include "framework/BrickTemplates.h"
#include "framework/NumberedBrick.h"
#include "framework/SetThemeColor.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Scene.h"
#include "platform/Text.h"

namespace brickyard {

namespace {

constexpr const char* kHexagon = "Hexagon";

GameObject& Child(GameObject& root, const char* name) {
    return root.scene().CreateGameObject(name, &root);
}

// The cell's rectangle takes the taps; it is see-through, the hexagon shows.
void HitArea(GameObject& root, const HexBrickTemplates::Style& style) {
    root.rectTransform().sizeDelta = style.cell;
    root.AddComponent<Image>().color = Color::Clear();
}

// The catalogue's hexagon stands on a corner: turned a quarter it lies on a side, so it
// is laid out with width and height swapped.
Image& Tile(GameObject& root, const HexBrickTemplates::Style& style) {
    GameObject& body = Child(root, "Sprite");
    RectTransform& rect = body.rectTransform();
    const Vec2 tile = HexBrickTemplates::TileSize(style.cell);
    // A 78 by 90 cell has a 104 by 90 tile; with an inset of 3 this gives 84 by 98, which the
    // quarter turn shows as 98 wide and 84 high.
    rect.sizeDelta = {tile.y - 2.0f * style.inset, tile.x - 2.0f * style.inset};
    rect.localRotation = 90.0f;
    Image& image = body.AddComponent<Image>();
    image.sprite = kHexagon;
    // The hexagon overlaps the neighbouring columns, so it must not take taps itself.
    image.raycastTarget = false;
    return image;
}

}  // namespace

Vec2 HexBrickTemplates::TileSize(Vec2 cell) {
    // A pitch of 78 gives a width of 104, which is 13 beyond the cell on each side.
    return {cell.x / 0.75f, cell.y};
}

Template::Builder HexBrickTemplates::NumberedBrick(Style style) {
    // The style is captured by value because the builder runs after this function has returned.
    return [style](GameObject& root) {
        HitArea(root, style);
        Image& body = Tile(root, style);

        GameObject& labelObject = Child(root, "Label");
        labelObject.rectTransform().Stretch();
        Text& label = labelObject.AddComponent<Text>();
        label.fontSize = style.fontSize;
        label.bold = true;
        label.raycastTarget = false;

        GameObject& pictureObject = Child(root, "LabelImage");
        const float side = style.cell.y * 0.62f;
        pictureObject.rectTransform().sizeDelta = {side, side};
        Image& picture = pictureObject.AddComponent<Image>();
        picture.raycastTarget = false;
        picture.SetEnabled(false);

        BrickTemplates::Assemble(root, body, label, picture, style.moveDuration);
    };
}

Template::Builder HexBrickTemplates::EmptyBrick(Style style) {
    return [style](GameObject& root) {
        HitArea(root, style);
        BrickTemplates::AssembleEmpty(root, Tile(root, style));
    };
}

}  // namespace brickyard
