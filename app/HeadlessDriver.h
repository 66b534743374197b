#pragma once

#include <functional>
#include <iosfwd>
#include <string>

#include "platform/Coords.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/Vec2.h"

namespace brickyard {

class GameApp;

// Drives the real scene without a window: one JSON command a line in, one JSON answer
// a line out, on a fixed 1/60 s step. Tests, benchmarks and bug reports use it.
class HeadlessDriver {
public:
    static constexpr double kStep = 1.0 / 60.0;

    HeadlessDriver(GameApp& app, std::ostream& out);

    // Answers every line of `in`, a blank one with an error; returns 0 when every line
    // was a command that succeeded, else 1.
    int Run(std::istream& in);
    // The answer to one line (also used by tests and the browser page).
    Json HandleLine(const std::string& line);

private:
    Json Execute(const Json& command);
    Json Frames(int count);
    Json Advance(double seconds);
    Json Settle(double maxSeconds);
    Json Tap(Vec2 point);
    Json TapObject(const std::string& path);
    Json Drag(Vec2 from, Vec2 to, int steps);
    Json DragToCell(const std::string& path, Coords cell);
    Json Key(const std::string& key);
    Json SceneTree() const;
    Json Prefs() const;
    Json TakeLog();
    Json Screenshot(const std::string& path);
    void Step();

    GameApp& app_;
    std::ostream& out_;
    LogCapture log_;
    bool failed_ = false;
    // The store's refusals that an answer has reported (or the start-up has).
    std::uint64_t seenFailures_ = 0;
};

}  // namespace brickyard
