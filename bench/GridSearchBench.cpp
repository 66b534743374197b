// Grid searches on a 10 x 10 board, the largest square board the games use.
// Run: build/<release dir>/bench/GridSearchBench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <stdexcept>
#include <vector>

#include "framework/Grid.h"
#include "framework/WaveAlgorithm.h"

namespace brickyard {
namespace {

constexpr Coords kSize{10, 10};
constexpr Coords kCorner{0, 0};
constexpr Coords kFarCorner{kSize.x - 1, kSize.y - 1};

// The square board's neighbourhood in the board's order: above, below, left, right.
std::vector<Coords> Neighbours(Coords c) {
    std::vector<Coords> result;
    result.reserve(4);
    if (c.y + 1 < kSize.y) result.push_back({c.x, c.y + 1});
    if (c.y > 0) result.push_back({c.x, c.y - 1});
    if (c.x > 0) result.push_back({c.x - 1, c.y});
    if (c.x + 1 < kSize.x) result.push_back({c.x + 1, c.y});
    return result;
}

bool IsEmpty(int number) {
    return number == 0;
}

// Half the cells hold a brick, the two corners stay free and joined by a route, so the
// route search has walls to go around. Fixed seeds keep every run on the same board.
Grid<int> HalfFullBoard() {
    for (unsigned seed = 1; seed < 1000; ++seed) {
        std::mt19937 rng(seed);
        std::vector<int> cells(static_cast<std::size_t>(kSize.x * kSize.y - 2));
        std::iota(cells.begin(), cells.end(), 1);  // every index but the two corners
        std::shuffle(cells.begin(), cells.end(), rng);
        Grid<int> board(kSize);
        for (std::size_t i = 0; i < cells.size() / 2 + 1; ++i) {
            board.at(cells[i] / kSize.y, cells[i] % kSize.y) = 1 + cells[i] % 5;
        }
        if (!WaveAlgorithm::GetPath(board, kCorner, kFarCorner, Neighbours, IsEmpty).empty()) {
            return board;
        }
    }
    throw std::logic_error("no half-full board with a corner-to-corner route");
}

// A lost board: every cell holds one of five numbers.
Grid<int> FullBoard() {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> number(1, 5);
    Grid<int> board(kSize);
    for (int x = 0; x < kSize.x; ++x) {
        for (int y = 0; y < kSize.y; ++y) board.at(x, y) = number(rng);
    }
    return board;
}

void GetAreaOf(benchmark::State& state, const Grid<int>& board) {
    for (auto _ : state) {
        auto area = WaveAlgorithm::GetArea(board, kCorner, Neighbours, IsEmpty);
        benchmark::DoNotOptimize(area);
    }
}

void GetPathOf(benchmark::State& state, const Grid<int>& board) {
    for (auto _ : state) {
        auto path = WaveAlgorithm::GetPath(board, kCorner, kFarCorner, Neighbours, IsEmpty);
        benchmark::DoNotOptimize(path);
    }
}

void BM_GetArea_Empty(benchmark::State& state) {
    GetAreaOf(state, Grid<int>(kSize));
}
void BM_GetArea_HalfFull(benchmark::State& state) {
    GetAreaOf(state, HalfFullBoard());
}
void BM_GetPath_Empty(benchmark::State& state) {
    GetPathOf(state, Grid<int>(kSize));
}
void BM_GetPath_HalfFull(benchmark::State& state) {
    GetPathOf(state, HalfFullBoard());
}

// Every cell's group of equal numbers, as a game-over test looks for any mergeable group.
void BM_AreaScan_FullBoard(benchmark::State& state) {
    const Grid<int> board = FullBoard();
    for (auto _ : state) {
        std::size_t largest = 0;
        for (int x = 0; x < kSize.x; ++x) {
            for (int y = 0; y < kSize.y; ++y) {
                const int number = board.at(x, y);
                const auto area = WaveAlgorithm::GetArea(board, {x, y}, Neighbours,
                                                         [&](int n) { return n == number; });
                largest = std::max(largest, area.size());
            }
        }
        benchmark::DoNotOptimize(largest);
    }
}

BENCHMARK(BM_GetArea_Empty);
BENCHMARK(BM_GetArea_HalfFull);
BENCHMARK(BM_GetPath_Empty);
BENCHMARK(BM_GetPath_HalfFull);
BENCHMARK(BM_AreaScan_FullBoard);

}  // namespace
}  // namespace brickyard
