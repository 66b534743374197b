/*
 * Builds the parts of a help picture as children of a caller's object: boards of template bricks,
 * and single tinted sprites laid over them. A board is made in two passes, because the spacing is
 * only known once a brick exists: the first creates bricks and notes their cells, the second turns
 * cells into positions around the board's middle. The whole group is then scaled to the requested
 * column width. A template that cannot be loaded is logged and its cell stays blank.
 */
#include "framework/HelpPicture.h"

#include "framework/NumberedBrick.h"
#include "framework/SetThemeColor.h"
#include "framework/TemplateParts.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/RectTransform.h"
#include "platform/Resources.h"

namespace brickyard {
namespace {

GameObject* Place(GameObject& group, const std::string& name) {
    const Template* source = Resources::LoadTemplate(name);
    if (!source) {
        Log::Error("help picture: no template '" + name + "'");
        return nullptr;
    }
    GameObject& brick = Instantiate(*source, &group);
    // Anchored to the group's middle, so the offsets that Bricks writes later are measured from
    // there.
    brick.rectTransform().SetAnchors({0.5f, 0.5f});
    return &brick;
}

void Show(NumberedBrick& brick, const HelpPicture::Grid& grid, std::int32_t number) {
    brick.SetNumber(number);
    // Without a colorIndex function the number itself serves as the colour index.
    brick.SetColorIndex(grid.colorIndex ? grid.colorIndex(number) : number);
    if (!grid.showNumbers) brick.DisableNumber();
}

}  // namespace

GameObject& HelpPicture::Bricks(GameObject& parent, const std::string& name, const Grid& grid,
                                const Rows& rows, Vec2 centre) {
    GameObject& group = TemplateParts::Child(parent, name);
    std::vector<std::pair<GameObject*, Vec2>> placed;  // each brick at its cell, in cells
    for (std::size_t row = 0; row < rows.size(); ++row) {
        for (std::size_t column = 0; column < rows[row].size(); ++column) {
            const std::int32_t number = rows[row][column];
            const std::string& kind = number == 0 ? grid.emptyTemplate : grid.brickTemplate;
            // Skipping a cell still advances the column, so its neighbours keep their places and a
            // gap shows.
            if (kind.empty()) continue;
            GameObject* brick = Place(group, kind);
            if (!brick) continue;
            if (number != 0) {
                if (auto* numbered = brick->GetComponent<NumberedBrick>())
                    Show(*numbered, grid, number);
            }
            const float shift = grid.shiftOddColumns && column % 2 == 1 ? 0.5f : 0.0f;
            placed.emplace_back(brick,
                                Vec2{static_cast<float>(column), -static_cast<float>(row) - shift});
        }
    }
    // The template's own cell sets the pitch; the group's scale brings it to `grid.cell`.
    const Vec2 pitch =
        placed.empty() ? Vec2{1, 1} : placed.front().first->rectTransform().sizeDelta.get();
    const float columns = rows.empty() ? 0.0f : static_cast<float>(rows.front().size());
    const float height = static_cast<float>(rows.size()) + (grid.shiftOddColumns ? 0.5f : 0.0f);
    // The middle in cell units, with y running downwards as negative. Two rows of shifted columns
    // give a height of 2.5 and a middle of -0.75, so the top cell at 0 and the lowest at -1.5 lie
    // equally far from it.
    const Vec2 middle{(columns - 1.0f) / 2.0f, -(height - 1.0f) / 2.0f};
    for (auto& [brick, at] : placed) {
        brick->rectTransform().anchoredPosition = {(at.x - middle.x) * pitch.x,
                                                   (at.y - middle.y) * pitch.y};
    }
    RectTransform& rect = group.rectTransform();
    TemplateParts::Centre(rect, centre, {columns * pitch.x, height * pitch.y});
    // One factor for both axes keeps the template's proportions; a template without width is left
    // unscaled rather than divided by zero.
    const float scale = pitch.x > 0 ? grid.cell / pitch.x : 1.0f;
    rect.localScale = {scale, scale, 1.0f};
    // The help screen stops game time: the pieces' clips (a ring fading in) run on real time.
    for (Animator* animator : group.GetComponentsInChildren<Animator>(true))
        animator->updateMode = Animator::UpdateMode::UnscaledTime;
    return group;
}

GameObject& HelpPicture::Mark(GameObject& parent, const std::string& name,
                              const std::string& sprite, Vec2 centre, Vec2 size, float rotation) {
    GameObject& mark = TemplateParts::Child(parent, name);
    TemplateParts::Centre(mark.rectTransform(), centre, size);
    mark.rectTransform().localRotation = rotation;
    Image& image = mark.AddComponent<Image>();
    image.sprite = sprite;
    // The mark is only decoration, so it must not catch taps.
    image.raycastTarget = false;
    mark.AddComponent<SetThemeColor>().colorType = SetThemeColor::ColorType::Text;
    return mark;
}

}  // namespace brickyard
