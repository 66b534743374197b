#include "app/HeadlessDriver.h"

#include <cmath>
#include <istream>
#include <ostream>
#include <sstream>

#include "app/GameApp.h"
#include "app/StateReport.h"
#include "framework/UserProgress.h"
#include "platform/Application.h"
#include "platform/Camera.h"
#include "platform/EventExecutor.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"

namespace brickyard {
namespace {

// A command that cannot be carried out; its message becomes the error answer.
struct CommandError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

Json Ok() {
    return Json{{"ok", true}};
}

// A running count, so callers compare the values before and after some work. Without a store it
// stays 0 and no failure is seen.
std::uint64_t StoreFailures() {
    return PreferenceStore::HasInstance() ? PreferenceStore::Instance().Failures() : 0;
}

// Bounds of the driver's counts and times: a script asking for more is a mistake, and
// answering at once beats running for hours.
constexpr double kMaxFrames = 1e6;
constexpr double kMaxSeconds = 1e4;
constexpr double kMaxSteps = 1e4;
// Cell coordinates only need to fit an int; the board says whether the cell is on it.
constexpr double kMaxCell = 1e6;

std::string Format(double value) {
    std::ostringstream text;
    // The stream's default of six significant digits applies, so a bound of 10000 reads "10000"
    // but a million reads "1e+06" in the error messages.
    text << value;
    return text.str();
}

std::string Range(double low, double high) {
    return Format(low) + " to " + Format(high);
}

// A finite number member within [low, high]; integral when asked.
double Number(const Json& command, const char* member, double low, double high, bool integral,
              std::optional<double> fallback = std::nullopt) {
    const auto it = command.find(member);
    if (it == command.end()) {
        // The fallback is returned without a range check, so callers must pass one that fits their
        // bounds.
        if (fallback) return *fallback;
        throw CommandError(std::string("missing member '") + member + "'");
    }
    const std::string kind = integral ? "an integer" : "a number";
    const auto fail = [&] {
        throw CommandError(std::string("member '") + member + "' must be " + kind + " from " +
                           Range(low, high));
    };
    if (!it->is_number()) fail();
    const double value = it->get<double>();
    if (!std::isfinite(value) || value < low || value > high) fail();
    // The value is what counts, not the spelling: 3.0 passes as an integer and 3.5 is refused.
    if (integral && value != std::floor(value)) fail();
    return value;
}

int Integer(const Json& command, const char* member, double low, double high,
            std::optional<double> fallback = std::nullopt) {
    // The cast is safe only because the bounds lie well within an int; keep that so when adding a
    // command with other limits.
    return static_cast<int>(Number(command, member, low, high, true, fallback));
}

Coords Cell(const Json& command) {
    return {Integer(command, "x", -kMaxCell, kMaxCell), Integer(command, "y", -kMaxCell, kMaxCell)};
}

std::string Text(const Json& command, const char* member) {
    const auto it = command.find(member);
    if (it == command.end() || !it->is_string()) {
        throw CommandError(std::string("member '") + member + "' must be a string");
    }
    return it->get<std::string>();
}

// A point of the logical screen, edges included.
Vec2 ScreenPoint(float x, float y) {
    // Written as a negated test for being inside, so a NaN, for which each comparison is false, is
    // refused too.
    if (!(x >= 0 && x <= RectTransform::kScreenWidth && y >= 0 &&
          y <= RectTransform::kScreenHeight)) {
        throw CommandError("the point (" + Format(x) + ", " + Format(y) + ") is off the " +
                           Format(RectTransform::kScreenWidth) + " x " +
                           Format(RectTransform::kScreenHeight) + " screen");
    }
    return {x, y};
}

Vec2 Point(const Json& command, const char* member) {
    const auto it = command.find(member);
    // The checks run left to right: the size is known to be 2 before the two elements are looked
    // at.
    if (it == command.end() || !it->is_array() || it->size() != 2 || !(*it)[0].is_number() ||
        !(*it)[1].is_number()) {
        throw CommandError(std::string("member '") + member + "' must be [x, y]");
    }
    return ScreenPoint((*it)[0].get<float>(), (*it)[1].get<float>());
}

Json Describe(const GameObject& object) {
    const auto corners = object.rectTransform().GetWorldCorners();
    // The box starts at the first corner and grows over all of them, so a rotated object still
    // gets an upright rectangle. Corners from (10, 20) to (110, 60) are reported as [10, 20, 100,
    // 40]: position, then width and height.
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
    // An object without children gets no such member, so readers of the tree must not expect an
    // empty array.
    if (!children.empty()) node["children"] = std::move(children);
    return node;
}

}  // namespace

HeadlessDriver::HeadlessDriver(GameApp& app, std::ostream& out) : app_(app), out_(out) {
    log_.SetForward(true);
    // No browser headless: an address a button would open is only logged.
    Application::SetUrlOpener([](const std::string& url) {
        Log::Info("Application: would open " + url);
        return true;
    });
    // The first frame starts the scene's components (the board builds itself), as the
    // window's first frame does, so the first command already finds the board.
    const std::uint64_t failures = StoreFailures();
    Step();
    seenFailures_ = StoreFailures();
    if (seenFailures_ != failures) failed_ = true;
}

int HeadlessDriver::Run(std::istream& in) {
    std::string line;
    while (std::getline(in, line)) {
        // A line or a stored value that is not UTF-8 is answered with its bad bytes
        // replaced, rather than ending the session.
        out_ << HandleLine(line).dump(-1, ' ', false, Json::error_handler_t::replace) << '\n'
             << std::flush;
        // A quit (the options' button) ends the run once its command has been answered.
        if (Application::IsQuitRequested()) break;
    }
    // The run ends once every write handed to the store is committed or refused.
    if (UserProgress::HasCurrent()) UserProgress::Current().SettleWrites();
    if (StoreFailures() != seenFailures_) failed_ = true;
    return failed_ ? 1 : 0;
}

Json HeadlessDriver::HandleLine(const std::string& line) {
    try {
        // A script waiting for each answer would wait for ever on a line left unanswered,
        // so a blank one is answered too, as the mistake it is. The line end of a script
        // written elsewhere ("\r\n") is white space to the parser.
        if (line.find_first_not_of(" \t\r\n") == std::string::npos)
            throw CommandError("blank line: a command is one JSON object a line");
        const Json command = ParseJson(line);
        if (!command.is_object()) throw CommandError("a command must be a JSON object");
        // The game goes on when a write fails, but the command did not do all it should. A
        // commit refused off the frame thread is answered by the first answer after it.
        Json answer = Execute(command);
        if (const std::uint64_t failures = StoreFailures(); failures != seenFailures_) {
            seenFailures_ = failures;
            throw CommandError("the progress could not be saved");
        }
        return answer;
    } catch (const JsonReadError& e) {
        failed_ = true;
        return Json{{"error", std::string("malformed line: ") + e.what()}};
    } catch (const Json::exception& e) {
        failed_ = true;
        return Json{{"error", std::string("malformed line: ") + e.what()}};
    } catch (const std::exception& e) {
        failed_ = true;
        return Json{{"error", e.what()}};
    }
}

// Members are read and checked while the arguments are put together, so a bad one throws before
// the command has fed any input or run a frame.
Json HeadlessDriver::Execute(const Json& command) {
    const std::string cmd = Text(command, "cmd");
    if (cmd == "frames") return Frames(Integer(command, "n", 0, kMaxFrames));
    if (cmd == "advance") return Advance(Number(command, "seconds", 0, kMaxSeconds, false));
    // Without "max" the wait is limited to 30 seconds of game time.
    if (cmd == "settle") return Settle(Number(command, "max", 0, kMaxSeconds, false, 30.0));
    if (cmd == "tap") {
        const auto x = Number(command, "x", 0, RectTransform::kScreenWidth, false);
        const auto y = Number(command, "y", 0, RectTransform::kScreenHeight, false);
        return Tap(ScreenPoint(static_cast<float>(x), static_cast<float>(y)));
    }
    if (cmd == "tapCell") return Tap(StateReport::CellCentre(app_.scene(), Cell(command)));
    if (cmd == "tapObject") return TapObject(Text(command, "path"));
    if (cmd == "drag") {
        return Drag(Point(command, "from"), Point(command, "to"),
                    Integer(command, "steps", 1, kMaxSteps, 10.0));
    }
    if (cmd == "dragToCell") return DragToCell(Text(command, "object"), Cell(command));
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
    for (int i = 0; i < count; ++i) Step();
    return Ok();
}

Json HeadlessDriver::Advance(double seconds) {
    return Frames(static_cast<int>(std::lround(seconds / kStep)));
}

Json HeadlessDriver::Settle(double maxSeconds) {
    const int limit = static_cast<int>(std::lround(maxSeconds / kStep));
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
    // Press and release are both fed before a single frame is run, so a tap costs one step.
    app_.Feed(PointerInput{PointerInput::Phase::Down, point});
    app_.Feed(PointerInput{PointerInput::Phase::Up, point});
    Step();
    return Ok();
}

Json HeadlessDriver::TapObject(const std::string& path) {
    const GameObject* object = app_.scene().Find(path);
    if (!object || !object->activeInHierarchy())
        throw CommandError("no active object at '" + path + "'");
    const auto corners = object->rectTransform().GetWorldCorners();
    const Vec2 centre = (corners[0] + corners[2]) * 0.5f;
    return Tap(Camera::main().WorldToScreen(centre));
}

Json HeadlessDriver::Drag(Vec2 from, Vec2 to, int steps) {
    app_.Feed(PointerInput{PointerInput::Phase::Down, from});
    Step();
    for (int i = 1; i <= steps; ++i) {
        app_.Feed(PointerInput{PointerInput::Phase::Move,
                               Vec2::Lerp(from, to, static_cast<float>(i) / steps)});
        Step();
    }
    app_.Feed(PointerInput{PointerInput::Phase::Up, to});
    Step();
    return Ok();
}

Json HeadlessDriver::DragToCell(const std::string& path, Coords cell) {
    constexpr int kSteps = 10;
    const Vec2 target = StateReport::CellCentre(app_.scene(), cell);
    // Read before the press, while the object still lies at rest.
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
        // Moves the finger by the brick's remaining error, not to the cell itself. With the cell
        // at x 310, the brick at 340 and the finger at 300, the finger goes to 270. The second
        // pass measures again and takes up what is left after two more frames.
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
    static const std::pair<const char*, KeyCode> kKeys[] = {
        {"left", KeyCode::Left},     {"right", KeyCode::Right},       {"down", KeyCode::Down},
        {"up", KeyCode::Up},         {"enter", KeyCode::Enter},       {"space", KeyCode::Space},
        {"tab", KeyCode::Tab},       {"escape", KeyCode::Escape},     {"r", KeyCode::R},
        {"pageup", KeyCode::PageUp}, {"pagedown", KeyCode::PageDown}, {"1", KeyCode::Digit1},
        {"2", KeyCode::Digit2},      {"3", KeyCode::Digit3},          {"4", KeyCode::Digit4},
        {"5", KeyCode::Digit5},      {"6", KeyCode::Digit6},          {"7", KeyCode::Digit7},
        {"8", KeyCode::Digit8},      {"9", KeyCode::Digit9}};
    for (const auto& [name, code] : kKeys) {
        if (key == name) {
            app_.Feed(KeyInput{code});
            Step();
            return Ok();
        }
    }
    throw CommandError("unknown key '" + key +
                       "' (left, right, down, up, enter, space, tab, escape, r, pageup, "
                       "pagedown, 1 to 9)");
}

Json HeadlessDriver::SceneTree() const {
    Json roots = Json::array();
    for (const auto& root : app_.scene().Roots()) {
        // A reference whose object is gone yields null and is left out of the tree.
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
            // What is not an integer has to be a string here; std::get throws on any other kind.
            prefs[key] = std::get<std::string>(value);
        }
    }
    return Json{{"prefs", prefs}};
}

Json HeadlessDriver::TakeLog() {
    Json lines = Json::array();
    for (const auto& text : log_.Texts()) lines.push_back(text);
    // Cleared only after the lines were copied, so each "log" command gives what came since the
    // one before.
    log_.Clear();
    return Json{{"log", lines}};
}

Json HeadlessDriver::Screenshot(const std::string& path) {
    if (path.empty()) throw CommandError("path must not be empty");
    if (!app_.WriteScreenshot(path))
        throw CommandError("could not write a screenshot to '" + path + "'");
    return Ok();
}

}  // namespace brickyard
