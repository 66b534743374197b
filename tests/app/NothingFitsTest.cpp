// A figure game whose board no waiting piece can enter is lost, whatever left it so: a
// resume, a booster, a piece thrown away or the last chance itself. The whole app runs
// in this process on a stored board, driven by the driver's own commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/DataDirectory.h"
#include "app/GameApp.h"
#include "app/HeadlessDriver.h"
#include "app/support/DriverSession.h"
#include "framework/LastChance.h"
#include "framework/ProcessState.h"
#include "framework/support/BoardPicture.h"
#include "games/rings/support/RingsPicture.h"
#include "platform/PreferenceStore.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "services/AdsManager.h"
#include "shell/GameSelector.h"
#include "support/TempDir.h"

namespace brickyard {
namespace {

using test::BoardPicture;

// A board picture flattened column after column, as records store it.
std::vector<int> Stored(const Grid<int>& board) {
    std::vector<int> field;
    for (std::int32_t x = 0; x < board.Width(); ++x) {
        for (std::int32_t y = 0; y < board.Height(); ++y) field.push_back(board.at(x, y));
    }
    return field;
}

Grid<int> Filled(int width, int height, int value) {
    Grid<int> board(width, height);
    for (std::int32_t x = 0; x < width; ++x) {
        for (std::int32_t y = 0; y < height; ++y) board.at(x, y) = value;
    }
    return board;
}

Grid<int> With(Grid<int> board, Coords cell, int value) {
    board.at(cell) = value;
    return board;
}

// Shapes of the two figure games' tables.
constexpr int kSingle1010 = 0, kSquare1010 = 5;
constexpr int kSingleMake10 = 0, kSquareMake10 = 4;

// A 1010 record: colours per cell (0 empty; colour 0 is not used here) and a figure of
// one colour per slot.
Json Block1010(const Grid<int>& board, std::vector<int> shapes, std::vector<int> colours,
               Json fieldSaves = Json::array(), Json saves = Json::array()) {
    return {{"score", 5},
            {"topScore", 9},
            {"field", Stored(board)},
            {"nextBricks", Json::array()},
            {"fieldSaves", std::move(fieldSaves)},
            {"isGameOver", false},
            {"themeId", ""},
            {"saves", std::move(saves)},
            {"figures", shapes},
            {"figureRotations", {0, 0, 0}},
            {"figureIndexes", colours}};
}

// A Make-10 record: numbers per cell and a figure with its numbers per slot.
Json Make10(const Grid<int>& board, std::vector<int> shapes,
            std::vector<std::vector<int>> numbers) {
    Json states = Json::array();
    for (const auto& n : numbers) states.push_back({{"State", n}});
    return {{"score", 5},
            {"topScore", 9},
            {"field", Stored(board)},
            {"nextBricks", Json::array()},
            {"fieldSaves", Json::array()},
            {"isGameOver", false},
            {"themeId", ""},
            {"saves", Json::array()},
            {"figureRotations", {0, 0, 0}},
            {"figures", shapes},
            {"figureStates", states}};
}

Json Merged(const Grid<int>& board, std::vector<int> group) {
    return {{"score", 5},
            {"topScore", 9},
            {"field", Stored(board)},
            {"nextBricks", group},
            {"fieldSaves", Json::array()},
            {"isGameOver", false},
            {"themeId", ""}};
}

Json Rings(const RingValues& board, const std::string& set) {
    Json cells = Json::array();
    for (std::int32_t x = 0; x < board.Width(); ++x) {
        for (std::int32_t y = 0; y < board.Height(); ++y) {
            const RingCell& c = board.at(x, y);
            cells.push_back({{"State", {c[0], c[1], c[2]}}});
        }
    }
    const RingCell waiting = test::Cell(set);
    return {{"score", 5},
            {"topScore", 9},
            {"field", Json::array()},
            {"nextBricks", Json::array()},
            {"fieldSaves", Json::array()},
            {"isGameOver", false},
            {"themeId", ""},
            {"saves", Json::array()},
            {"rings", cells},
            {"nextRing", {waiting[0], waiting[1], waiting[2]}},
            {"colors", 5}};
}

// Every cell of the 5 x 5 merged board differs from its neighbours: nothing merges and
// not even one brick fits.
const Grid<int> kMergedFull = BoardPicture({
    {1, 2, 3, 4, 5},
    {2, 3, 4, 5, 6},
    {3, 4, 5, 6, 1},
    {4, 5, 6, 1, 2},
    {5, 6, 1, 2, 3},
});
// Every rings cell holds a big ring, of colours that complete no line.
const RingValues kBigRingsEverywhere =
    test::RingsPicture({"0.. 1.. 2..", "3.. 0.. 1..", "1.. 2.. 3.."});

Json Tap(const std::string& path) {
    return {{"cmd", "tapObject"}, {"path", path}};
}
Json Wait(double seconds) {
    return {{"cmd", "advance"}, {"seconds", seconds}};
}
// The rewarded advertisement of the game-over panel, watched to its reward.
const std::vector<Json> kTakeTheLastChance = {Tap("Canvas/GameOver/LastChance/Watch"), Wait(2.5)};
// The remove-figure booster (second in every figure game's row) on a slot.
std::vector<Json> ThrowAway(const std::string& slot) {
    return {Tap("Canvas/Boosters/1"), Tap(slot), Wait(0.5)};
}

struct Case {
    const char* name;
    const char* game;
    Json record;
    // Held boosters, as purchased items of the game.
    std::vector<std::string> boosters;
    // The change that is not a move; none for the resume itself.
    std::vector<Json> change;
    // Whether the game-over panel offers a last chance for the loss.
    bool lastChanceOffered;
    // The preset's last chance, when the case needs another.
    std::optional<LastChance> lastChance = std::nullopt;
};

std::ostream& operator<<(std::ostream& out, const Case& c) {
    return out << c.name;
}

const Case kCases[] = {
    {"Make10_ResumedWithNoRoom",
     "Make10",
     Make10(Filled(6, 6, 6), {kSquareMake10, kSquareMake10, kSquareMake10},
            {{1, 1, 1, 1}, {2, 2, 2, 2}, {3, 3, 3, 3}}),
     {},
     {},
     true},
    // The cross it clears fits none of the waiting squares.
    {"Make10_LastChanceLeavesNoRoom",
     "Make10",
     Make10(Filled(6, 6, 6), {kSquareMake10, kSquareMake10, kSquareMake10},
            {{1, 1, 1, 1}, {2, 2, 2, 2}, {3, 3, 3, 3}}),
     {},
     kTakeTheLastChance,
     false},
    {"Make10_TheOnlyFittingPieceThrownAway",
     "Make10",
     Make10(With(Filled(6, 6, 6), {0, 0}, 0), {kSingleMake10, kSquareMake10, kSquareMake10},
            {{1}, {2, 2, 2, 2}, {3, 3, 3, 3}}),
     {"Make10RemoveFigure"},
     ThrowAway("Canvas/Game/Make10/Board/Figures/0"),
     true},
    {"Block1010_ResumedWithNoRoom",
     "Block1010",
     Block1010(Filled(10, 10, 3), {kSquare1010, kSquare1010, kSquare1010}, {1, 2, 4}),
     {},
     {},
     true},
    {"Block1010_LastChanceLeavesNoRoom",
     "Block1010",
     Block1010(Filled(10, 10, 3), {kSquare1010, kSquare1010, kSquare1010}, {1, 2, 4}),
     {},
     kTakeTheLastChance,
     false},
    {"Block1010_TheOnlyFittingPieceThrownAway",
     "Block1010",
     Block1010(With(Filled(10, 10, 3), {0, 0}, 0), {kSingle1010, kSquare1010, kSquare1010},
               {1, 2, 4}),
     {"Block1010RemoveFigure"},
     ThrowAway("Canvas/Game/Block1010/Board/Figures/0"),
     true},
    // The undo point is a board with no room for its three squares.
    {"Block1010_UndoBackToNoRoom",
     "Block1010",
     Block1010(
         With(Filled(10, 10, 3), {0, 0}, 0), {kSingle1010, kSquare1010, kSquare1010}, {1, 2, 4},
         Json::array(
             {{{"score", 4}, {"field", Stored(Filled(10, 10, 3))}, {"nextBricks", Json::array()}}}),
         Json::array({{{"figures", {kSquare1010, kSquare1010, kSquare1010}},
                       {"figureRotations", {0, 0, 0}},
                       {"figureIndexes", {1, 2, 4}}}})),
     {"Block1010Undo"},
     {Tap("Canvas/Boosters/0"), {{"cmd", "tapCell"}, {"x", 5}, {"y", 5}}, Wait(0.5)},
     true},
    {"Merged_ResumedWithNoRoom", "Merged", Merged(kMergedFull, {3}), {}, {}, true},
    // An offer that clears no brick of this board.
    {"Merged_LastChanceLeavesNoRoom",
     "Merged",
     Merged(kMergedFull, {3}),
     {},
     kTakeTheLastChance,
     false,
     LastChance{LastChanceType::Numbers, 0, 1}},
    // Slots are free in every cell, but none the waiting big ring needs.
    {"Rings_ResumedWithNoRoom", "Rings", Rings(kBigRingsEverywhere, "4.."), {}, {}, true},
    // The rings game refuses a Numbers offer: the game stays over with its panel.
    {"Rings_RefusedLastChanceLeavesNoRoom",
     "Rings",
     Rings(kBigRingsEverywhere, "4.."),
     {},
     kTakeTheLastChance,
     false,
     LastChance{LastChanceType::Numbers, 4, 1}},
};

class NothingFitsTest : public ::testing::TestWithParam<Case> {
protected:
    NothingFitsTest() {
        Time::Reset();
        ProcessState::Reset();
        AdsManager::Reset();
    }
    ~NothingFitsTest() override {
        Close();
        ProcessState::Reset();
        Time::Reset();
    }

