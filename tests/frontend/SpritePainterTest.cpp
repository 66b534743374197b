/*
 * Paints sprites into small coverage masks and checks their shapes by counting and comparing mask
 * bytes, without a window or renderer. Painted supplies the masks for most tests, where 0 is
 * empty, 255 is fully covered and row 0 is the top. The last test covers SpriteTextures::SideFor,
 * which turns a wanted size in pixels into a texture side.
 */
#include <gtest/gtest.h>

#include <string>

#include "frontend/sdl/SpritePainter.h"
#include "frontend/sdl/SpriteTextures.h"
#include "platform/SpriteCatalog.h"

namespace brickyard {
namespace {

constexpr int kSide = 64;

// Uses EXPECT because ASSERT cannot be used in a function that returns a value; after a failed
// paint the caller still gets a mask to examine.
SpriteMask Painted(std::string_view name, int side = kSide) {
    SpriteMask mask(side);
    EXPECT_TRUE(SpritePainter::Paint(name, mask)) << name;
    return mask;
}

// A pixel counts once it is at least half covered. The catalogue test needs more than 64 x 64 / 50
// = 81 such pixels at the default side.
int Covered(const SpriteMask& mask) {
    int count = 0;
    for (auto c : mask.Bytes()) count += c >= 128 ? 1 : 0;
    return count;
}

TEST(SpritePainterTest, EveryCatalogueNameHasItsOwnPicture) {
    std::vector<std::vector<std::uint8_t>> seen;
    for (auto name : SpriteCatalog::kNames) {
        const auto mask = Painted(name);
        EXPECT_FALSE(mask.Empty()) << name;
        // Something solid, and not the whole square (except the shapes meant to fill it).
        EXPECT_GT(Covered(mask), kSide * kSide / 50) << name;
        const auto bytes = mask.Bytes();
        // Compares with each earlier picture. One entry is added per name in catalogue order, so
        // index i also finds the matching name for the message.
        for (std::size_t i = 0; i < seen.size(); ++i) {
            EXPECT_NE(bytes, seen[i]) << name << " looks like " << SpriteCatalog::kNames[i];
        }
        seen.push_back(bytes);
    }
}

TEST(SpritePainterTest, AnUnknownNamePaintsNothing) {
    SpriteMask mask(kSide);
    EXPECT_FALSE(SpritePainter::Paint("Booster/Nothing", mask));
    EXPECT_FALSE(SpritePainter::Paint("", mask));
    // Both failed calls shared this mask, so neither may have left a mark on it.
    EXPECT_TRUE(mask.Empty());
    EXPECT_FALSE(SpriteTextures::Rasterize("ring/big", 16));  // names are case-sensitive
}

TEST(SpritePainterTest, TheThreeRingsNestWithoutTouching) {
    const auto big = Painted("Ring/Big"), middle = Painted("Ring/Middle"),
               small = Painted("Ring/Small");
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            // The minimum is 0 only if at least one ring leaves the pixel fully empty, so even
            // overlapping soft edges would fail.
            ASSERT_EQ(std::min(big.At(x, y), middle.At(x, y)), 0) << x << ", " << y;
            ASSERT_EQ(std::min(middle.At(x, y), small.At(x, y)), 0) << x << ", " << y;
        }
    }
    // Outlines, not discs: each is open in the middle, and they shrink in that order.
    const int c = kSide / 2;
    for (const auto* ring : {&big, &middle, &small}) EXPECT_EQ(ring->At(c, c), 0);
    // Walks in from the left along the middle row to the first pixel at least half covered, and
    // returns its distance from the centre. The x < c test ends the walk, with a result of 0, if
    // no such pixel exists.
    auto extent = [&](const SpriteMask& m) {
        int x = 0;
        while (x < c && m.At(x, c) < 128) ++x;
        return c - x;
    };
    EXPECT_GT(extent(big), extent(middle));
    EXPECT_GT(extent(middle), extent(small));
}

