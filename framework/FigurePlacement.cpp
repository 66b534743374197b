/*
 * Links figures in their slots to the board of scene bricks. For a placement test, the layout of a
 * slot's bricks is turned into whole cell offsets, which are then checked against the field. The
 * other two methods act on all slots at once: one switches them between being carried and being
 * tapped as a target, the other empties them together with the board.
 */
#include "framework/FigurePlacement.h"

#include <algorithm>
#include <limits>

#include "framework/BaseGameController.h"
#include "framework/FigureController.h"
#include "framework/NumberedBrick.h"
#include "framework/boosters/RemoveFigure.h"
#include "platform/Affine2.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Mathf.h"

namespace brickyard {

std::vector<Coords> FigurePlacement::FigureCells(const FigureController& figure) {
    const Affine2 turn = Affine2::RotateDegrees(figure.slotRect().localRotation);
    std::vector<Vec2> turned;
    turned.reserve(figure.bricks.size());
    float minX = std::numeric_limits<float>::max();
    float minY = std::numeric_limits<float>::max();
    for (const auto& brick : figure.bricks) {
        const Vec2 p = turn.ApplyVector(brick->rectTransform().localPosition());
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        turned.push_back(p);
    }
    std::vector<Coords> cells;
    cells.reserve(turned.size());
    for (std::size_t i = 0; i < turned.size(); ++i) {
        const Vec2 size = figure.bricks[i]->rectTransform().Size();
        // The brick's own size is the cell step, and rounding absorbs the small errors a rotation
        // leaves. Bricks 72 wide at x -36 and 36 give (-36 + 36) / 72 = 0 and (36 + 36) / 72 = 1.
        cells.push_back({Mathf::RoundToInt((static_cast<double>(turned[i].x) - minX) / size.x),
                         Mathf::RoundToInt((static_cast<double>(turned[i].y) - minY) / size.y)});
    }
    return cells;
}

bool FigurePlacement::FitsAt(const BrickField& field, std::int32_t x, std::int32_t y,
                             const std::vector<Coords>& cells) {
    for (const Coords c : cells) {
        const Coords cell{x + c.x, y + c.y};
        if (!field.InBounds(cell) || !field.at(cell).IsNull()) return false;
    }
    return true;
}

bool FigurePlacement::IsCanPlaceFigure(const BrickField& field, std::int32_t x, std::int32_t y,
                                       const FigureController& figure) {
    return FitsAt(field, x, y, FigureCells(figure));
}

void FigurePlacement::HighlightFigures(BaseGameController<void>& game,
                                       const std::vector<Ref<FigureController>>& slots,
                                       bool active) {
    for (const auto& slot : slots) {
        // Blocking stops the carry but not the tap: OnPointerClick still raises PointerClick for a
        // blocked slot that has bricks.
        slot->SetIsBlocked(active);
        // The tap must reach the slot itself, not the brick over it.
        for (const auto& brick : slot->bricks) {
            if (Image* image = brick->gameObject().GetComponentInChildren<Image>(true)) {
                image->raycastTarget = !active;
            }
        }
        game.SetSortingOrder(slot->gameObject(), active);
    }
}

void FigurePlacement::ClearBoardAndSlots(BrickField& field, const std::vector<Ref<FigureController>>& slots) {
    for (std::int32_t x = 0; x < field.Width(); ++x) {
        for (std::int32_t y = 0; y < field.Height(); ++y) {
            if (NumberedBrick* brick = field.at(x, y).Get()) brick->Destroy();
            // Destroy takes effect only at the end of the frame, so the reference is cleared here
            // to make the cell read as empty at once, for instance to bricks placed in the same
            // frame.
            field.at(x, y) = nullptr;
        }
    }
    for (const auto& slot : slots) {
        if (slot && !slot->bricks.empty()) RemoveFigure::Execute(*slot);
    }
}

}  // namespace brickyard
