#include "app/StateReport.h"

#include <stdexcept>

#include "platform/Scene.h"
#include "platform/Time.h"

namespace brickyard {

Json StateReport::Build(Scene&) {
    Json state = Json::object();
    const float scale = Time::timeScale();
    // Whole scales print as integers ("timeScale":1), as scripts compare them.
    if (scale == static_cast<float>(static_cast<int>(scale))) {
        state["timeScale"] = static_cast<int>(scale);
    } else {
        state["timeScale"] = scale;
    }
    return state;
}

Vec2 StateReport::CellCentre(Scene&, Coords) { throw std::runtime_error("no board is shown"); }

std::pair<Vec2, Vec2> StateReport::DragToCell(Scene&, const std::string&, Coords) {
    throw std::runtime_error("no board is shown");
}

bool StateReport::Busy(Scene& scene) { return scene.PendingRoutineCount() > 0 || scene.PendingDestroyCount() > 0; }

}  // namespace brickyard
