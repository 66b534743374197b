/*
 * Describes the running scene as JSON and turns board cells and figures into screen points.
 * Nothing is kept between calls: objects are looked up by path in the scene and progress,
 * boosters, time scale and motion are read afresh. Build and both point lookups start from
 * ShownController, but they differ when no board has started: Build leaves the game's keys out,
 * CellCentre throws, and FirstBrickPoint goes on without the game's own drag rule. Points are
 * worked out in world space and pass through the main camera last.
 */
#include "app/StateReport.h"

#include "app/GameCatalog.h"
#include "app/KeyboardPlay.h"

#include <stdexcept>

#include "framework/BaseGameController.h"
#include "framework/BoosterPreset.h"
#include "framework/BoostersController.h"
#include "framework/FigureController.h"
#include "framework/GameState.h"
#include "framework/NumberedBrick.h"
#include "framework/UserProgress.h"
#include "platform/AdFormat.h"
#include "platform/Animator.h"
#include "platform/Camera.h"
#include "platform/Motion.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "shell/BoosterHint.h"

namespace brickyard {
namespace {

// The panels the driver names when they are shown.
constexpr const char* kPanels[] = {"GameOver", "Locked", "SaveFailed", "StoreSetAside"};
// Panels that open and close their content.
constexpr const char* kContentPanels[] = {"Options", "Help", "BoostersPanel", "Themes",
                                         "ResetProgress"};

// These strings are both the keys of "boosters" and the value of "armed", so changing one changes
// the report for whoever reads it. A value outside the cases comes out as "Unknown".
const char* BoosterName(BoosterType type) {
    switch (type) {
        case BoosterType::Undo: return "Undo";
        case BoosterType::ClearBrick: return "ClearBrick";
        case BoosterType::ClearNumber: return "ClearNumber";
        case BoosterType::Explosion: return "Explosion";
        case BoosterType::RemoveFigure: return "RemoveFigure";
        case BoosterType::ClearHorizontalLine: return "ClearHorizontalLine";
        case BoosterType::ClearVerticalLine: return "ClearVerticalLine";
    }
    return "Unknown";
}

}  // namespace

// The active controller in the game area, once started. A scene reloaded at the end of a
// frame (a restart) builds its board in the next one; until then its board is empty and its
// record not yet the new game's.
BaseGameController<>* StateReport::ShownController(Scene& scene) {
    GameObject* area = scene.Find("Canvas/Game");
    if (!area) return nullptr;
    // Child order decides: the first active child with a started controller is returned, and later
    // ones are not looked at.
    for (const auto& child : area->Children()) {
        GameObject* object = child.Get();
        if (!object || !object->activeInHierarchy()) continue;
        auto* controller = object->GetComponent<BaseGameController<>>();
        if (controller && controller->started()) return controller;
    }
    return nullptr;
}

namespace {

// Where a rectangle is drawn, and hit: its layout with the poses of the animators above
// it applied (a board still growing back to its size after a panel has closed).
Affine2 DrawnToWorld(const RectTransform& rect) {
    // Works from the root down: the parent's drawn matrix comes first, then this rectangle's place
    // relative to its parent. With no animators the parent's layout cancels out and the result is
    // plain LocalToWorld. With a parent at x 100 scaled to 0.5 by its pose and a child laid out at
    // x 140, the child's relative 40 becomes 20 and it is drawn at 120.
    const RectTransform* parent = rect.parent();
    const Affine2 above = parent ? DrawnToWorld(*parent) : Affine2{};
    const auto fromParent = parent ? parent->LocalToWorld().Inverse() : Affine2{};
    // A parent whose layout has no inverse, such as one scaled to zero, leaves the default matrix
    // here instead of failing.
    Affine2 local = fromParent ? *fromParent * rect.LocalToWorld() : Affine2{};
    if (const auto* animator = rect.gameObject().GetComponent<Animator>()) {
        const AnimationPose& pose = animator->pose();
        // The order matters: the scale acts in the rectangle's own space, about its origin, and
        // the offset in its parent's space, so the pose's scale does not stretch its own offset.
        local = Affine2::Translate(pose.offset) * local * Affine2::Scale(pose.scale);
    }
    return above * local;
}

BaseGameController<>& RequireController(Scene& scene) {
    BaseGameController<>* controller = StateReport::ShownController(scene);
    if (!controller) throw std::runtime_error("no board is shown");
    return *controller;
}

// Rows run from the highest y down, so the array reads as the board looks: with 10 rows, cell (2,
// 9) is at [0][2] and cell (2, 0) at [9][2]. A game with its own cellValue supplies the values;
// otherwise they are brick numbers, with null for an empty cell.
Json Board(const BaseGameController<>& controller, const GameEntry* entry) {
    const bool own = entry && entry->cellValue;
    Json rows = Json::array();
    for (std::int32_t y = controller.bricksCount.y - 1; y >= 0; --y) {
        Json row = Json::array();
        for (std::int32_t x = 0; x < controller.bricksCount.x; ++x) {
            // Checked before cellValue is called, so a game's function is never asked about a cell
            // outside the field.
            if (!controller.field.InBounds(x, y)) {
                row.push_back(nullptr);
            } else if (own) {
                row.push_back(entry->cellValue(controller, {x, y}));
            } else {
                const NumberedBrick* brick = controller.field.at(x, y).Get();
                row.push_back(brick ? Json(brick->Number()) : Json());
            }
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// The game object's name is the key to both the progress record and the catalogue entry. Without a
// record the score keys are absent, not zero.
void AddGame(Json& state, BaseGameController<>& controller) {
    const std::string& id = controller.gameObject().name();
    state["game"] = id;
    UserProgress& progress = UserProgress::Current();
    if (const auto record = progress.GetGameState(id)) {
        state["score"] = record->Score();
        state["topScore"] = record->TopScore();
        state["isGameOver"] = record->IsGameOver();
    }
    state["coins"] = progress.Coins();
    const GameEntry* entry = GameCatalog::Find(id);
    state["board"] = Board(controller, entry);
    // Runs after the score, coins and board are set, so a game can read or replace them;
    // "boosters" and "armed" are written afterwards and win over keys of the same name.
    if (entry && entry->addState) entry->addState(controller, state);

    Json boosters = Json::object();
    BoostersController& inventory = BoostersController::Instance();
    for (const auto& config : inventory.Configs()) {
        if (config.booster) boosters[BoosterName(config.booster->Type)] = inventory.GetBoosterPurchaseCount(*config.booster);
    }
    state["boosters"] = std::move(boosters);
    // boosterType counts only while isBoosterSelected is true; otherwise "armed" is null.
    state["armed"] = controller.isBoosterSelected ? Json(BoosterName(controller.boosterType)) : Json();
}

// What the services put on screen: the offer of a last chance, the loading cover, the
// connection notice and each shown advertisement overlay, by name.
void AddAdPanels(const Scene& scene, Json& panels) {
    const auto shown = [&](const std::string& path) {
        const GameObject* object = scene.Find(path);
        return object && object->activeInHierarchy();
    };
    if (shown("Canvas/GameOver/LastChance")) panels.push_back("LastChance");
    if (shown("AdsManager/Loading")) panels.push_back("Loading");
    if (shown("Connection/Panel")) panels.push_back("Connection");
    // The format's name serves as both the overlay's object name and the name reported.
    for (const AdFormat format : kAdFormats) {
        if (shown(std::string("AdNetwork/") + AdFormatName(format)))
            panels.push_back(AdFormatName(format));
    }
}

Vec2 ToScreen(Vec2 world) { return Camera::main().WorldToScreen(world); }

}  // namespace

// "panels", "timeScale" and "reduceMotion" are present in every report, while the game's keys,
// "focus" and "hint" appear only when there is something to tell.
Json StateReport::Build(Scene& scene) {
    Json state = Json::object();
    if (BaseGameController<>* controller = ShownController(scene)) AddGame(state, *controller);
    if (Json focus = KeyboardPlay::Report(scene); !focus.is_null())
        state["focus"] = std::move(focus);
    Json panels = Json::array();
    for (const char* name : kPanels) {
        const GameObject* panel = scene.Find(std::string("Canvas/") + name);
        if (panel && panel->activeInHierarchy()) panels.push_back(name);
    }
    // The Content child decides here, so a panel whose root is active but whose content is closed
    // is not listed.
    for (const char* name : kContentPanels) {
        const GameObject* content = scene.Find(std::string("Canvas/") + name + "/Content");
        if (content && content->activeInHierarchy()) panels.push_back(name);
    }
    AddAdPanels(scene, panels);
    state["panels"] = std::move(panels);
    const GameObject* hintLine = scene.Find("Canvas/BoosterHint");
    const BoosterHint* hint = hintLine ? hintLine->GetComponent<BoosterHint>() : nullptr;
    if (const std::string shown = hint ? hint->Shown() : ""; !shown.empty()) state["hint"] = shown;
    const float scale = Time::timeScale();
    // Whole scales print as integers ("timeScale":1), as scripts compare them.
    if (scale == static_cast<float>(static_cast<int>(scale))) {
        // 1.0 casts to 1 and matches; 0.5 casts to 0, differs and stays a fraction.
        state["timeScale"] = static_cast<int>(scale);
    } else {
        state["timeScale"] = scale;
    }
    state["reduceMotion"] = Motion::IsReduced();
    return state;
}

Vec2 StateReport::CellCentre(Scene& scene, Coords cell) {
    BaseGameController<>& controller = RequireController(scene);
    if (!controller.field.InBounds(cell)) throw std::runtime_error("the cell is not on the board");
    const RectTransform& field = *controller.fieldTransform;
    const Vec2 size = controller.GetBrickSize();
    // The centre of the cell, whatever pivot the game's bricks have.
    const Vec2 corner = controller.CellPosition(cell) -
                        Vec2::Scale(controller.BrickPivot(), size);
    // Taking pivot times size from the cell's position gives its lower corner. With size 100, a
    // position of 250 at pivot 0.5 and one of 200 at pivot 0 both give corner 200 and centre 250.
    // RectMin then moves the point from the field's corner into the local space the matrix
    // expects.
    return ToScreen(DrawnToWorld(field).Apply(field.RectMin() + corner + size * 0.5f));
}

Vec2 StateReport::FirstBrickPoint(Scene& scene, const std::string& objectPath) {
    GameObject* object = scene.Find(objectPath);
    if (!object || !object->activeInHierarchy()) throw std::runtime_error("no active object at '" + objectPath + "'");
    if (const BaseGameController<>* controller = ShownController(scene)) {
        const GameEntry* entry = GameCatalog::Find(controller->gameObject().name());
        // The game's own drag point comes first; if it returns nothing for this object, the
        // figure's first brick is used.
        if (entry && entry->dragPoint) {
            if (const auto point = entry->dragPoint(*object)) return ToScreen(*point);
        }
    }
    const auto* figure = object->GetComponent<FigureController>();
    if (!figure) throw std::runtime_error("'" + objectPath + "' is not a figure");
    if (figure->bricks.empty() || figure->bricks.front().IsNull()) {
        throw std::runtime_error("the figure at '" + objectPath + "' has no bricks");
    }
    const RectTransform& brick = figure->bricks.front()->transform();
    const auto corners = brick.GetWorldCorners();
    // Corners 0 and 2 are opposite, so their midpoint is the brick's centre even when it is
    // turned.
    return ToScreen((corners[0] + corners[2]) * 0.5f);
}

// False only when both counts are zero: a queued destroy keeps the scene busy even with no routine
// pending.
bool StateReport::Busy(Scene& scene) { return scene.PendingRoutineCount() > 0 || scene.PendingDestroyCount() > 0; }

}  // namespace brickyard
