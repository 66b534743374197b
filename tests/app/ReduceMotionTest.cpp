// The "Reduce motion" switch through the whole app: the same seeded moves store the same
// records and draw the same numbers with it off and on, a number-lines turn settles in a
// quarter of the frames, nothing blinks, panels open at once, and the choice is stored,
// read back after a restart and won over the system's wish.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/GameCatalog.h"
#include "app/ScreenWidgets.h"
#include "app/support/InProcessDriver.h"
#include "framework/BaseGameController.h"
#include "framework/NumberedBrick.h"
#include "framework/ReduceMotion.h"
#include "framework/ThemeController.h"
#include "framework/ThemesCollection.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Motion.h"
#include "platform/Random.h"
#include "platform/Text.h"
#include "platform/Toggle.h"
#include "shell/GameSelector.h"
#include "shell/ReduceMotionToggle.h"
#include "support/ColorMetrics.h"

namespace brickyard {
namespace {

constexpr const char* kSwitch = "Canvas/Options/Content/ReduceMotion";
constexpr const char* kOptionsToggle = "Canvas/OptionsToggle";

// Three 2s along the bottom row and one two rows up: walking it to (3, 0) makes a line of
// four, which merges; the 16 keeps the board from being empty.
Json MergeRecord() {
    // Field entries are x, y and value, with y counted from the bottom. The state's board lists
    // its rows from the top, so on these 9 rows the cell (3, 0) is read back as board[8][3].
    return {{"score", 0},
            {"topScore", 5},
            {"field", test::Field(9, 9, {{0, 0, 2}, {1, 0, 2}, {2, 0, 2}, {0, 2, 2}, {8, 8, 16}})},
            {"nextBricks", {1, 2, 4}},
            {"fieldSaves", Json::array()},
            {"isGameOver", false},
            {"themeId", ""}};
}

// An object's world rectangle.
struct Box {
    Vec2 low;
    Vec2 high;
    // Corners 0 and 2 are opposite ends of a diagonal, which is enough to describe a rectangle
    // that is not rotated.
    static Box Of(const GameObject& object) {
        const auto corners = object.rectTransform().GetWorldCorners();
        return {corners[0], corners[2]};
    }
    // The comparisons are strict, so rectangles that merely share an edge do not overlap: spans 0
    // to 2 and 2 to 4 fail the test 2 < 2.
    bool Overlaps(const Box& o) const {
        return low.x < o.high.x && o.low.x < high.x && low.y < o.high.y && o.low.y < high.y;
    }
    // Unlike Overlaps this includes the edges, so a box holds another that reaches exactly to its
    // border.
    bool Holds(const Box& o) const {
        return low.x <= o.low.x && low.y <= o.low.y && o.high.x <= high.x && o.high.y <= high.y;
    }
};

class ReduceMotionTest : public test::InProcessDriver {
protected:
    // Launches the game and sets the switch as a player would have before the first move.
    void LaunchWith(const std::string& shown, bool reduced, const Json& record = nullptr) {
        Launch(shown, 0, record);
        ReduceMotion::SetIsOn(reduced);
        ASSERT_EQ(State()["reduceMotion"], reduced);
    }
    // Returns how many frames the app needed to come to rest, the measure by which the tests
    // compare full and reduced motion.
    int Settle() { return Ask({{"cmd", "settle"}})["frames"].get<int>(); }
    // Every stored key but the switch itself.
    Json Records() {
        // The switch differs between the two runs by design; left in, it could make equal game
        // records compare as different.
        Json prefs = Ask({{"cmd", "prefs"}})["prefs"];
        prefs.erase(ReduceMotion::kKey);
        return prefs;
    }
    // Looks the board up by the name of the launched game and gives null when that object is not
    // in the scene, which BrickAt passes on.
    BaseGameController<>* Controller() {
        GameObject* area = app->scene().Find("Canvas/Game/" + game);
        return area ? area->GetComponent<BaseGameController<>>() : nullptr;
    }
    // The brick on a cell of the shown board.
    NumberedBrick* BrickAt(Coords cell) {
        BaseGameController<>* controller = Controller();
        return controller ? controller->field.at(cell).Get() : nullptr;
    }
};

// One move of a game, chosen from what its state shows and the move's index, the same in
// both runs as long as the records agree.
using MoveMaker = std::function<std::vector<Json>(const Json& state, int index)>;

// Makes a brick walk by tapping it and then an empty cell. The choice rests on the state and the
// index alone, with no random draw that would disturb the sequence under test. A board without
// bricks or without empty cells gives no move.
std::vector<Json> Walk(const Json& state, int index) {
    std::vector<std::pair<int, int>> bricks;
    std::vector<std::pair<int, int>> empty;
    const Json& board = state["board"];
    const int rows = static_cast<int>(board.size());
    // Rows arrive from the top while tapCell counts y from the bottom, hence rows - 1 - row: with
    // 9 rows, row 8 becomes y 0.
    for (int row = 0; row < rows; ++row) {
        for (int x = 0; x < static_cast<int>(board[row].size()); ++x) {
            (board[row][x].is_null() ? empty : bricks).emplace_back(x, rows - 1 - row);
        }
    }
    if (bricks.empty() || empty.empty()) return {};
    // The multipliers spread the picks and the remainder keeps them in range: with 5 bricks, move
    // 2 takes 14 % 5, the brick at position 4.
    const auto [bx, by] = bricks[static_cast<std::size_t>(index * 7) % bricks.size()];
    const auto [ex, ey] = empty[static_cast<std::size_t>(index * 11 + 3) % empty.size()];
    return {{{"cmd", "tapCell"}, {"x", bx}, {"y", by}}, {{"cmd", "tapCell"}, {"x", ex}, {"y", ey}}};
}

// Ignores what lies on the cell: on a 5 by 5 board, move 4 taps x = 8 % 5 = 3 and y = 12 % 5 = 2.
std::vector<Json> TapAny(const Json& state, int index) {
    const int rows = static_cast<int>(state["board"].size());
    const int columns = static_cast<int>(state["board"][0].size());
    return {{{"cmd", "tapCell"}, {"x", (index * 2) % columns}, {"y", (index * 3) % rows}}};
}

// Drags the first figure still on offer, skipping used slots that are null, to a cell set by the
// index: on a 10 by 10 board, move 3 aims at (9, 5). With no figure left it returns no commands,
// and the caller still settles and records.
std::vector<Json> PlaceFigure(const Json& state, int index) {
    const int rows = static_cast<int>(state["board"].size());
    const int columns = static_cast<int>(state["board"][0].size());
    for (const Json& figure : state.value("figures", Json::array())) {
        if (figure.is_null() || !figure.contains("path")) continue;
        return {{{"cmd", "dragToCell"},
                 {"object", figure["path"]},
                 {"x", (index * 3) % columns},
                 {"y", (index * 5) % rows}}};
    }
    return {};
}

// Even moves steer left and odd ones right, by index % 3 steps, before the drop: move 5 gives
// right, right, down.
std::vector<Json> SteerAndDrop(const Json&, int index) {
    std::vector<Json> moves;
    const char* side = index % 2 == 0 ? "left" : "right";
    for (int i = 0; i < index % 3; ++i) moves.push_back({{"cmd", "key"}, {"key", side}});
    moves.push_back({{"cmd", "key"}, {"key", "down"}});
    return moves;
}

// The test below looks up each catalog id here and fails when one is absent, so a new game needs
// an entry. The map is static so that find and end, called separately, refer to the same object.
const std::map<std::string, MoveMaker>& MoveMakers() {
    static const std::map<std::string, MoveMaker> makers = {
        {"NumberLines", Walk},        {"NumberLinesHex", Walk}, {"Get11", TapAny},
        {"Block1010", PlaceFigure},   {"Make10", PlaceFigure},  {"Merged", PlaceFigure},
        {"Bricks2048", SteerAndDrop}, {"Rings", PlaceFigure},
    };
    return makers;
}

TEST_F(ReduceMotionTest, TheSameMovesStoreTheSameRecordsAndDrawTheSameNumbers) {
    constexpr int kMoves = 12;
    for (const std::string& id : GameCatalog::Ids()) {
        SCOPED_TRACE(id);
        const auto maker = MoveMakers().find(id);
        ASSERT_NE(maker, MoveMakers().end()) << "no moves for this game";
        // Index 0 holds the run in full motion and index 1 the reduced one; the bool of the loop
        // serves as the index.
        std::vector<Json> records[2];
        std::vector<float> draws[2];
        int frames[2] = {0, 0};
        for (const bool reduced : {false, true}) {
            LaunchWith(id, reduced);
            for (int move = 0; move < kMoves; ++move) {
                for (const Json& command : maker->second(State(), move)) Ask(command);
                // Settling before the records are read lets the move finish, so that both runs are
                // compared at rest and not at different points of an animation.
                frames[reduced] += Settle();
                records[reduced].push_back(Records());
            }
            // Drawing after the moves shows where the random sequence stands. If an animation had
            // used one extra number, these four values would be shifted even though the records
            // agreed.
            for (int i = 0; i < 4; ++i) draws[reduced].push_back(Random::Value());
        }
        for (int move = 0; move < kMoves; ++move)
            EXPECT_EQ(records[0][move], records[1][move]) << "after move " << move;
        EXPECT_EQ(draws[0], draws[1]) << "the moves drew a different count of numbers";
        EXPECT_LT(frames[1], frames[0]) << "reduced motion must take fewer frames";
        // Guards against an empty success: moves that did nothing would also leave equal records
        // in both runs.
        EXPECT_NE(records[0].front(), records[0].back()) << "the moves changed nothing";
    }
}

TEST_F(ReduceMotionTest, ANumberLinesTurnSettlesInAQuarterOfTheFrames) {
    int frames[2] = {0, 0};
    for (const bool reduced : {false, true}) {
        LaunchWith("NumberLines", reduced, MergeRecord());
        Ask(TapCell(0, 2));
        // Settles the selection first, so that the frames counted next belong to the walk and the
        // merge alone.
        Settle();
        Ask(TapCell(3, 0));
        frames[reduced] = Settle();
        EXPECT_EQ(State()["board"][8][3], 8) << "the line of four merged into an 8";
    }
    // With no frames in full motion, the comparison below would accept 0 <= 0.
    ASSERT_GT(frames[0], 0);
    EXPECT_LE(frames[1] * 4, frames[0])
        << frames[1] << " frames reduced, " << frames[0] << " in full";
}

TEST_F(ReduceMotionTest, ASelectedBrickDoesNotBlinkAndPanelsOpenAtOnce) {
    LaunchWith("NumberLines", true, MergeRecord());
    Ask(TapCell(0, 2));
    // Gives a blink three frames in which to start; without them the checks could pass too early.
    Ask({{"cmd", "frames"}, {"n", 3}});
    const NumberedBrick* selected = BrickAt({0, 2});
    ASSERT_NE(selected, nullptr);
    const Animator* animator = selected->gameObject().GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_NE(animator->currentState(), "Blink");
    EXPECT_TRUE(animator->pose().IsRest());

    Ask(TapObject(kOptionsToggle));
    EXPECT_TRUE(Shown("Canvas/Options/Content")) << "the panel shows in the frame of the tap";
    Ask(TapObject("Canvas/Options/Content/Close"));

    // The board sets itself back and grows again at once.
    GameSelector& selector = *app->scene().Find("GameSelector")->GetComponent<GameSelector>();
    const Animator& field = *Controller()->fieldAnimator;
    for (const bool small : {true, false}) {
        selector.MinimizeCurrentGame(small);
        Ask({{"cmd", "frames"}, {"n", 1}});
        EXPECT_FALSE(field.IsPlaying());
        const AnimationClip& clip = field.clips().at(small ? "Small" : "Big");
        // Sampling the clip at its full duration gives its final pose, which the board must have
        // reached after a single frame.
        EXPECT_EQ(field.pose(), clip.Sample(clip.duration, {}));
    }
}

// The switch row as drawn: its caption on its face and its check mark in its box must
// read in every theme of every game, and the row must lie on the panel's card, clear of
// its neighbours.
TEST_F(ReduceMotionTest, TheSwitchReadsInEveryThemeAndLiesClearOfTheOtherRows) {
    LaunchWith("NumberLines", false);
    Ask(TapObject(kOptionsToggle));
    Scene& scene = app->scene();
    GameObject* row = scene.Find(kSwitch);
    ASSERT_NE(row, nullptr);
    const Image* face = row->GetComponent<Image>();
    const Text* caption = scene.Find(std::string(kSwitch) + "/Label")->GetComponent<Text>();
    const Image* box = scene.Find(std::string(kSwitch) + "/Box")->GetComponent<Image>();
    const Image* check = scene.Find(std::string(kSwitch) + "/Box/Check")->GetComponent<Image>();
    ASSERT_TRUE(face && caption && box && check);
    EXPECT_EQ(caption->text, "Reduce motion");

    int themes = 0;
    for (const std::string& id : GameCatalog::Ids()) {
        for (const ThemePreset& theme : ThemesCollection::Load(id).themes) {
            // The themes of the other games are applied to this one open panel, so the widgets
            // found above stay the ones measured. The frame that follows lets the new colours
            // arrive before they are read.
            ThemeController::Instance().SetCurrentTheme(theme);
            Ask({{"cmd", "frames"}, {"n", 1}});
            ++themes;
            EXPECT_GE(test::ColorMetrics::ContrastRatio(caption->color, face->color), 4.5)
                << id << "/" << theme.name;
            EXPECT_GE(test::ColorMetrics::ContrastRatio(check->color, box->color), 3.0)
                << id << "/" << theme.name;
        }
    }
    // Makes sure that the loops really ran, since an empty catalog would pass the contrast checks
    // unseen.
    EXPECT_GE(themes, 8);

    const Box card = Box::Of(*scene.Find("Canvas/Options/Content/Card"));
    const Box switchBox = Box::Of(*row);
    EXPECT_TRUE(card.Holds(switchBox));
    for (const auto& sibling : row->parent()->Children()) {
        const GameObject* other = sibling.Get();
        // The card lies beneath the row and overlaps it by design, so it is left out along with
        // the row itself.
        if (!other || other == row || other->name() == "Card") continue;
        EXPECT_FALSE(Box::Of(*other).Overlaps(switchBox)) << other->name();
    }
}

TEST_F(ReduceMotionTest, TheSwitchIsTappedStoredAndReadBackAfterARestart) {
    LaunchWith("NumberLines", false);
    Ask(TapObject(kOptionsToggle));
    Ask(TapObject(kSwitch));
    EXPECT_EQ(State()["reduceMotion"], true);
    EXPECT_EQ(Ask({{"cmd", "prefs"}})["prefs"][ReduceMotion::kKey], 1);
    const Toggle* toggle = app->scene().Find(kSwitch)->GetComponent<Toggle>();
    EXPECT_TRUE(toggle->isOn());

    // The same data directory in a new process, whose system asks for nothing.
    driver.reset();
    // The driver was built on the app and goes first. The static services, process state and clock
    // are then reset by hand, because a real new process would start without them.
    app.reset();
    AdsManager::Reset();
    ProcessState::Reset();
    Time::Reset();
    GameApp::Options options;
    options.dataDir = dir->Path();
    options.seed = 5;
    options.game = game;
    options.services = test::QuietServicesFile(*dir);
    app = std::make_unique<GameApp>(options);
    driver = std::make_unique<HeadlessDriver>(*app, out);
    Ask({{"cmd", "advance"}, {"seconds", 1.5}});
    EXPECT_EQ(State()["reduceMotion"], true);
    Ask(TapObject(kOptionsToggle));
    EXPECT_TRUE(app->scene().Find(kSwitch)->GetComponent<Toggle>()->isOn());
    Ask(TapObject(kSwitch));
    EXPECT_EQ(State()["reduceMotion"], false);
    // Switching off stores a 0 and does not erase the key; the next test relies on that difference
    // between a choice and no choice.
    EXPECT_EQ(Ask({{"cmd", "prefs"}})["prefs"][ReduceMotion::kKey], 0);
}

TEST_F(ReduceMotionTest, TheSystemsWishAppliesUntilThePlayerChooses) {
    for (const bool stored : {false, true}) {
        SCOPED_TRACE(stored ? "stored off" : "nothing stored");
        Reset();
        dir = std::make_unique<test::TempDir>();
        // The choice has to be on disk before the app is built. A stored 0 then wins over the
        // system's wish, while the empty directory of the first pass lets the wish turn the switch
        // on.
        if (stored)
            PreferenceStore(DataDirectory::PreferenceFile(dir->Path()))
                .SetInt(ReduceMotion::kKey, 0);
        GameApp::Options options;
        options.dataDir = dir->Path();
        options.seed = 5;
        options.services = test::QuietServicesFile(*dir);
        options.systemReducesMotion = true;
        app = std::make_unique<GameApp>(options);
        driver = std::make_unique<HeadlessDriver>(*app, out);
        Ask({{"cmd", "frames"}, {"n", 2}});
        EXPECT_EQ(State()["reduceMotion"], !stored);
        const Json prefs = Ask({{"cmd", "prefs"}})["prefs"];
        EXPECT_EQ(prefs.contains(ReduceMotion::kKey), stored) << "the wish itself is not stored";
    }
}

}  // namespace
}  // namespace brickyard
