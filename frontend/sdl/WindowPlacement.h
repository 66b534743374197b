#pragma once

#include <optional>
#include <vector>

namespace brickyard {

// Where the window opens, in the desktop's coordinates (window coordinates of the top
// left corner of its inside, and its inside's size).
struct WindowArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const WindowArea&) const = default;
};

// The window manager's frame around a window's inside.
struct WindowBorders {
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
};

// Sizes and places the window on the desktop's usable areas (the displays less their
// panels): never beyond them, so neither the header nor the bottom bar is cut off.
class WindowPlacement {
public:
    // The smallest inside a restored window keeps; a smaller one is taken as damaged.
    static constexpr int kMinWidth = 90;
    static constexpr int kMinHeight = 160;

    // The largest portrait (9:16) inside that fits the usable area with its frame,
    // centred in it.
    static WindowArea Fit(const WindowArea& usable, const WindowBorders& borders = {});
    // The window as the player last left it, kept on the display it mostly lies on:
    // shrunk to fit that display and moved fully onto it. Nothing when it lies on no
    // display (one since removed) or is too small to be one the player made.
    static std::optional<WindowArea> Restore(const WindowArea& saved,
                                             const std::vector<WindowArea>& displays,
                                             const WindowBorders& borders = {});
};

}  // namespace brickyard
