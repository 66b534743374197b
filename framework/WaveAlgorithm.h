#pragma once

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "framework/Grid.h"
#include "platform/Coords.h"

namespace brickyard {

// Anything shaped like a board: a size and a checked element accessor, such as Grid<T>.
template <class B>
concept SearchBoard = requires(const B& board, Coords c) {
    { board.Size() } -> std::convertible_to<Coords>;
    board.at(c);
};

// Breadth-first searches over a board. The neighbourhood is the caller's (square or
// hexagonal), and so is the condition, which sees the board element of a cell, never
// its address. Results come in discovery order: neighbours are tried in the order the
// neighbourhood yields them, and a cell keeps the first cell that reached it.
class WaveAlgorithm {
public:
    // One discovered cell of a route; `previous` is null for the start cell.
    struct PathNode {
        Coords coords;
        const PathNode* previous = nullptr;

        PathNode(Coords coords_, const PathNode* previous_)
            : coords(coords_), previous(previous_) {}
    };

    // The connected group around `start`, start first. The start itself is never tested,
    // so the result always holds at least the start.
    template <SearchBoard Board, class Neighbours, class Condition>
    static std::vector<Coords> GetArea(const Board& board, Coords start, Neighbours&& neighbours,
                                       Condition&& condition) {
        // The result doubles as the queue: both receive the same cells in the same order.
        Visited visited(board.Size(), start);
        std::vector<Coords> area;
        area.reserve(visited.Capacity());
        area.push_back(start);
        for (std::size_t front = 0; front < area.size(); ++front) {
            const Coords cell = area[front];
            for (const Coords n : std::invoke(neighbours, cell)) {
                if (visited.Contains(n) || !std::invoke(condition, board.at(n))) continue;
                visited.Add(n);
                area.push_back(n);
            }
        }
        return area;
    }

    // A shortest route from `start` to `end`, both included; [start] when they are equal,
    // empty when `end` cannot be reached. The start is never tested; every other cell of
    // the route satisfies the condition.
    template <SearchBoard Board, class Neighbours, class Condition>
    static std::vector<Coords> GetPath(const Board& board, Coords start, Coords end,
                                       Neighbours&& neighbours, Condition&& condition) {
        if (start == end) return {start};
        // A deque keeps node addresses stable while `previous` links point into it, and
        // doubles as the queue.
        std::deque<PathNode> nodes;
        nodes.emplace_back(start, nullptr);
        Visited visited(board.Size(), start);
        for (std::size_t front = 0; front < nodes.size(); ++front) {
            const PathNode& node = nodes[front];
            for (const Coords n : std::invoke(neighbours, node.coords)) {
                if (visited.Contains(n) || !std::invoke(condition, board.at(n))) continue;
                visited.Add(n);
                nodes.emplace_back(n, &node);
                // A cell's predecessor is fixed when it is first reached, so the route to
                // `end` is final here; searching on until it leaves the queue adds nothing.
                if (n == end) return Route(nodes.back());
            }
        }
        return {};
    }

private:
    // Cells already found. The start is remembered apart, as a caller may start off the board.
    class Visited {
    public:
        Visited(Coords size, Coords start) : cells_(size), start_(start) {
            if (cells_.InBounds(start)) cells_.at(start) = 1;
        }
        bool Contains(Coords c) const {
            return cells_.InBounds(c) ? cells_.at(c) != 0 : c == start_;
        }
        void Add(Coords c) { cells_.at(c) = 1; }
        // Every cell but the start is found at most once.
        std::size_t Capacity() const {
            const auto width = static_cast<std::size_t>(cells_.Width());
            return width * static_cast<std::size_t>(cells_.Height()) + 1;
        }

    private:
        Grid<std::uint8_t> cells_;
        Coords start_;
    };

    static std::vector<Coords> Route(const PathNode& last) {
        std::vector<Coords> route;
        for (const PathNode* node = &last; node != nullptr; node = node->previous) {
            route.push_back(node->coords);
        }
        std::reverse(route.begin(), route.end());
        return route;
    }
};

}  // namespace brickyard
