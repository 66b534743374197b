/*
 * Feeds pointer gestures, arrow keys and pointing at columns to the input controllers and checks
 * which of the commands Left, Right, Down and Move they raise, and when. The commands are static
 * signals of InputController. Commands subscribes to them, writes down their names in the order
 * heard, and hands the list over through Take, which also empties it; one Take before the release
 * and one after it therefore tell drag commands from release commands.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/InputController.h"
#include "framework/PointerInputController.h"
#include "framework/StandaloneInputController.h"
#include "framework/TapInputController.h"
#include "support/UiFixture.h"

namespace brickyard {
namespace {

// Hears the process-wide commands for as long as it lives.
class Commands {
public:
    // The handlers hold this. heard is declared before the subscriptions, so it exists by the time
    // a handler could run. A move to column 3 is noted as "Move3".
    Commands()
        : left_(InputController::Left.Subscribe([this] { heard.push_back("Left"); })),
          right_(InputController::Right.Subscribe([this] { heard.push_back("Right"); })),
          down_(InputController::Down.Subscribe([this] { heard.push_back("Down"); })),
          move_(InputController::Move.Subscribe(
              [this](std::int32_t column) { heard.push_back("Move" + std::to_string(column)); })) {}
    // The signals outlive this object, and a handler left behind would write into a destroyed
    // vector in a later test.
    ~Commands() {
        InputController::Left.Unsubscribe(left_);
        InputController::Right.Unsubscribe(right_);
        InputController::Down.Unsubscribe(down_);
        InputController::Move.Unsubscribe(move_);
    }
    // A copy would unsubscribe the same handlers a second time, while they go on writing to the
    // first object.
    Commands(const Commands&) = delete;
    Commands& operator=(const Commands&) = delete;

    std::vector<std::string> Take() { return std::exchange(heard, {}); }

    std::vector<std::string> heard;

private:
    Subscription left_, right_, down_, move_;
};

using Heard = std::vector<std::string>;

class InputControllerTest : public test::UiFixture {
protected:
    Commands commands;
};

TEST_F(InputControllerTest, CommandsWithoutListenersAreNotRaised) {
    InputController::OnLeft();
    InputController::OnMove(3);
    EXPECT_EQ(commands.Take(), (Heard{"Left", "Move3"}));
    InputController::Left.Clear();
    InputController::OnLeft();  // nobody listening: nothing to call
    EXPECT_TRUE(commands.Take().empty());
}

struct Gesture {
    std::string name;
    Vec2 from;
    Vec2 to;
    int steps;
    Heard duringDrag;
    Heard onRelease;
};

TEST_F(InputControllerTest, PointerGesturesBecomeCommands) {
    GameObject& screen = Layer("Screen");
    ImageBox("Pad", screen, 0, 0, 720, 1280).gameObject().AddComponent<PointerInputController>();
    // A press that raised commands while dragging adds nothing on release: 170 units in steps of
    // 10 give two Lefts, 400 give five Rights. A shorter drag is judged at release: 15 sideways is
    // still a tap, 30 or 50 is a swipe.
    const std::vector<Gesture> gestures = {
        {"tap", {300, 600}, {300, 600}, 0, {}, {"Down"}},
        {"small wobble is still a tap", {300, 600}, {315, 640}, 3, {}, {"Down"}},
        {"flick right", {300, 600}, {330, 600}, 2, {}, {"Right"}},
        {"flick left", {300, 600}, {270, 600}, 2, {}, {"Left"}},
        {"long drag left", {400, 600}, {230, 600}, 17, {"Left", "Left"}, {}},
        {"long drag right",
         {100, 600},
         {500, 600},
         40,
         {"Right", "Right", "Right", "Right", "Right"},
         {}},
        {"drag of 50 swipes on release", {300, 600}, {350, 600}, 5, {}, {"Right"}},
    };
    for (const Gesture& g : gestures) {
        SCOPED_TRACE(g.name);
        Down(g.from);
        for (int i = 1; i <= g.steps; ++i)
            MoveTo(Vec2::Lerp(g.from, g.to, static_cast<float>(i) / g.steps));
        EXPECT_EQ(commands.Take(), g.duringDrag);
        Up(g.to);
        EXPECT_EQ(commands.Take(), g.onRelease);
    }
}

TEST_F(InputControllerTest, DragCommandsCountFromTheLastCommandNotFromThePress) {
    GameObject& screen = Layer("Screen");
    auto& pad = ImageBox("Pad", screen, 0, 0, 720, 1280)
                    .gameObject()
                    .AddComponent<PointerInputController>();
    // The drag ends at the press point, 300. Measured from the press that is 0, but from the last
    // command at 385 it is -85, hence the Left.
    Down({300, 600});
    MoveTo({385, 600});  // +85: Right, counted from here on
    MoveTo({440, 600});  // +55 since: nothing
    MoveTo({320, 600});  // -65 since: nothing
    MoveTo({300, 600});  // -85 since: Left
    EXPECT_EQ(commands.Take(), (Heard{"Right", "Left"}));
    EXPECT_TRUE(pad.isMoved);
    EXPECT_EQ(pad.lastMoveCallback, (Vec2{300, 600}));
    Up({300, 600});
    EXPECT_TRUE(commands.Take().empty());
}

TEST_F(InputControllerTest, EveryArrowPressOfAFrameRaisesItsCommandInTheOrderPressed) {
    Make("Keys").AddComponent<StandaloneInputController>();
    // These seven keys arrive in one frame. Up and Escape raise no command; the repeated Right
    // counts like a press, which makes five commands.
    events.Feed(KeyInput{KeyCode::Down});
    events.Feed(KeyInput{KeyCode::Right});
    events.Feed(KeyInput{KeyCode::Up});
    events.Feed(KeyInput{KeyCode::Left});
    events.Feed(KeyInput{KeyCode::Left});
    events.Feed(KeyInput{KeyCode::Right, true});  // held: the system repeats it
    events.Feed(KeyInput{KeyCode::Escape, true});
    Frames(1);
    EXPECT_EQ(commands.Take(), (Heard{"Down", "Right", "Left", "Left", "Right"}));
    Frames(1);
    EXPECT_TRUE(commands.Take().empty()) << "a press counts in its own frame only";
    events.Feed(KeyInput{KeyCode::Right});
    Frames(1);
    EXPECT_EQ(commands.Take(), (Heard{"Right"}));
}

TEST_F(InputControllerTest, PointingAtAColumnMovesThereAndReleaseDrops) {
    GameObject& screen = Layer("Screen");
    GameObject& board = Box("Board", screen, 100, 100, 500, 700);
    board.AddComponent<TapInputController>();
    // Columns 100 wide with a gap of 20 between them.
    for (int column = 0; column < 4; ++column) {
        ImageBox("Column" + std::to_string(column), board, column * 120.0f, 0, 100, 700);
    }
    // Column n starts at 100 + 120n, so x = 390 is the middle of column 2. The press raises Move,
    // the release Down.
    Tap({100 + 2 * 120 + 50, 300});
    EXPECT_EQ(commands.Take(), (Heard{"Move2", "Down"}));

    Down({150, 300});    // column 0
    MoveTo({270, 300});  // column 1
    MoveTo({330, 300});  // the gap: nothing under the pointer
    MoveTo({500, 300});  // column 3
    // The gap runs from 320 to 340 and column 3 from 460 to 560. The jump between them raises no
    // Move2, as the pointer never rested on column 2.
    EXPECT_EQ(commands.Take(), (Heard{"Move0", "Move1", "Move3"}));
    Up({500, 300});
    EXPECT_EQ(commands.Take(), (Heard{"Down"}));
}

}  // namespace
}  // namespace brickyard
