#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "frontend/sdl/PngFile.h"
#include "frontend/sdl/SdlOffscreen.h"
#include "frontend/sdl/SdlRenderer.h"
#include "platform/Log.h"
#include "support/TempDir.h"

namespace brickyard {
namespace {

using Pixel = std::array<std::uint8_t, 4>;

// Fills in the fields common to the three command builders; Sprite and Text call this and then
// change the kind.
DrawCommand Rect(Vec2 centre, Vec2 size, Color color, float radius = 0.0f) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::RoundedRect;
    c.center = centre;
    c.size = size;
    c.color = color;
    c.cornerRadius = radius;
    return c;
}

DrawCommand Sprite(const std::string& name, Vec2 centre, Vec2 size, Color color) {
    DrawCommand c = Rect(centre, size, color);
    c.kind = DrawCommand::Kind::Sprite;
    c.sprite = name;
    return c;
}

// Text is white because InkColumns finds it by a bright red channel against the fixture's black
// background.
DrawCommand Text(const std::string& text, Vec2 centre, Vec2 size, TextAlign align) {
    DrawCommand c = Rect(centre, size, Color::White());
    c.kind = DrawCommand::Kind::Text;
    c.text = text;
    c.fontSize = 40;
    c.align = align;
    return c;
}

// The pixel under a logical point of a 720 x 1280 offscreen image.
Pixel At(const RgbaImage& image, Vec2 logical) {
    const Vec2 p = Letterbox(image.width, image.height).ToPixel(logical);
    return image.At(static_cast<int>(p.x), static_cast<int>(p.y));
}

// Alpha is compared along with the colour channels, and a difference equal to the tolerance still
// passes.
bool Near(Pixel actual, Pixel expected, int tolerance = 3) {
    for (std::size_t i = 0; i < 4; ++i) {
        if (std::abs(int{actual[i]} - int{expected[i]}) > tolerance) return false;
    }
    return true;
}

::testing::AssertionResult IsColor(Pixel actual, Pixel expected, int tolerance = 3) {
    if (Near(actual, expected, tolerance)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "pixel (" << int{actual[0]} << ", " << int{actual[1]} << ", " << int{actual[2]}
           << ", " << int{actual[3]} << ") expected (" << int{expected[0]} << ", "
           << int{expected[1]} << ", " << int{expected[2]} << ", " << int{expected[3]} << ")";
}

constexpr Pixel kBlack{0, 0, 0, 255};
constexpr Pixel kRed{255, 0, 0, 255};
constexpr Pixel kGreen{0, 255, 0, 255};
constexpr Pixel kWhite{255, 255, 255, 255};

// Holds the draw list that each test fills and a temporary directory for its files. GoogleTest
// builds a new fixture for each test, so commands do not carry over.
class SdlOffscreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Screenshots must work on a machine with no display at all.
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        list.background = Color::Black();
    }

    // Draws the fixture's list as it stands at the time of the call, so commands must be added
    // first. A fresh SdlOffscreen each time keeps earlier frames out of the image.
    RgbaImage Render(int width = 720, int height = 1280) {
        SdlOffscreen offscreen(width, height);
        offscreen.Render(list);
        return offscreen.Pixels();
    }

    DrawList list;
    test::TempDir dir;
};

TEST_F(SdlOffscreenTest, WritesAPngOfTheRequestedSizeWithTheDrawnPixels) {
    list.commands.push_back(Rect({200, 1000}, {200, 100}, {1, 0, 0, 1}, 20));
    SdlOffscreen offscreen;
    const auto path = dir / "frame.png";
    ASSERT_TRUE(offscreen.RenderToPng(list, path));
    ASSERT_TRUE(std::filesystem::exists(path));

    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
    // The header checks below read up to byte 23, so a shorter file must stop the test here.
    ASSERT_GE(bytes.size(), 24u);
    // PNG stores integers with the highest byte first. After the 8-byte signature and a 4-byte
    // length comes the chunk type at 12, then the width at 16 and the height at 20.
    auto u32 = [&](std::size_t at) {
        return (bytes[at] << 24) | (bytes[at + 1] << 16) | (bytes[at + 2] << 8) | bytes[at + 3];
    };
    EXPECT_EQ(std::string(bytes.begin() + 12, bytes.begin() + 16), "IHDR");
    EXPECT_EQ(u32(16), 720);
    EXPECT_EQ(u32(20), 1280);

    const auto image = PngFile::Read(path);
    ASSERT_TRUE(image);
    EXPECT_TRUE(IsColor(At(*image, {200, 1000}), kRed));
    // The rectangle spans x 100 to 300 and y 950 to 1050 with radius 20. This point is about 14
    // units from its corner's centre (280, 1030), but (101, 1049) is about 27 from (120, 1030) and
    // so falls outside the curve.
    EXPECT_TRUE(IsColor(At(*image, {290, 1040}), kRed));    // inside, clear of the corner
    EXPECT_TRUE(IsColor(At(*image, {101, 1049}), kBlack));  // cut off by the corner radius
    EXPECT_TRUE(IsColor(At(*image, {200, 900}), kBlack));
}

