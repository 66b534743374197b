#include "app/HeadlessDriver.h"

#include <istream>
#include <ostream>

#include "app/GameApp.h"
#include "app/StateReport.h"
#include "platform/Camera.h"
#include "platform/EventExecutor.h"
#include "platform/PreferenceStore.h"
#include "platform/Scene.h"

namespace brickyard {
namespace {

// A command that cannot be carried out; its message becomes the error answer.
struct CommandError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

Json Ok() { return Json{{"ok", true}}; }

double Number(const Json& command, const char* member, std::optional<double> fallback = std::nullopt) {
    const auto it = command.find(member);
    if (it == command.end()) {
        if (fallback) return *fallback;
        throw CommandError(std::string("missing member '") + member + "'");
    }
    if (!it->is_number()) throw CommandError(std::string("member '") + member + "' must be a number");
    return it->get<double>();
}

std::string Text(const Json& command, const char* member) {
    const auto it = command.find(member);
    if (it == command.end() || !it->is_string()) {
        throw CommandError(std::string("member '") + member + "' must be a string");
    }
    return it->get<std::string>();
}

Vec2 Point(const Json& command, const char* member) {
    const auto it = command.find(member);
    if (it == command.end() || !it->is_array() || it->size() != 2 || !(*it)[0].is_number() ||
        !(*it)[1].is_number()) {
        throw CommandError(std::string("member '") + member + "' must be [x, y]");
    }
    return {(*it)[0].get<float>(), (*it)[1].get<float>()};
}

Json Describe(const GameObject& object) {
    const auto corners = object.rectTransform().GetWorldCorners();
    float minX = corners[0].x, minY = corners[0].y, maxX = minX, maxY = minY;
    for (const Vec2 c : corners) {
        minX = std::min(minX, c.x);
        minY = std::min(minY, c.y);
        maxX = std::max(maxX, c.x);
        maxY = std::max(maxY, c.y);
    }
    Json node = {{"name", object.name()},
                 {"path", object.Path()},
                 {"active", object.activeInHierarchy()},
                 {"rect", {minX, minY, maxX - minX, maxY - minY}}};
    Json children = Json::array();
    for (const auto& child : object.Children()) {
        if (const GameObject* c = child.Get()) children.push_back(Describe(*c));
    }
    if (!children.empty()) node["children"] = std::move(children);
    return node;
}

}  // namespace

HeadlessDriver::HeadlessDriver(GameApp& app, std::ostream& out) : app_(app), out_(out) {
    log_.SetForward(true);
    // The first frame starts the scene's components (the board builds itself), as the
    // window's first frame does, so the first command already finds the board.
    Step();
}

int HeadlessDriver::Run(std::istream& in) {
    std::string line;
    while (std::getline(in, line)) {
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        out_ << HandleLine(line).dump() << '\n' << std::flush;
    }
    return failed_ ? 1 : 0;
}

Json HeadlessDriver::HandleLine(const std::string& line) {
    try {
        const Json command = Json::parse(line);
        if (!command.is_object()) throw CommandError("a command must be a JSON object");
        return Execute(command);
    } catch (const Json::exception& e) {
        failed_ = true;
        return Json{{"error", std::string("malformed line: ") + e.what()}};
    } catch (const std::exception& e) {
        failed_ = true;
        return Json{{"error", e.what()}};
    }
}

Json HeadlessDriver::Execute(const Json& command) {
    const std::string cmd = Text(command, "cmd");
    if (cmd == "frames") return Frames(static_cast<int>(Number(command, "n")));
    if (cmd == "advance") return Advance(Number(command, "seconds"));
    if (cmd == "settle") return Settle(Number(command, "max", 30.0));
    if (cmd == "tap") return Tap({static_cast<float>(Number(command, "x")), static_cast<float>(Number(command, "y"))});
    if (cmd == "tapCell") {
        const Coords cell{static_cast<int>(Number(command, "x")), static_cast<int>(Number(command, "y"))};
        return Tap(StateReport::CellCentre(app_.scene(), cell));
    }
    if (cmd == "tapObject") return TapObject(Text(command, "path"));
    if (cmd == "drag") {
        return Drag(Point(command, "from"), Point(command, "to"), static_cast<int>(Number(command, "steps", 10.0)));
    }
    if (cmd == "dragToCell") {
        const Coords cell{static_cast<int>(Number(command, "x")), static_cast<int>(Number(command, "y"))};
        return DragToCell(Text(command, "object"), cell);
    }
    if (cmd == "key") return Key(Text(command, "key"));
    if (cmd == "state") return StateReport::Build(app_.scene());
    if (cmd == "scene") return SceneTree();
    if (cmd == "prefs") return Prefs();
    if (cmd == "log") return TakeLog();
    if (cmd == "screenshot") return Screenshot(Text(command, "path"));
    throw CommandError("unknown command '" + cmd + "'");
}

void HeadlessDriver::Step() {
    // Answers of outside services come in the frame after they were asked for, however
    // long the network takes, so a script replays exactly.
    EventExecutor::WaitForWorkInFlight();
    app_.Frame(kStep);
}

Json HeadlessDriver::Frames(int count) {
    if (count < 0) throw CommandError("n must not be negative");
    for (int i = 0; i < count; ++i) Step();
    return Ok();
}

Json HeadlessDriver::Advance(double seconds) {
    if (seconds < 0) throw CommandError("seconds must not be negative");
    return Frames(static_cast<int>(seconds / kStep + 0.5));
}

Json HeadlessDriver::Settle(double maxSeconds) {
    const int limit = static_cast<int>(maxSeconds / kStep + 0.5);
    int frames = 0;
    while (frames < limit && StateReport::Busy(app_.scene())) {
        Step();
        ++frames;
    }
    if (StateReport::Busy(app_.scene())) {
        throw CommandError("still busy after " + std::to_string(maxSeconds) + " s");
    }
    return Json{{"frames", frames}};
}

Json HeadlessDriver::Tap(Vec2 point) {
    app_.Feed(PointerInput{PointerInput::Phase::Down, point});
    app_.Feed(PointerInput{PointerInput::Phase::Up, point});
    Step();
    return Ok();
}

Json HeadlessDriver::TapObject(const std::string& path) {
    const GameObject* object = app_.scene().Find(path);
    if (!object || !object->activeInHierarchy()) throw CommandError("no active object at '" + path + "'");
    const auto corners = object->rectTransform().GetWorldCorners();
    const Vec2 centre = (corners[0] + corners[2]) * 0.5f;
    return Tap(Camera::main().WorldToScreen(centre));
}

Json HeadlessDriver::Drag(Vec2 from, Vec2 to, int steps) {
    if (steps < 1) throw CommandError("steps must be at least 1");
    app_.Feed(PointerInput{PointerInput::Phase::Down, from});
    Step();
    for (int i = 1; i <= steps; ++i) {
        app_.Feed(PointerInput{PointerInput::Phase::Move, Vec2::Lerp(from, to, static_cast<float>(i) / steps)});
        Step();
    }
    app_.Feed(PointerInput{PointerInput::Phase::Up, to});
    Step();
    return Ok();
}

Json HeadlessDriver::DragToCell(const std::string& path, Coords cell) {
    constexpr int kSteps = 10;
    const Vec2 target = StateReport::CellCentre(app_.scene(), cell);
    const Vec2 from = StateReport::FirstBrickPoint(app_.scene(), path);
    app_.Feed(PointerInput{PointerInput::Phase::Down, from});
    Step();
    Vec2 finger = from;
    for (int i = 1; i <= kSteps; ++i) {
        finger = Vec2::Lerp(from, target, static_cast<float>(i) / kSteps);
        app_.Feed(PointerInput{PointerInput::Phase::Move, finger});
        Step();
    }
    // A carried figure floats above the finger and grows to full size: once it has,
    // move the finger by what still separates the brick from the cell.
    for (int settle = 0; settle < 2; ++settle) {
        finger += target - StateReport::FirstBrickPoint(app_.scene(), path);
        app_.Feed(PointerInput{PointerInput::Phase::Move, finger});
        Step();
        Step();
    }
    app_.Feed(PointerInput{PointerInput::Phase::Up, finger});
    Step();
    return Ok();
}

Json HeadlessDriver::Key(const std::string& key) {
    KeyCode code;
    if (key == "left") {
        code = KeyCode::Left;
    } else if (key == "right") {
        code = KeyCode::Right;
    } else if (key == "down") {
        code = KeyCode::Down;
    } else {
        throw CommandError("unknown key '" + key + "' (left, right, down)");
    }
    app_.Feed(KeyInput{code});
    Step();
    return Ok();
}

Json HeadlessDriver::SceneTree() const {
    Json roots = Json::array();
    for (const auto& root : app_.scene().Roots()) {
        if (const GameObject* r = root.Get()) roots.push_back(Describe(*r));
    }
    return Json{{"scene", roots}};
}

Json HeadlessDriver::Prefs() const {
    Json prefs = Json::object();
    for (const auto& [key, value] : PreferenceStore::Instance().All()) {
        if (const auto* number = std::get_if<std::int32_t>(&value)) {
            prefs[key] = *number;
        } else {
            prefs[key] = std::get<std::string>(value);
        }
    }
    return Json{{"prefs", prefs}};
}

Json HeadlessDriver::TakeLog() {
    Json lines = Json::array();
    for (const auto& text : log_.Texts()) lines.push_back(text);
    log_.Clear();
    return Json{{"log", lines}};
}

Json HeadlessDriver::Screenshot(const std::string& path) {
    if (path.empty()) throw CommandError("path must not be empty");
    if (!app_.WriteScreenshot(path)) throw CommandError("could not write a screenshot to '" + path + "'");
    return Ok();
}

}  // namespace brickyard
