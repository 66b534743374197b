#pragma once

#include <string>

#include "platform/Coords.h"
#include "platform/Json.h"
#include "platform/Vec2.h"

namespace brickyard {

template <class T>
class BaseGameController;
class Scene;

// What the headless driver reports of the shown screen, and where its cells are.
// Members a screen does not have are left out rather than faked.
class StateReport {
public:
    static Json Build(Scene& scene);
    // The screen point at the centre of a cell of the shown board.
    static Vec2 CellCentre(Scene& scene, Coords cell);
    // The screen point of the first brick of the figure at `objectPath`.
    static Vec2 FirstBrickPoint(Scene& scene, const std::string& objectPath);
    // Whether anything is still in motion: routines (other than steady ones) or delayed calls.
    static bool Busy(Scene& scene);
    // The shown game's board controller once it has started, or null.
    static BaseGameController<void>* ShownController(Scene& scene);
};

}  // namespace brickyard