TEST_F(SdlOffscreenTest, LogicalYGrowsUpward) {
    list.commands.push_back(Rect({50, 50}, {40, 40}, {0, 1, 0, 1}));
    const auto image = Render();
    // Logical y 30 to 70 becomes rows 1210 to 1250, so row 1229 is inside, and the mirrored row 50
    // would be green only if y were not flipped.
    EXPECT_TRUE(IsColor(image.At(50, 1229), kGreen));  // bottom-left of the picture
    EXPECT_TRUE(IsColor(image.At(50, 50), kBlack));
}

TEST_F(SdlOffscreenTest, BlendsByAlphaAndStaysInsideTheClip) {
    list.commands.push_back(Rect({200, 640}, {100, 100}, {1, 1, 1, 0.5f}));
    auto clipped = Rect({500, 640}, {200, 200}, Color::White());
    // The white square covers x 400 to 600 but the clip begins at 500, so x 450 must stay black
    // while x 550 is drawn.
    clipped.clip = ScreenRect{500, 0, 220, 1280};
    list.commands.push_back(clipped);
    const auto image = Render();
    // Half-transparent white over black gives 0.5 x 255, about 128, with room for rounding.
    EXPECT_TRUE(IsColor(At(image, {200, 640}), {128, 128, 128, 255}, 2));
    EXPECT_TRUE(IsColor(At(image, {450, 640}), kBlack));
    EXPECT_TRUE(IsColor(At(image, {550, 640}), kWhite));
}

TEST_F(SdlOffscreenTest, TurnsCounterClockwiseAboutTheCentre) {
    // A bar lying along x, turned by 90 degrees, stands along y.
    auto bar = Rect({360, 300}, {300, 20}, Color::White());
    bar.rotation = 90;
    list.commands.push_back(bar);
    // Turned by 45 degrees counter-clockwise its right end rises.
    auto slanted = Rect({360, 900}, {300, 10}, Color::White());
    slanted.rotation = 45;
    list.commands.push_back(slanted);
    const auto image = Render();
    // Upright, the bar reaches y 150 to 450 and so covers 430. The point (480, 300) lay on the bar
    // before the turn and must now be empty.
    EXPECT_TRUE(IsColor(At(image, {360, 430}), kWhite));
    EXPECT_TRUE(IsColor(At(image, {480, 300}), kBlack));
    // The offset (80, 80) is about 113 units along the diagonal, within the half length of 150.
    // The mirrored point at 820 would be white if the turn went clockwise.
    EXPECT_TRUE(IsColor(At(image, {440, 980}), kWhite));
    EXPECT_TRUE(IsColor(At(image, {440, 820}), kBlack));
}