    void Plant(const Case& c) {
        Json items = Json::array({c.game});
        for (const std::string& item : c.boosters) items.push_back(item);
        PreferenceStore store(DataDirectory::PreferenceFile(dir.Path()));
        store.SetString("UserProgress", Json{{"coins", 0},
                                             {"purchasedItems", items},
                                             {"purchaseInProgress", Json::array()},
                                             {"currentGameId", ""}}
                                            .dump());
        store.SetString(c.game, c.record.dump());
    }
    // A launch of the game on the data directory, with the case's last chance.
    void Launch(const Case& c) {
        GameApp::Options options;
        options.dataDir = dir.Path();
        options.seed = 3;
        options.game = c.game;
        options.services = test::QuietServicesFile(dir);
        app = std::make_unique<GameApp>(options);
        if (c.lastChance) {
            app->scene()
                .Find("GameSelector")
                ->GetComponent<GameSelector>()
                ->Preset(c.game)
                ->lastChance = *c.lastChance;
        }
        driver = std::make_unique<HeadlessDriver>(*app, out);
    }
    void Close() {
        driver.reset();
        app.reset();
        AdsManager::Reset();
    }
    std::vector<Json> Run(const std::vector<Json>& commands) {
        std::string script;
        for (const Json& command : commands) script += command.dump() + "\n";
        std::istringstream in(script);
        driver->Run(in);
        std::vector<Json> answers;
        std::istringstream lines(out.str());
        std::string line;
        while (std::getline(lines, line)) answers.push_back(Json::parse(line));
        out.str("");
        return answers;
    }
    Json State() { return Run({{{"cmd", "state"}}}).at(0); }
    static bool Shows(const Json& state, const char* panel) {
        const Json& panels = state.at("panels");
        return std::find(panels.begin(), panels.end(), Json(panel)) != panels.end();
    }
    Json StoredRecord(const char* game) {
        const Json prefs = Run({{{"cmd", "prefs"}}}).at(0).at("prefs");
        return Json::parse(prefs.at(game).get<std::string>());
    }

