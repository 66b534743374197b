/*
 * Tracks the focus as one remembered region plus a separate position for each region, so coming
 * back to a region finds its position again. An open panel doesn't overwrite the remembered
 * region: region() reports Controls while the extent has any, and Move, Tab and index() go by
 * that. SetExtent has to run whenever the screen's contents change, because the limits used by the
 * moves come from the stored extent.
 */
#include "framework/BoardFocus.h"

#include <algorithm>

namespace brickyard {
namespace {

std::int32_t Clamp(std::int32_t value, std::int32_t count) {
    // The inner max keeps the upper bound at 0 for an empty row, which std::clamp needs to be
    // valid. With a count of 3 a value of 5 becomes 2; with a count of 0 it becomes 0.
    return std::clamp(value, 0, std::max(count - 1, 0));
}

}  // namespace

void BoardFocus::SetExtent(const Extent& extent) {
    // Compared before extent_ is replaced, while the former panel's count is still known.
    const bool panelClosed = extent_.controls > 0 && extent.controls == 0;
    extent_ = extent;
    cell_ = {Clamp(cell_.x, extent.board.x), Clamp(cell_.y, extent.board.y)};
    piece_ = Clamp(piece_, extent.pieces);
    booster_ = Clamp(booster_, extent.boosters);
    screen_ = Clamp(screen_, extent.screen);
    control_ = panelClosed ? 0 : Clamp(control_, extent.controls);
    // Count reads the new extent, so this must follow the assignment above. Board is the fallback
    // even when it has no cells itself.
    if (Count(region_) == 0) region_ = Region::Board;
}

void BoardFocus::Move(Coords step) {
    const Region at = region();
    if (at == Region::Board) {
        cell_ = {Clamp(cell_.x + step.x, extent_.board.x),
                 Clamp(cell_.y + step.y, extent_.board.y)};
        return;
    }
    // Along a row, right and up go on, left and down go back.
    std::int32_t& index = Index(at);
    // Adding both axes lets either arrow pair work: (1, 0) and (0, 1) both go one on, (0, -1) goes
    // one back. Index returns a reference, so this writes the region's own field.
    index = Clamp(index + step.x + step.y, Count(at));
}

void BoardFocus::Tab() {
    if (region() == Region::Controls) {
        // Wraps round: with 3 controls, 2 goes to 0. The divisor can't be 0, since region() gives
        // Controls only for a positive count.
        control_ = (control_ + 1) % extent_.controls;
        return;
    }
    constexpr Region kOrder[] = {Region::Board, Region::Pieces, Region::Boosters, Region::Screen};
    constexpr std::ptrdiff_t kCount = std::size(kOrder);
    const auto at = std::find(std::begin(kOrder), std::end(kOrder), region_) - std::begin(kOrder);
    // From Pieces (1) with no boosters, step 1 skips Boosters and step 2 reaches Screen (3). The
    // last step comes back to the starting region, so a lone filled region keeps the focus.
    for (std::ptrdiff_t i = 1; i <= kCount; ++i) {
        const Region next = kOrder[(at + i) % kCount];
        if (Count(next) > 0) {
            region_ = next;
            return;
        }
    }
}

void BoardFocus::FocusBoard() {
    // With a panel open this changes only the remembered region, which shows once the panel
    // closes.
    region_ = Region::Board;
}

void BoardFocus::FocusBooster(std::int32_t index) {
    if (index < 0 || index >= extent_.boosters) return;
    region_ = Region::Boosters;
    booster_ = index;
}

std::int32_t BoardFocus::index() const {
    switch (region()) {
        case Region::Pieces:
            return piece_;
        case Region::Boosters:
            return booster_;
        case Region::Screen:
            return screen_;
        case Region::Controls:
            return control_;
        case Region::Board:
            break;
    }
    return 0;
}

std::int32_t BoardFocus::Count(Region region) const {
    switch (region) {
        case Region::Board:
            return extent_.board.x * extent_.board.y;
        case Region::Pieces:
            return extent_.pieces;
        case Region::Boosters:
            return extent_.boosters;
        case Region::Screen:
            return extent_.screen;
        case Region::Controls:
            return extent_.controls;
    }
    return 0;
}

std::int32_t& BoardFocus::Index(Region region) {
    switch (region) {
        case Region::Pieces:
            return piece_;
        case Region::Boosters:
            return booster_;
        case Region::Screen:
            return screen_;
        case Region::Controls:
            return control_;
        case Region::Board:
            break;
    }
    // The board has no single index, and Move returns before asking for one; the reference still
    // has to bind to some field.
    return piece_;
}

}  // namespace brickyard