TEST_F(SdlOffscreenTest, UprightEdgesAreWholePixelsAndTurnedOnesSoftenOverAboutOne) {
    // Upright: the edge at x = 310.5 goes to a pixel boundary, so a rectangle drawn as
    // pieces shows neither a seam nor a doubled line.
    list.commands.push_back(Rect({360.5f, 640}, {100, 100}, Color::White(), 12));
    // Turned a quarter: the same shape, drawn as soft-edged triangles.
    DrawCommand turned = Rect({360.5f, 240}, {100, 100}, Color::White());
    turned.rotation = 90.0f;
    list.commands.push_back(turned);
    const auto image = Render();
    const int row = 640;
    EXPECT_TRUE(IsColor(image.At(309, row), kBlack, 8));
    // The edge may snap to either side of this pixel, so both nearly black and nearly white pass,
    // but a blend between them does not.
    const int upright = image.At(310, row)[0];
    EXPECT_TRUE(upright < 8 || upright > 247) << upright;
    for (int x = 312; x < 410; ++x) ASSERT_TRUE(IsColor(image.At(x, row), kWhite, 8)) << x;
    // The corner is rounded: its outermost pixel is left empty, its inside filled.
    EXPECT_TRUE(IsColor(image.At(311, 640 - 49), kBlack, 40));
    // The corner's curve is centred near (322, 602) with radius 12: pixel (311, 591) is about 15
    // away and this one about 5.
    EXPECT_TRUE(IsColor(image.At(318, 640 - 42), kWhite, 8));

    const int turnedRow = 1280 - 240;
    EXPECT_TRUE(IsColor(image.At(309, turnedRow), kBlack, 8));
    EXPECT_TRUE(IsColor(image.At(311, turnedRow), kWhite, 8));
    // The edge at 310.5 covers half of this pixel, so a mid grey is expected; the wide limits
    // leave room for how the soft edge is drawn.
    const int edge = image.At(310, turnedRow)[0];
    EXPECT_GT(edge, 60);
    EXPECT_LT(edge, 195);
}

TEST_F(SdlOffscreenTest, TranslucentRoundedRectanglesBlendEveryPixelOnce) {
    // The pieces of a rounded rectangle must not overlap: a doubled strip would be darker.
    list.commands.push_back(Rect({360, 640}, {200, 120}, {1, 1, 1, 0.5f}, 30));
    const auto image = Render();
    const int centre = image.At(360, 640)[0];
    EXPECT_NEAR(centre, 128, 3);
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{
             {265, 640}, {454, 640}, {360, 585}, {360, 694}, {300, 600}}) {
        EXPECT_EQ(image.At(x, y)[0], centre) << x << ", " << y;
    }
}

// A pill (corner radius half its height: the advertisement's Close control, the
// last-chance bar) of an odd number of pixels high: its corners must not both take the
// middle row, which would show as a brighter line through it and past its ends.
TEST_F(SdlOffscreenTest, APillOfAnyPixelHeightBlendsEveryPixelOnce) {
    const struct {
        int width, height;
        Vec2 size;
    } cases[] = {{450, 800, {160, 70}},
                 {450, 800, {460, 24}},
                 {720, 1280, {160, 71}},
                 {720, 1280, {41, 41}},
                 {405, 720, {460, 24}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.width << " x " << c.height << ", " << c.size.x << " x " << c.size.y);
        list.commands = {Rect({360, 640}, c.size, {1, 1, 1, 0.5f}, c.size.y / 2)};
        const auto image = Render(c.width, c.height);
        const int once = image.At(c.width / 2, c.height / 2)[0];
        ASSERT_NEAR(once, 128, 3);
        int brightest = 0;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x)
                brightest = std::max<int>(brightest, image.At(x, y)[0]);
        }
        EXPECT_LE(brightest, once + 1);
    }
}

TEST_F(SdlOffscreenTest, TintsSpritesAndMarksUnknownOnesInMagenta) {
    LogCapture log;
    list.commands.push_back(Sprite("Circle", {200, 640}, {100, 100}, {0, 1, 0, 1}));
    list.commands.push_back(Sprite("NoSuchSprite", {500, 640}, {100, 60}, Color::White()));
    SdlOffscreen offscreen;
    offscreen.Render(list);
    // The second frame repeats the unknown sprite, which shows that the error is logged once and
    // not once per frame.
    offscreen.Render(list);
    const auto image = offscreen.Pixels();
    EXPECT_TRUE(IsColor(At(image, {200, 640}), kGreen));
    // This point is offset by 47 both ways from the centre, about 66 units away and outside the
    // radius of 50, yet within the sprite's square.
    EXPECT_TRUE(IsColor(At(image, {153, 687}), kBlack));  // the circle leaves its corners empty
    EXPECT_TRUE(IsColor(At(image, {500, 640}), {255, 0, 255, 255}));
    // The marker's side is the smaller dimension, 60, so it spans x 470 to 530 although the
    // requested rectangle starts at 450.
    EXPECT_TRUE(IsColor(At(image, {455, 640}), kBlack));  // a square, as high as the rectangle
    EXPECT_EQ(log.Errors().size(), 1u);                   // once, however many frames show it
    EXPECT_TRUE(log.Contains("unknown sprite \"NoSuchSprite\""));
}

