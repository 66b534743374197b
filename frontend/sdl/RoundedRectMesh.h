#pragma once

#include <vector>

#include <SDL.h>

#include "platform/Vec2.h"

namespace brickyard {

// Triangles for a filled rounded rectangle in output pixels, with a one-pixel soft edge
// (alpha falls to zero across it) so edges look anti-aliased on every SDL renderer.
class RoundedRectMesh {
public:
    // Replaces the triangles, reusing the buffers: a frame draws hundreds of rectangles.
    // `centre` and `size` in pixels (y down); `degrees` turns the rectangle
    // counter-clockwise as seen on screen.
    void Build(Vec2 centre, Vec2 size, float cornerRadius, float degrees, SDL_Color color);

    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
};

}  // namespace brickyard
