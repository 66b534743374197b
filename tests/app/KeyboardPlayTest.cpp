// Every game played by the keyboard alone through the driver's keys: the focus walks to
// where a finger would go, Enter does there what the finger would do, and the game makes
// the same model move. The move is one the game's own model finds legal (a scoring one
// where there is one), turned into the keys a person would press.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/GameCatalog.h"
#include "app/support/InProcessDriver.h"
#include "framework/GameModel.h"
#include "framework/ModelSettings.h"
#include "platform/EventSystem.h"
#include "platform/GameObject.h"

namespace brickyard {
namespace {

// Turns model moves into key presses. The helpers talk to the game through driver commands, and
// read the position back from the stored game rather than from the scene, so the model and the
// screen are checked against each other.
class KeyboardPlayTest : public test::InProcessDriver {
protected:
    void Key(const std::string& key) { Ask({{"cmd", "key"}, {"key", key}}); }
    void Settle() { Ask({{"cmd", "settle"}}); }
    // An empty object when no focus is shown, so callers can ask for a member without a check
    // first.
    Json Focus() { return State().value("focus", Json::object()); }
    // The game's saved text from the preferences, or an empty one when nothing is stored under its
    // name yet.
    std::string Stored() {
        const Json prefs = Ask({{"cmd", "prefs"}}).at("prefs");
        return prefs.contains(game) ? prefs.at(game).get<std::string>() : "";
    }
    // Builds a separate model of the current stored position on each call; playing on it leaves
    // the running game alone. Null when the game is not in the catalogue, has no model maker or
    // has no shipped settings.
    std::unique_ptr<GameModel> Model() {
        const GameEntry* entry = GameCatalog::Find(game);
        const std::optional<ModelSettings> settings = ModelSettings::Shipped(game);
        if (!entry || !entry->makeModel || !settings) return nullptr;
        return entry->makeModel(game, *settings, Stored());
    }
    // A legal move of the shown position that scores, else the first legal one.
    std::optional<GameMove> ChooseMove() {
        const std::unique_ptr<GameModel> model = Model();
        if (!model) return std::nullopt;
        const std::vector<GameMove> moves = model->LegalMoves();
        if (moves.empty()) return std::nullopt;
        for (const GameMove& move : moves) {
            // Play() changes the model, so each candidate is tried on a fresh one built from the
            // same stored text.
            const std::unique_ptr<GameModel> trial = Model();
            const auto outcome = trial->Play(move);
            if (outcome && outcome->points > 0) return move;
        }
        // No move scores at once, as can happen on a new board, so any legal one will do.
        return moves.front();
    }
    // Tab until the focus is of the kind (a cell: "x"; a piece: "slot"), at most once round.
    void TabTo(const char* member) {
        // Tests before each press, so no key is sent if the focus is already of that kind. The
        // limit of six ends the loop when the kind is never reached.
        for (int i = 0; i < 6 && !Focus().contains(member); ++i) Key("tab");
        // An ASSERT ends only this helper; the calling test goes on with the failure recorded.
        ASSERT_TRUE(Focus().contains(member)) << Focus().dump();
    }
    void TabToSlot(int slot) {
        for (int i = 0; i < 6; ++i) {
            const Json focus = Focus();
            if (focus.value("slot", -1) == slot) return;
            // Tab moves between kinds of target, right moves along the slots. If tab lands on slot
            // 0, reaching slot 2 takes two more rights.
            Key(focus.contains("slot") ? "right" : "tab");
        }
        FAIL() << "slot " << slot << " never focused: " << Focus().dump();
    }
    // The arrows from wherever the focus stands on the board to the cell.
    void GoTo(Coords cell) {
        if (!Focus().contains("x")) TabTo("x");
        const Json focus = Focus();
        // Signed distances: the sign picks the key and the size the number of presses. From (1, 4)
        // to (3, 2), dx is 2 and dy is -2: right twice, then down twice. Up raises y.
        const int dx = cell.x - focus.at("x").get<int>();
        const int dy = cell.y - focus.at("y").get<int>();
        for (int i = 0; i < std::abs(dx); ++i) Key(dx < 0 ? "left" : "right");
        for (int i = 0; i < std::abs(dy); ++i) Key(dy < 0 ? "down" : "up");
        const Json at = Focus();
        // Confirms the arrival, since an arrow that was ignored would otherwise make Enter act on
        // another cell. The default -1 is no cell, so a lost focus fails here too.
        ASSERT_EQ(at.value("x", -1), cell.x) << at.dump();
        ASSERT_EQ(at.value("y", -1), cell.y) << at.dump();
    }
    // The keys a person presses for the move in the shown game.
    void PlayByKeys(const GameMove& move) {
        // Two steps: Enter on the brick picks it, Enter on the target cell sends it there.
        if (game == "NumberLines" || game == "NumberLinesHex") {
            GoTo(move.from);
            Key("enter");
            GoTo(move.cell);
            Key("enter");
        } else if (game == "Get11") {
            // Uses space where the other games use Enter, so both keys are covered.
            GoTo(move.cell);
            Key("space");
        } else if (game == "Block1010" || game == "Make10") {
            TabToSlot(move.piece);
            Key("enter");
            // Makes sure the wanted piece was picked up before it is moved over the board.
            ASSERT_EQ(Focus().value("carrying", -1), move.piece) << Focus().dump();
            GoTo(move.cell);
            // Gives the carried figure ten frames to reach the focused cell; placing it with no
            // wait has its own test below.
            for (int i = 0; i < 10; ++i) Ask({{"cmd", "frames"}, {"n", 1}});
            Key("enter");
        } else if (game == "Merged") {
            // One press is one turn, and each turn is left to finish before the next key.
            for (int i = 0; i < move.turn; ++i) {
                Key("r");
                Settle();
            }
            GoTo(move.cell);
            Key("enter");
        } else if (game == "Rings") {
            GoTo(move.cell);
            Key("enter");
        } else if (game == "Bricks2048") {
            // The brick is steered from the column it is in now, not from a focus. From column 2
            // to column 0, steps is -2, which gives two lefts; Enter then drops it.
            const int column = State().at("falling").at("x").get<int>();
            const int steps = move.cell.x - column;
            for (int i = 0; i < std::abs(steps); ++i) Key(steps < 0 ? "left" : "right");
            Key("enter");
        }
        Settle();
    }
};

// Joins the keyboard helpers with a game id as the parameter, so the tests without a parameter can
// use the plain fixture.
class EveryGameByKeys : public KeyboardPlayTest,
                        public ::testing::WithParamInterface<std::string> {};

TEST_P(EveryGameByKeys, FromANewGameToAScoredTurn) {
    Launch(GetParam());
    const std::optional<GameMove> move = ChooseMove();
    ASSERT_TRUE(move) << "no legal move in a new game";
    // A new model for the expected outcome, built before any key is pressed. It is not null, since
    // ChooseMove() needed one to find its move.
    const std::unique_ptr<GameModel> model = Model();
    const std::optional<TurnOutcome> expected = model->Play(*move);
    ASSERT_TRUE(expected);
    const Json before = State();
    const std::string storedBefore = Stored();
    PlayByKeys(*move);
    const Json after = State();
    // The chosen move may score nothing, and then the score must stay the same; the two checks
    // after this one show that the move was made at all.
    EXPECT_EQ(after.at("score").get<int>(), before.at("score").get<int>() + expected->points)
        << after.dump();
    EXPECT_NE(Stored(), storedBefore) << "the move was made and stored";
    EXPECT_NE(after.at("board"), before.at("board"));
}

INSTANTIATE_TEST_SUITE_P(Games, EveryGameByKeys, ::testing::ValuesIn(GameCatalog::Ids()),
                         [](const auto& info) { return info.param; });

TEST_F(KeyboardPlayTest, EscapePutsACarriedFigureBackAndDisarmsABooster) {
    Launch("Block1010");
    const Json before = State();
    TabToSlot(0);
    Key("enter");
    // Carries the figure out over the board first, so Escape has to bring it back from there and
    // not just let go of it in its slot.
    GoTo({4, 4});
    Key("escape");
    Settle();
    const Json back = State();
    EXPECT_FALSE(back.at("focus").contains("carrying"));
    EXPECT_EQ(back.at("board"), before.at("board"));
    EXPECT_EQ(back.at("figures"), before.at("figures")) << "the figure is back in its slot";

    Key("2");  // the row's second booster
    EXPECT_EQ(State().at("armed"), "RemoveFigure");
    Key("escape");
    // The member is still in the answer and holds null when nothing is armed; at() would throw if
    // it were absent.
    EXPECT_EQ(State().at("armed"), nullptr);
}

// Enter pressed while the carried figure is still on its way (it follows over a few
// frames) places it over the focused cell, not where it happens to be.
TEST_F(KeyboardPlayTest, EnterRightAfterAMovePlacesTheFigureOnTheFocusedCell) {
    Launch("Block1010");
    const std::unique_ptr<GameModel> model = Model();
    ASSERT_TRUE(model);
    const std::vector<GameMove> moves = model->LegalMoves();
    // Only moves of piece 0 will do, because the keys below pick up slot 0.
    const auto move = std::find_if(moves.begin(), moves.end(),
                                   [](const GameMove& m) { return m.piece == 0; });
    ASSERT_NE(move, moves.end()) << "the first figure fits somewhere on a new board";
    // Played on its own copy of the position before the keys are pressed, this gives the stored
    // text that the real game must end with.
    const std::unique_ptr<GameModel> expected = Model();
    ASSERT_TRUE(expected->Play(*move));
    TabToSlot(0);
    Key("enter");
    GoTo(move->cell);
    Key("enter");  // no frame in between
    Settle();
    // Comparing the whole stored game catches a figure placed one cell off, which a score check
    // could miss.
    EXPECT_EQ(Stored(), expected->ToStoredText());
}

TEST_F(KeyboardPlayTest, ABoosterArmedByItsNumberTakesTheFocusedBrickAsItsTarget) {
    Launch("Get11");
    const Json before = State();
    Key("2");  // ClearBrick
    ASSERT_EQ(State().at("armed"), "ClearBrick");
    EXPECT_TRUE(Focus().contains("x")) << "the focus goes to the board for the target";
    GoTo({2, 2});
    Key("enter");
    Settle();
    const Json after = State();
    EXPECT_EQ(after.at("armed"), nullptr);
    // Exactly one booster is spent, and only once it has been used on a brick.
    EXPECT_EQ(after.at("boosters").at("ClearBrick").get<int>(),
              before.at("boosters").at("ClearBrick").get<int>() - 1);
    EXPECT_NE(after.at("board"), before.at("board"));
}

TEST_F(KeyboardPlayTest, APanelsControlsTakeTheKeysAndEscapeClosesIt) {
    Launch("Get11");
    // The options toggle is a control around the board.
    TabTo("control");
    // Walks along the controls for at most twelve presses; the check after the loop tells a find
    // from giving up.
    for (int i = 0; i < 12 && Focus().value("control", "") != "Canvas/OptionsToggle"; ++i)
        Key("right");
    ASSERT_EQ(Focus().value("control", ""), "Canvas/OptionsToggle");
    Key("enter");
    Settle();
    Json state = State();
    ASSERT_NE(std::find(state["panels"].begin(), state["panels"].end(), "Options"),
              state["panels"].end())
        << state.dump();
    // rfind with position 0 matches only at the start, so this is a prefix test: the focus must be
    // on a control inside the panel.
    EXPECT_EQ(state["focus"].value("control", "").rfind("Canvas/Options/Content/", 0), 0u)
        << state["focus"].dump();
    Key("escape");
    Settle();
    state = State();
    EXPECT_EQ(std::find(state["panels"].begin(), state["panels"].end(), "Options"),
              state["panels"].end());
    EXPECT_EQ(state["focus"].value("control", ""), "Canvas/OptionsToggle")
        << "the focus is back where it was";
}

TEST_F(KeyboardPlayTest, ACoverOverTheScreenTakesTheKeysAsItTakesTheTaps) {
    Launch("Get11");
    GameObject* cover = app->scene().Find("AdsManager/Loading");
    ASSERT_NE(cover, nullptr);
    // Switched on by hand, so the test needs no ad to be loading.
    cover->SetActive(true);
    const Json before = State();
    // Each key would leave a trace if it got through: a moved focus, a played brick, an armed
    // booster or another game.
    for (const char* key : {"up", "enter", "2", "pagedown"}) Key(key);
    Settle();
    const Json covered = State();
    EXPECT_FALSE(covered.contains("focus"));
    EXPECT_EQ(covered.at("game"), "Get11");
    EXPECT_EQ(covered.at("armed"), nullptr);
    EXPECT_EQ(covered.at("board"), before.at("board"));
    cover->SetActive(false);
    Key("up");
    // One step up from the start. Had the covered "up" counted as well, y would be 2.
    EXPECT_EQ(Focus(), Json({{"x", 0}, {"y", 1}}));
}

TEST_F(KeyboardPlayTest, PageKeysFlipGames) {
    Launch("Get11");
    Key("pagedown");
    Settle();
    // Names no particular neighbour, so the order of the games may change without breaking this.
    EXPECT_NE(State().at("game"), "Get11");
    Key("pageup");
    Settle();
    EXPECT_EQ(State().at("game"), "Get11");
}

TEST_F(KeyboardPlayTest, HeldArrowsRepeatTwoPressesInOneFrameCountTwiceAndATapHidesTheFocus) {
    Launch("NumberLines");
    Key("up");
    ASSERT_EQ(Focus(), Json({{"x", 0}, {"y", 1}}));
    // Held: the system's repeats; then two quick presses within one frame.
    app->Feed(KeyInput{KeyCode::Right});
    // The second argument marks a repeat of a held key. One press and two repeats in a single
    // frame move the focus three cells, from x 0 to 3.
    app->Feed(KeyInput{KeyCode::Right, true});
    app->Feed(KeyInput{KeyCode::Right, true});
    Ask({{"cmd", "frames"}, {"n", 1}});
    EXPECT_EQ(Focus(), Json({{"x", 3}, {"y", 1}}));
    // Two separate presses queued before one frame must both count: y goes from 1 to 3.
    app->Feed(KeyInput{KeyCode::Up});
    app->Feed(KeyInput{KeyCode::Up});
    Ask({{"cmd", "frames"}, {"n", 1}});
    EXPECT_EQ(Focus(), Json({{"x", 3}, {"y", 3}}));
    Ask(TapCell(8, 8));
    Settle();
    EXPECT_FALSE(State().contains("focus")) << "a tap hides the focus";
    EXPECT_FALSE(app->scene().Find("Canvas/KeyboardFocus/Ring")->activeSelf());
    Key("left");
    // The tap at (8, 8) hid the focus without moving it, and the key that brings it back also
    // takes its step: from (3, 3) left to (2, 3).
    EXPECT_EQ(Focus(), Json({{"x", 2}, {"y", 3}})) << "a key shows it again where it was";
    EXPECT_TRUE(app->scene().Find("Canvas/KeyboardFocus/Ring")->activeSelf());
}

}  // namespace
}  // namespace brickyard
