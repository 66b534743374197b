#pragma once

#include <random>
#include <vector>

#include "platform/Coords.h"
#include "platform/Json.h"

namespace brickyard::test {

// Picks number-lines moves from a `state` board: a random brick and a random empty cell
// it can walk to, so that almost every move drops the previews and games end quickly.
class NumberLinesBot {
public:
    struct Move {
        Coords from;
        Coords to;
    };

    explicit NumberLinesBot(unsigned seed) : random_(seed) {}

    // No move when the board has no brick with a free neighbour.
    std::optional<Move> Pick(const Json& board) {
        const int height = static_cast<int>(board.size());
        const int width = static_cast<int>(board[0].size());
        const auto empty = [&](Coords c) {
            return c.x >= 0 && c.y >= 0 && c.x < width && c.y < height &&
                   board[height - 1 - c.y][c.x].is_null();
        };
        std::vector<Coords> bricks;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (!empty({x, y})) bricks.push_back({x, y});
            }
        }
        if (bricks.empty()) return std::nullopt;
        const Coords from = bricks[Index(bricks.size())];
        std::vector<Coords> reached;
        std::vector<bool> seen(static_cast<std::size_t>(width * height), false);
        std::vector<Coords> wave{from};
        while (!wave.empty()) {
            const Coords c = wave.back();
            wave.pop_back();
            for (const Coords step : {Coords{1, 0}, Coords{-1, 0}, Coords{0, 1}, Coords{0, -1}}) {
                const Coords next{c.x + step.x, c.y + step.y};
                const auto at = static_cast<std::size_t>(next.y * width + next.x);
                if (!empty(next) || seen[at]) continue;
                seen[at] = true;
                reached.push_back(next);
                wave.push_back(next);
            }
        }
        if (reached.empty()) return std::nullopt;
        return Move{from, reached[Index(reached.size())]};
    }

private:
    std::size_t Index(std::size_t count) {
        return std::uniform_int_distribution<std::size_t>(0, count - 1)(random_);
    }
    std::mt19937 random_;
};

}  // namespace brickyard::test