TEST(SpritePainterTest, BrickShapesFillTheirSquare) {
    // Rows of the mask at 8 x 8: '#' full, '.' empty, '?' an edge pixel.
    const struct {
        const char* name;
        const char* rows[8];
    } cases[] = {
        // clang-format off
        {"Hexagon", {  // pointy top and bottom, the full width along the straight sides
            "..????..",
            "??####??",
            "########",
            "########",
            "########",
            "########",
            "??####??",
            "..????..",
        }},
        {"Circle", {
            ".??????.",
            "??####??",
            "?######?",
            "?######?",
            "?######?",
            "?######?",
            "??####??",
            ".??????.",
        }},
        // clang-format on
    };
    for (const auto& c : cases) {
        const auto mask = Painted(c.name, 8);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                const char want = c.rows[y][x];
                const int got = mask.At(x, y);
                // Full pixels may fall slightly short of 255, but empty ones must be exactly 0.
                // Pixels marked '?' are not checked, since their value depends on how edges are
                // sampled.
                if (want == '#') {
                    EXPECT_GE(got, 250) << c.name << " at " << x << ", " << y;
                } else if (want == '.') {
                    EXPECT_EQ(got, 0) << c.name << " at " << x << ", " << y;
                }
            }
        }
    }
}

TEST(SpritePainterTest, ArrowsPointWhereTheirNamesSay) {
    // The head is the wide end: compare how much is covered on either side of the centre.
    const auto weight = [](const SpriteMask& m, bool horizontal, bool firstHalf) {
        // Sums coverage over one half of the mask: left or right if horizontal, otherwise top or
        // bottom. Soft edge pixels add their partial value.
        int sum = 0;
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                const int along = horizontal ? x : y;
                if ((along < kSide / 2) == firstHalf) sum += m.At(x, y);
            }
        }
        return sum;
    };
    EXPECT_GT(weight(Painted("ArrowRight"), true, false),
              weight(Painted("ArrowRight"), true, true));
    // An arrow to the left has its wide head in the first half of x, so the order is the reverse
    // of ArrowRight.
    EXPECT_GT(weight(Painted("ArrowLeft"), true, true), weight(Painted("ArrowLeft"), true, false));
    EXPECT_GT(weight(Painted("ArrowUp"), false, true),
              weight(Painted("ArrowUp"), false, false));  // row 0 is the top
    EXPECT_GT(weight(Painted("ArrowDown"), false, false),
              weight(Painted("ArrowDown"), false, true));
}

TEST(SpritePainterTest, EdgesAreSoftNotJagged) {
    // A disc's rim holds partly covered pixels; a jagged one would be only 0 or 255.
    const auto mask = Painted("Picture/0", 48);
    int partial = 0;
    // The limits leave out pixels that are almost empty or almost full, so only clearly partial
    // ones count as a soft rim.
    for (auto c : mask.Bytes()) partial += (c > 20 && c < 235) ? 1 : 0;
    EXPECT_GT(partial, 40);
}

TEST(SpriteTexturesTest, TextureSidesAreExactWhenSmallAndCloseAboveWhenLarge) {
    // Zero, negative and NaN sizes all end at the smallest side, 4, while 17.2 rounds up to 18 and
    // sizes beyond the top are held at 1024.
    EXPECT_EQ(SpriteTextures::SideFor(0.0f), 4);
    EXPECT_EQ(SpriteTextures::SideFor(-5.0f), 4);
    EXPECT_EQ(SpriteTextures::SideFor(NAN), 4);
    EXPECT_EQ(SpriteTextures::SideFor(17.2f), 18);
    EXPECT_EQ(SpriteTextures::SideFor(5000.0f), 1024);
    int previous = 0;
    for (float pixels = 1.0f; pixels <= 1024.0f; pixels += 0.37f) {
        const int side = SpriteTextures::SideFor(pixels);
        ASSERT_GE(static_cast<float>(side), pixels);
        // A side may exceed the request by 4 percent plus one pixel, so 100 allows at most 105.
        // The floor of 4 is needed because a request of 1 would otherwise allow only 2.04.
        ASSERT_LE(static_cast<float>(side), std::max(4.0f, pixels * 1.04f + 1.0f)) << pixels;
        // Sides must not shrink as the request grows, so each is compared with the one before it.
        ASSERT_GE(side, previous);
        previous = side;
    }
}

}  // namespace
}  // namespace brickyard
