#include <gtest/gtest.h>

#include "games/number_lines/GameControllerHexagonal.h"
#include "support/LinesFixture.h"

namespace brickyard {
namespace {

using test::BoardPicture;

class NumberLinesHexTest : public test::LinesFixture {};

TEST_F(NumberLinesHexTest, SixNeighboursDependOnTheColumn) {
    Open(Shape::Hexagonal, Layout(Shape::Hexagonal, {5, 5}));
    const struct {
        Coords cell;
        std::vector<Coords> neighbours;
    } cases[] = {
        {{2, 2}, {{2, 3}, {2, 1}, {1, 2}, {3, 2}, {1, 1}, {3, 1}}},
        {{1, 2}, {{1, 3}, {1, 1}, {0, 2}, {2, 2}, {0, 3}, {2, 3}}},
        {{0, 0}, {{0, 1}, {1, 0}}},
        {{1, 0}, {{1, 1}, {0, 0}, {2, 0}, {0, 1}, {2, 1}}},
        {{4, 4}, {{4, 3}, {3, 4}, {3, 3}}},
        {{3, 4}, {{3, 3}, {2, 4}, {4, 4}}},
    };
    for (const auto& c : cases) EXPECT_EQ(game->GetAdjacentCoords(c.cell), c.neighbours) << c.cell;
    // The explosion's area adds the square board's diagonals: every cell within one
    // column and one row, two of them twice.
    EXPECT_EQ(game->GetAdjacentAreaCoords({2, 2}).size(), 10u);
}

TEST_F(NumberLinesHexTest, OddColumnsAreDrawnHalfACellHigher) {
    NumberLinesLayout layout = Layout(Shape::Hexagonal, {5, 8});
    layout.fieldSize = {500.0f, 425.0f};
    Open(Shape::Hexagonal, layout);
    const struct {
        Vec2 cell;
        Vec2 position;
    } cases[] = {
        {{0, 0}, {50, 25}},     {{1, 0}, {150, 50}},  {{2, 3}, {250, 175}},
        {{3, 7}, {350, 400}},   {{-1, 0}, {-50, 25}},  // a negative column is never shifted
        {{1.5f, 0}, {200, 25}},  // between columns: the nearest, half to even (2 is even)
        {{0.5f, 0}, {100, 25}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(game->GetBrickPosition(c.cell), c.position) << c.cell.x << "," << c.cell.y;
    }
    // Bricks and markers are placed there; a brick maps back to its own cell.
    for (std::int32_t x = 0; x < 5; ++x) {
        for (std::int32_t y = 0; y < 8; ++y) {
            const Brick& marker = Marker({x, y});
            EXPECT_EQ(marker.rectTransform().anchoredPosition,
                      game->GetBrickPosition({static_cast<float>(x), static_cast<float>(y)}));
            EXPECT_EQ(game->GetCoords(marker), Coords(x, y));
        }
    }
    EXPECT_EQ(game->destroyVfx, EffectTemplates::kDestroyVfxHex);
}

TEST_F(NumberLinesHexTest, AGroupThatTouchesOnlyThroughHexagonsMergesOnlyThere) {
    const Grid<int> board = BoardPicture({
        {2, 0, 0, 0, 0},
        {0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0},
        {0, 2, 0, 2, 0},
        {0, 0, 0, 2, 0},
    });
    const struct {
        Shape shape;
        bool merges;
    } cases[] = {{Shape::Hexagonal, true}, {Shape::Square, false}};
    for (const auto& c : cases) {
        test::FreshProgress process;
        // Previews that cannot merge, so only the move decides.
        OpenOn(c.shape, board, {16, 16, 16});
        Move({0, 4}, {2, 2});
        Settle();
        const Grid<int> numbers = Numbers();
        EXPECT_EQ(game->gameState->Score(), c.merges ? 8 : 0) << GameId(c.shape);
        EXPECT_EQ(numbers.at(2, 2), c.merges ? 8 : 2) << GameId(c.shape);
        EXPECT_EQ(Count(numbers, 2), c.merges ? 0 : 4) << GameId(c.shape);
        EXPECT_EQ(Count(numbers, 16), c.merges ? 0 : 3) << GameId(c.shape);
        Close();
    }
}

TEST_F(NumberLinesHexTest, RoutesFollowTheHexagons) {
    // On hexagons (1, 0) reaches (0, 1) in one step, which the square board needs two for.
    // The walk takes one move of 0.1 s per route cell; each move starts inside the frame
    // in which the one before it ends, so one cell more costs five frames.
    int frames[2] = {0, 0};
    for (const Shape shape : {Shape::Hexagonal, Shape::Square}) {
        test::FreshProgress process;
        OpenOn(shape, BoardPicture({{0, 0, 0}, {0, 0, 0}, {0, 4, 0}}), {16, 16, 16});
        Move({1, 0}, {0, 1});
        const Vec2 target = game->GetBrickPosition({0, 1});
        int& count = frames[shape == Shape::Square ? 1 : 0];
        while (game->field.at(0, 1)->rectTransform().anchoredPosition != target && count < 60) {
            Frames(1);
            ++count;
        }
        Close();
    }
    EXPECT_EQ(frames[1] - frames[0], 5);
}

TEST_F(NumberLinesHexTest, AnExplosionClearsEveryCellWithinOneColumnAndRow) {
    Grid<int> full(5, 5);
    int n = 0;
    for (std::int32_t x = 0; x < 5; ++x) {
        for (std::int32_t y = 0; y < 5; ++y) full.at(x, y) = 1 << (n++ % 12);
    }
    OpenOn(Shape::Hexagonal, full, {1, 1, 1});
    const auto explosion = Arm(BoosterType::Explosion);
    GameObject* effect = nullptr;
    InFrame([&] {
        Tap({2, 2});
        effect = game->fieldTransform->gameObject().Find(EffectTemplates::kDestroyVfxHex);
    });
    Disarm();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->rectTransform().anchoredPosition, game->GetBrickPosition({2, 2}));
    Settle();
    const Grid<int> numbers = Numbers();
    for (std::int32_t x = 0; x < 5; ++x) {
        for (std::int32_t y = 0; y < 5; ++y) {
            const bool near = std::abs(x - 2) <= 1 && std::abs(y - 2) <= 1;
            EXPECT_EQ(numbers.at(x, y) == 0, near) << Coords(x, y);
        }
    }
    EXPECT_EQ(Stock(*explosion), 0);
    EXPECT_EQ(StoredField(), Flatten(numbers));
}

}  // namespace
}  // namespace brickyard
