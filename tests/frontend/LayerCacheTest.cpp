#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/sdl/SdlOffscreen.h"

namespace brickyard {
namespace {

// A board of translucent and opaque rounded bricks with numbers, as a game draws it.
DrawList Board(int rows) {
    DrawList list;
    list.background = {0.95f, 0.93f, 0.88f, 1.0f};
    DrawCommand board;
    board.center = {360, 640};
    board.size = {684, 684};
    board.color = {0.7f, 0.65f, 0.6f, 1.0f};
    board.cornerRadius = 20;
    list.commands.push_back(board);
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < 9; ++x) {
            DrawCommand cell = board;
            cell.center = {56.0f + 76.0f * x, 336.0f + 76.0f * y};
            cell.size = {70, 70};
            cell.cornerRadius = 10;
            cell.color = {0.2f + 0.08f * x, 0.3f, 0.9f - 0.1f * y, (x + y) % 3 == 0 ? 0.6f : 1.0f};
            list.commands.push_back(cell);
            DrawCommand number = cell;
            number.kind = DrawCommand::Kind::Text;
            number.text = std::to_string(1 << ((x + y) % 11));
            number.fontSize = 30;
            number.color = {0.1f, 0.1f, 0.1f, 1.0f};
            list.commands.push_back(number);
        }
    }
    return list;
}

// The frame as an offscreen renderer that never drew before draws it, whole.
RgbaImage Whole(const DrawList& list) {
    SdlOffscreen fresh;
    fresh.Render(list);
    return fresh.Pixels();
}

TEST(LayerCacheTest, AFrameDrawnOverTheKeptLayerLooksExactlyAsDrawnWhole) {
    const DrawList first = Board(8);
    std::vector<DrawList> frames = {first, first};
    // A brick blinking in the middle, then back, then one near the bottom of the list.
    DrawList blink = first;
    blink.commands[61].color.a = 0.3f;
    frames.push_back(blink);
    frames.push_back(first);
    // A brick walking over its neighbour, step by step.
    for (float step : {10.0f, 40.0f, 76.0f}) {
        DrawList walk = first;
        walk.commands[61].center.x += step;
        walk.commands[62].center.x += step;
        frames.push_back(walk);
    }
    DrawList early = first;
    early.commands[3].color = {1.0f, 0.0f, 0.0f, 0.5f};
    frames.push_back(early);
    frames.push_back(early);
    DrawList shorter = first;
    shorter.commands.resize(40);
    frames.push_back(shorter);
    DrawList recoloured = first;
    recoloured.background = {0.2f, 0.2f, 0.2f, 1.0f};
    frames.push_back(recoloured);

    SdlOffscreen kept;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        kept.Render(frames[i]);
        ASSERT_TRUE(kept.Pixels().pixels == Whole(frames[i]).pixels) << "frame " << i;
    }
}

}  // namespace
}  // namespace brickyard