    test::TempDir dir;
    std::ostringstream out;
    std::unique_ptr<GameApp> app;
    std::unique_ptr<HeadlessDriver> driver;
};

TEST_P(NothingFitsTest, IsLostWithALastChanceOfferedOncePerLoss) {
    const Case& c = GetParam();
    Plant(c);
    Launch(c);
    Run({Wait(1.5)});  // the advertisements load
    const Json opened = State();
    // A board that opens with no room is lost at once, with its offer up; the others are
    // played until their change.
    const bool lostOnOpening = c.change.empty() || c.change == kTakeTheLastChance;
    EXPECT_EQ(opened.at("isGameOver").get<bool>(), lostOnOpening);
    EXPECT_EQ(Shows(opened, "LastChance"), lostOnOpening) << opened.at("panels");

    for (const Json& answer : Run(c.change)) ASSERT_FALSE(answer.contains("error")) << answer;
    const Json lost = State();
    EXPECT_TRUE(lost.at("isGameOver").get<bool>());
    EXPECT_TRUE(Shows(lost, "GameOver")) << lost.at("panels");
    EXPECT_EQ(Shows(lost, "LastChance"), c.lastChanceOffered) << lost.at("panels");
    EXPECT_TRUE(StoredRecord(c.game).at("isGameOver").get<bool>());

    // Stored lost, the game begins afresh at the next launch: no second offer.
    Close();
    Launch(c);
    Run({Wait(0.5)});
    const Json next = State();
    EXPECT_FALSE(next.at("isGameOver").get<bool>());
    EXPECT_FALSE(Shows(next, "GameOver")) << next.at("panels");
    EXPECT_EQ(next.at("score"), 0);
}

// The same changes leaving room for a waiting piece: the game plays on, and resumes so.
TEST_F(NothingFitsTest, ABoardWithRoomLeftPlaysOn) {
    const Case cases[] = {
        {"Block1010_ThrowingAwayAPieceThatDoesNotFit",
         "Block1010",
         Block1010(With(Filled(10, 10, 3), {0, 0}, 0), {kSingle1010, kSquare1010, kSingle1010},
                   {1, 2, 4}),
         {"Block1010RemoveFigure"},
         ThrowAway("Canvas/Game/Block1010/Board/Figures/1"),
         false},
        {"Make10_ThrowingAwayAPieceThatDoesNotFit",
         "Make10",
         Make10(With(Filled(6, 6, 6), {0, 0}, 0), {kSingleMake10, kSquareMake10, kSingleMake10},
                {{1}, {2, 2, 2, 2}, {3}}),
         {"Make10RemoveFigure"},
         ThrowAway("Canvas/Game/Make10/Board/Figures/1"),
         false},
        {"Merged_OneFreeCellForASingleBrick",
         "Merged",
         Merged(With(kMergedFull, {4, 4}, 0), {3}),
         {},
         {},
         false},
        // A small ring has a free slot in every cell.
        {"Rings_ASetWithACellToGoTo", "Rings", Rings(kBigRingsEverywhere, "..4"), {}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Plant(c);
        Launch(c);
        Run({Wait(1.5)});
        const Json opened = State();
        for (const Json& answer : Run(c.change)) ASSERT_FALSE(answer.contains("error")) << answer;
        const Json state = State();
        if (!c.change.empty()) {
            EXPECT_NE(state.at("figures"), opened.at("figures")) << "thrown away";
        }
        EXPECT_FALSE(state.at("isGameOver").get<bool>());
        EXPECT_FALSE(Shows(state, "GameOver")) << state.at("panels");
        EXPECT_FALSE(StoredRecord(c.game).at("isGameOver").get<bool>());
        Close();
        Launch(c);
        Run({Wait(0.5)});
        EXPECT_EQ(State().at("score"), 5) << "resumed";
        Close();
    }
}

INSTANTIATE_TEST_SUITE_P(FigureGames, NothingFitsTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace brickyard
