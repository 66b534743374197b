#pragma once

#include <cstdint>

#include "platform/Coords.h"

namespace brickyard {

// Where the keyboard's focus stands, as plain values: a cell of the board, a waiting piece,
// a booster of the row, a control of the screen around the board (header and navigation)
// or a control of the open panel. The arrows move it (clamped at the edges), Tab goes on to
// the next part of the screen that has anything in it. While a panel
// is open its controls are all there is to focus. The focus is shown only once a key has
// been used; a tap hides it again.
class BoardFocus {
public:
    enum class Region { Board, Pieces, Boosters, Screen, Controls };

    // How much there is to focus in each part of the screen.
    struct Extent {
        Coords board{0, 0};
        std::int32_t pieces = 0;
        std::int32_t boosters = 0;
        // The controls of the screen around the board.
        std::int32_t screen = 0;
        // The open panel's controls; none while no panel is open.
        std::int32_t controls = 0;

        friend bool operator==(const Extent&, const Extent&) = default;
    };

    // Takes what the screen holds now and keeps the focus on it: clamped into a smaller
    // board or row, onto the panel's controls while one is open and back to where it was
    // once the panel has closed.
    void SetExtent(const Extent& extent);
    const Extent& extent() const { return extent_; }

    // By whole cells on the board; along the row elsewhere (either arrow axis).
    void Move(Coords step);
    // The next part of the screen that has anything to focus, in the order board, pieces,
    // boosters, screen, and round again; round the controls while a panel is open.
    void Tab();
    void FocusBoard();
    // The booster of the row at the index, or nothing when there is none.
    void FocusBooster(std::int32_t index);

    Region region() const { return extent_.controls > 0 ? Region::Controls : region_; }
    Coords cell() const { return cell_; }
    // The piece, booster or control focused, by its place in its row.
    std::int32_t index() const;

    bool visible() const { return visible_; }
    void Show() { visible_ = true; }
    void Hide() { visible_ = false; }

private:
    std::int32_t Count(Region region) const;
    std::int32_t& Index(Region region);

    Extent extent_;
    Region region_ = Region::Board;
    Coords cell_{0, 0};
    std::int32_t piece_ = 0;
    std::int32_t booster_ = 0;
    std::int32_t screen_ = 0;
    std::int32_t control_ = 0;
    bool visible_ = false;
};

}  // namespace brickyard
