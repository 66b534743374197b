/*
 * Checks the authored side of the number lines game: layouts loaded from assets, the object tree
 * built from the registered templates, and taps that travel through an event system to bricks and
 * markers. Geometry is compared as boxes in world space, so parts with different parents can be
 * measured against each other. Tests that open a game for each shape close it before the next one
 * opens. Small drawn boards are used where a test needs a known position.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "framework/SetThemeColor.h"
#include "framework/SoundCollection.h"
#include "games/number_lines/GameControllerHexagonal.h"
#include "games/number_lines/NoPathWarning.h"
#include "platform/Animator.h"
#include "platform/EventSystem.h"
#include "platform/Image.h"
#include "platform/Text.h"
#include "support/LinesFixture.h"

namespace brickyard {
namespace {

using test::BoardPicture;

// A world rectangle: lower-left corner and upper-right corner.
struct Box {
    Vec2 min;
    Vec2 max;
    static Box Of(const GameObject& object) {
        const auto c = object.rectTransform().GetWorldCorners();
        return {c[0], c[2]};
    }
    // Touching edges count as inside, and the slack absorbs float rounding: with the default, an
    // edge at 100.005 still fits in a box that ends at 100.
    bool Contains(const Box& o, float slack = 0.01f) const {
        return o.min.x >= min.x - slack && o.min.y >= min.y - slack && o.max.x <= max.x + slack &&
               o.max.y <= max.y + slack;
    }
    Vec2 Centre() const { return (min + max) * 0.5f; }
    Vec2 Size() const { return max - min; }
};

class NumberLinesTemplatesTest : public test::LinesFixture {
protected:
    // The base fixture is built before the members, so the scene already exists when the event
    // system binds to it.
    NumberLinesTemplatesTest() : events(*scene) { events.Install(); }

    // The templates are registered first, since OpenRegistered builds the game from them.
    GameController& OpenShipped(Shape shape) {
        NumberLinesTemplates::Register();
        return OpenRegistered(shape);
    }
    // Throws on a wrong path instead of returning null, so the test fails with the missing path in
    // its message and callers can use the reference unchecked.
    GameObject& Part(const char* path) const {
        GameObject* found = game->gameObject().Find(path);
        if (!found) throw std::logic_error(std::string("no ") + path);
        return *found;
    }
    // What a tap at the centre of a cell would reach: the brick or marker under it.
    const Brick* HitAt(Coords c) const {
        const Vec2 centre = Box::Of(Marker(c).gameObject()).Centre();
        const RaycastResult hit = events.Raycast(centre);
        // The raycast may hit a child graphic, so the owning brick is looked up through its
        // parents; a miss gives null.
        return hit.isValid() ? hit.gameObject->GetComponentInParent<Brick>() : nullptr;
    }
    void TapAt(Vec2 point) {
        events.DispatchNow(PointerInput{PointerInput::Phase::Down, point});
        events.DispatchNow(PointerInput{PointerInput::Phase::Up, point});
    }
    Vec2 CellCentre(Coords c) const { return Box::Of(Marker(c).gameObject()).Centre(); }

    EventSystem events;
};

TEST_F(NumberLinesTemplatesTest, TheShippedBoardsAreAsAuthored) {
    const struct {
        Shape shape;
        Coords size;
    } cases[] = {{Shape::Square, {9, 9}}, {Shape::Hexagonal, {7, 8}}};
    for (const auto& c : cases) {
        LogCapture log;
        const NumberLinesLayout layout = NumberLinesTemplates::LoadLayout(c.shape);
        EXPECT_TRUE(log.Errors().empty()) << GameId(c.shape);
        EXPECT_EQ(Coords(layout.columns, layout.rows), c.size);
        EXPECT_EQ(layout.bricksToMerge, 4);
        EXPECT_EQ(layout.nextBricksCount, 3);
        EXPECT_GT(layout.coinProbability, 0.0f);
        EXPECT_LT(layout.coinProbability, 1.0f);
        EXPECT_GT(layout.moveDuration, 0.0f);
    }
}

TEST_F(NumberLinesTemplatesTest, AnUnusableAssetFallsBackToTheBuiltInBoard) {
    const struct {
        const char* text;
        bool logged;
    } cases[] = {
        {R"({"columns": 1})", true},
        {R"({"bricksToMerge": 1})", true},
        {R"({"columns": "nine"})", true},
        {"not json", true},
    };
    // The texts fail in different ways: two numbers out of range, a value of the wrong type and
    // text that does not parse. In each case the built-in 9 columns and groups of 4 must come
    // back.
    for (const auto& c : cases) {
        WriteAsset("Games/NumberLines.json", c.text);
        LogCapture log;
        const NumberLinesLayout layout = NumberLinesTemplates::LoadLayout(Shape::Square);
        EXPECT_EQ(layout.columns, 9) << c.text;
        EXPECT_EQ(layout.bricksToMerge, 4) << c.text;
        EXPECT_EQ(!log.Errors().empty(), c.logged) << c.text;
    }
    // Too large a probability is clamped rather than replaced by the built-in value: 3 becomes 1,
    // which differs from the shipped boards, whose probability is below 1.
    WriteAsset("Games/NumberLines.json", R"({"coinProbability": 3})");
    EXPECT_EQ(NumberLinesTemplates::LoadLayout(Shape::Square).coinProbability, 1.0f);
}

TEST_F(NumberLinesTemplatesTest, TheGameFillsItsAreaAsLaidOut) {
    for (const Shape shape : {Shape::Square, Shape::Hexagonal}) {
        test::FreshProgress process;
        LogCapture log;
        OpenShipped(shape);
        const Box areaBox = Box::Of(*area);
        EXPECT_EQ(Box::Of(game->gameObject()).Size(), kGameArea);  // stretched over its parent
        const bool hex = shape == Shape::Hexagonal;
        // The cast gives null for the square game, so this checks both directions: the hexagonal
        // controller where it belongs and nowhere else.
        EXPECT_EQ(dynamic_cast<GameControllerHexagonal*>(game) != nullptr, hex);
        EXPECT_EQ(game->destroyVfx, hex ? "DestroyVFX_Hex" : "DestroyVFX");

        const Box field = Box::Of(game->fieldTransform->gameObject());
        EXPECT_NEAR(field.Centre().x, areaBox.Centre().x, 0.01f);
        if (!hex) {
            EXPECT_EQ(game->GetBrickSize(), Vec2(76, 76));  // square cells
        }
        // Behind the board, in the theme's field colour.
        GameObject& background = Part("Board/FieldBackground");
        EXPECT_TRUE(Box::Of(background).Contains(field));
        ASSERT_NE(background.GetComponent<Image>(), nullptr);
        EXPECT_EQ(background.GetComponent<SetThemeColor>()->colorType,
                  SetThemeColor::ColorType::Field);
        EXPECT_LT(background.GetSiblingIndex(), game->fieldTransform->GetSiblingIndex());

        // The previews: above the board, inside their strip, side by side from the left.
        const Box next = Box::Of(Part("Board/NextBricks"));
        // World y grows upwards, so a strip above the background has its lower edge over the
        // background's upper edge; the warning below uses the reverse comparison.
        EXPECT_GT(next.min.y, Box::Of(background).max.y);
        ASSERT_EQ(game->nextBricks.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) {
            const Box preview = Box::Of(game->nextBricks[i]->gameObject());
            EXPECT_TRUE(next.Contains(preview)) << i;
            if (i > 0) {
                EXPECT_GE(preview.min.x, Box::Of(game->nextBricks[i - 1]->gameObject()).max.x);
            }
        }

        GameObject& warning = Part("Board/NoPathWarning");
        EXPECT_EQ(warning.GetComponent<Text>()->text, "No way there!");
        EXPECT_EQ(warning.GetComponent<NoPathWarning>()->gameController, game);
        EXPECT_LT(Box::Of(warning).max.y, Box::Of(background).min.y);

        // Everything that is drawn stays inside the game's area.
        for (const auto& part : Part("Board").Children()) {
            EXPECT_TRUE(areaBox.Contains(Box::Of(*part))) << part->name();
        }
        EXPECT_EQ(game->soundCollection->collection.size(), 4u);
        EXPECT_EQ(game->fieldAnimator.Get(), Part("Board").GetComponent<Animator>());
        EXPECT_TRUE(log.Errors().empty());
        Close();
    }
}

TEST_F(NumberLinesTemplatesTest, NoPathShowsTheWarning) {
    // The goal (0, 2) is the top left corner; its only neighbours, (0, 1) and (1, 2), hold 4 and
    // 2, so the 16 at (2, 0) has no way in.
    OpenOn(Shape::Square, BoardPicture({{0, 2, 0}, {4, 8, 0}, {0, 0, 16}}), {1, 1, 1});
    Animator& animator = *Part("Board/NoPathWarning").GetComponent<Animator>();
    Frames(1);
    EXPECT_EQ(animator.pose().alpha, 0.0f);  // hidden at rest
    Move({2, 0}, {0, 2});
    // At 60 frames a second this is a sixth of a second, early enough to catch the warning; the
    // 120 frames further down give it two seconds to fade.
    Frames(10);
    EXPECT_EQ(animator.currentState(), NoPathWarning::kTrigger);
    EXPECT_GT(animator.pose().alpha, 0.5f);
    Frames(120);
    EXPECT_EQ(animator.pose().alpha, 0.0f);  // gone again
}

TEST_F(NumberLinesTemplatesTest, TapsReachTheBrickOrTheMarkerOfEveryCell) {
    for (const Shape shape : {Shape::Square, Shape::Hexagonal}) {
        test::FreshProgress process;
        OpenShipped(shape);
        const Coords size = game->bricksCount;
        for (std::int32_t x = 0; x < size.x; ++x) {
            for (std::int32_t y = 0; y < size.y; ++y) {
                const NumberedBrick* brick = game->field.at(x, y).Get();
                // A brick covers the marker of its cell, so the tap should land on the marker only
                // where the cell is empty.
                const Brick* expected = brick ? static_cast<const Brick*>(brick) : &Marker({x, y});
                EXPECT_EQ(HitAt({x, y}), expected) << GameId(shape) << " " << Coords(x, y);
                // Boosters find their target's cell from its position.
                EXPECT_EQ(game->GetCoords(*expected), Coords(x, y)) << GameId(shape);
            }
        }
        Close();
    }
}

TEST_F(NumberLinesTemplatesTest, APlayerMovesABrickWithTwoTaps) {
    for (const Shape shape : {Shape::Square, Shape::Hexagonal}) {
        test::FreshProgress process;
        // Three previews of 16 are one short of a group of four, and the lone 4 matches nothing,
        // so no merge can alter the final counts.
        OpenOn(shape, BoardPicture({{0, 0, 0}, {0, 0, 0}, {4, 0, 0}}), {16, 16, 16});
        TapAt(CellCentre({0, 0}));
        EXPECT_EQ(game->currentBrick, game->field.at(0, 0).Get()) << GameId(shape);
        TapAt(CellCentre({2, 2}));
        Settle();
        EXPECT_EQ(Numbers().at(2, 2), 4) << GameId(shape);
        EXPECT_EQ(Count(Numbers(), 16), 3) << GameId(shape);  // the previews dropped
        Close();
    }
}

}  // namespace
}  // namespace brickyard