// The columns of the band y0..y1 (pixels) that hold some text.
std::pair<int, int> InkColumns(const RgbaImage& image, int y0, int y1) {
    // A band without ink returns {width, -1}, so a second value of -1 means that no text was
    // found.
    int first = image.width, last = -1;
    for (int y = y0; y < y1; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (image.At(x, y)[0] > 128) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
    }
    return {first, last};
}

TEST_F(SdlOffscreenTest, AlignsTextInsideItsRectangleAndCentresItVertically) {
    // Only x and width are used from this box: a centre of 350 and a width of 500 give the span
    // 100 to 600 shared by the three texts.
    const ScreenRect box{100, 0, 500, 80};
    list.commands.push_back(Text("Left", {350, 1100}, {500, 80}, TextAlign::Left));
    list.commands.push_back(Text("Centre", {350, 900}, {500, 80}, TextAlign::Center));
    list.commands.push_back(Text("Right", {350, 700}, {500, 80}, TextAlign::Right));
    const auto image = Render();
    // A text box 80 high centred on logical y 1100 covers rows 140 to 220; the centres 900 and 700
    // move that band down by 200 each time.
    const auto left = InkColumns(image, 140, 220);
    const auto centre = InkColumns(image, 340, 420);
    const auto right = InkColumns(image, 540, 620);
    EXPECT_NEAR(left.first, box.x, 6);
    EXPECT_NEAR((centre.first + centre.second) / 2.0, 350, 3);
    EXPECT_NEAR(right.second, box.x + box.width, 6);
    // Nothing of the text leaks far above or below its line.
    EXPECT_EQ(InkColumns(image, 0, 140).second, -1);
    EXPECT_EQ(InkColumns(image, 222, 338).second, -1);
}

TEST_F(SdlOffscreenTest, LetterboxesIntoAWideOutput) {
    list.background = {0, 0, 1, 1};
    list.commands.push_back(Rect({0, 0}, {20, 20}, {1, 0, 0, 1}));
    // The scale stays 1 at this height, so the 720-wide screen takes columns 360 to 1079 and
    // leaves a bar of 360 on each side.
    const auto image = Render(1440, 1280);
    const Pixel bar{8, 8, 9, 255};
    EXPECT_TRUE(IsColor(image.At(100, 640), bar));
    EXPECT_TRUE(IsColor(image.At(1339, 640), bar));
    EXPECT_TRUE(IsColor(image.At(720, 640), {0, 0, 255, 255}));
    // The rectangle round the logical origin is cut at the screen's edge, not drawn on the bar.
    EXPECT_TRUE(IsColor(image.At(362, 1277), kRed));
    // The rectangle would reach from column 350 to 370 if it were not cut, so this pixel would
    // turn red without the clip at column 360.
    EXPECT_TRUE(IsColor(image.At(357, 1277), bar));
}

TEST_F(SdlOffscreenTest, SkipsCommandsWithNonFiniteGeometry) {
    list.commands.push_back(Rect({NAN, 640}, {100, 100}, Color::White()));
    // An infinite width would cover the sampled centre if the command were drawn, so black there
    // shows that it was skipped.
    list.commands.push_back(Rect({360, 640}, {INFINITY, 100}, Color::White()));
    const auto image = Render();
    EXPECT_TRUE(IsColor(At(image, {360, 640}), kBlack));
}

TEST_F(SdlOffscreenTest, ReportsAPathThatCannotBeWritten) {
    LogCapture log;
    SdlOffscreen offscreen(16, 16);
    // The parent directory does not exist, so writing has to fail, returning false and logging one
    // error, without the directory being created on the way.
    EXPECT_FALSE(offscreen.RenderToPng(list, dir / "missing" / "frame.png"));
    EXPECT_EQ(log.Errors().size(), 1u);
}

}  // namespace
}  // namespace brickyard
