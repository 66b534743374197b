/*
 * Tests a game of merging numbered bricks on a 5 by 5 board by playing it through its pointer
 * input and its stored record. A typical test opens a drawn board with a waiting group, drops the
 * group, lets the frames run until the turn is over, and then compares three views of the result:
 * the bricks shown, the progress in memory and the record in the store. Progress outlives a single
 * game, so table tests take a fresh progress for each case and close the game before the next one
 * opens. Other tests relaunch in the middle of a turn, or use a booster there, to check that the
 * record written at the drop already holds the turn's outcome.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "framework/LastChance.h"
#include "framework/ThemeController.h"
#include "games/merged/MergedFixture.h"
#include "platform/Image.h"
#include "platform/Random.h"
#include "platform/Text.h"

namespace brickyard {
namespace {

using test::BoardPicture;

// Adds a frame-by-frame watcher to the shared fixture. It waits for an empty group to fill again,
// so it belongs straight after a drop that was accepted: a refused drop leaves the group in place
// and the loop would end at once without having watched anything. A failed ASSERT inside it leaves
// only the helper, and the calling test goes on.
class GameControllerMergedTest : public test::MergedFixture {
protected:
    // Plays the turn after a drop frame by frame. From the drop the stored record holds
    // the turn's end; the moment the next group comes, the board shown has settled
    // (nothing changes afterwards) and is what the record holds.
    void PlayTurnWatchingItsEnd() {
        // Read before any frame runs, so this is what the drop itself stored. The loop compares
        // against this copy, which catches a record that is only brought up to date as the merges
        // play.
        const std::vector<int> end = StoredField();
        int frames = 0;
        // An empty group means the turn is still playing. A group is dealt even onto a full board,
        // so the loop also ends on a turn that loses the game.
        while (Group().empty()) {
            ASSERT_LT(++frames, 600) << "the turn never ended";
            ASSERT_EQ(StoredField(), end) << "the record changed mid-turn, frame " << frames;
            Frames(1);
        }
        // Copied before Settle, because the comparison after it has to show whether some late
        // animation still moved or changed a brick.
        const Grid<int> dealtOn = Board();
        EXPECT_FALSE(game->isAnimating) << "a merge still runs as the group is dealt";
        EXPECT_EQ(StoredField(), Flatten(dealtOn));
        Settle();
        EXPECT_EQ(Board(), dealtOn) << "the board changed after the next group came";
    }
};

// Pictures list the top row first while y counts from the bottom, so the last line of a picture is
// y = 0 and its first line is y = 4. The leftmost number of the last line is therefore cell (0,
// 0).
const Grid<int> kEmpty = BoardPicture({
    {0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0},
});

// Holds the shipped layout to the numbers the other tests build on: 25 cells, three equal bricks
// for a merge and at most two bricks in a group.
TEST_F(GameControllerMergedTest, AuthoredLayoutLetsAPairCoverTwoNeighbouringCells) {
    EXPECT_EQ(layout.columns, 5);
    EXPECT_EQ(layout.rows, 5);
    EXPECT_EQ(layout.bricksToMerge, 3);
    EXPECT_EQ(layout.nextBrickMaxCount, 2);
    EXPECT_LT(layout.homeScale, 1.0f);
    EXPECT_GT(layout.verticalOffset, 0.0f);
    EXPECT_GE(layout.coinProbability, 0.0f);
    EXPECT_LE(layout.coinProbability, 1.0f);

    Open(kEmpty, {2, 5});
    NextBrickController& area = Area();
    ASSERT_EQ(area.bricks.size(), 2u);
    // At home the group is drawn smaller than the board, so it is brought to full scale before the
    // distance between its bricks is measured against a cell.
    area.areaRect().localScale = {1, 1, 1};
    const Vec2 gap = area.bricks[1]->rectTransform().position() - FirstBrickWorld();
    EXPECT_FLOAT_EQ(gap.x, game->GetWorldBrickSize().x) << "one cell pitch apart at full scale";
    EXPECT_FLOAT_EQ(gap.y, 0.0f);
    // At home the group lies below the board, on the screen.
    area.ResetPosition();
    // Corner 0 is the bottom left, 1 the top left and 2 the top right. The group's top edge must
    // stay under the board's bottom edge, and its sides between 0 and 720.
    const auto corners = area.areaRect().GetWorldCorners();
    EXPECT_LT(corners[1].y, game->fieldTransform->GetWorldCorners()[0].y);
    EXPECT_GE(corners[0].x, 0.0f);
    EXPECT_LE(corners[2].x, 720.0f);
}

// Each case spoils a single value, yet both values are checked: a refused layout must come out
// with 2 bricks in a group and 3 to a merge, whichever of the two was wrong.
TEST_F(GameControllerMergedTest, ValuesTheGameCannotPlayAreRefusedAtLoad) {
    const struct {
        const char* name;
        const char* json;
    } cases[] = {
        {"three in a group", R"({"nextBrickMaxCount": 3})"},
        {"no group", R"({"nextBrickMaxCount": 0})"},
        {"merging alone", R"({"bricksToMerge": 1})"},
    };
    for (const auto& c : cases) {
        WriteAsset("Games/Merged.json", c.json);
        const MergedLayout loaded = MergedScene::LoadLayout();
        EXPECT_EQ(loaded.nextBrickMaxCount, 2) << c.name;
        EXPECT_EQ(loaded.bricksToMerge, 3) << c.name;
        const auto errors = quiet.Errors();
        ASSERT_EQ(errors.size(), 1u) << c.name;
        EXPECT_NE(errors[0].find("Games/Merged"), std::string::npos) << errors[0];
        // The error count is taken per case, so the log is emptied or the next case would find two
        // errors.
        quiet.Clear();
    }
}

// Starts from a lost game for eight fixed seeds. Which group sizes turn up depends on the draws
// those seeds give, and the last check needs both one and two among them, so a change in the order
// of random draws can call for other seeds.
TEST_F(GameControllerMergedTest, ANewGameDealsOneOrTwoDistinctNumbersAndKeepsTheTopScore) {
    std::set<std::size_t> sizes;
    for (const std::uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        SCOPED_TRACE(seed);
        Random::InitState(seed);
        // Scoring 90 and then 12 leaves a record whose top score lies above its current score. A
        // new game must bring the score to 0 and still show 90, which would not be told apart if
        // the two were equal.
        auto lost = std::make_shared<GameState>();
        lost->SetScore(90);
        lost->SetScore(12);
        lost->SetIsGameOver(true);
        UserProgress::Current().SetGameState(kId, lost);
        Start();
        const std::vector<int> group = Group();
        sizes.insert(group.size());
        ASSERT_GE(group.size(), 1u);
        ASSERT_LE(group.size(), 2u);
        for (const int n : group) {
            EXPECT_GE(n, 1);
            EXPECT_LE(n, 6);
        }
        if (group.size() == 2) {
            EXPECT_NE(group[0], group[1]);
        }
        EXPECT_EQ(State().Score(), 0);
        EXPECT_EQ(State().TopScore(), 90);
        EXPECT_FALSE(State().IsGameOver());
        EXPECT_EQ(Board(), kEmpty);
        EXPECT_EQ(StoredGroup(), group);
        EXPECT_EQ(Area().areaRect().localRotation, 0.0f);
        Close();
    }
    EXPECT_EQ(sizes, (std::set<std::size_t>{1, 2}));
}

// Seven cells are free here, but each has only bricks or the edge beside it, so a pair fits in no
// direction. The stored pair 3 and 5 has to shrink to the 3, or the player would hold a group that
// cannot be placed.
TEST_F(GameControllerMergedTest, APairWithNoTwoFreeNeighboursIsItsFirstBrick) {
    // Free cells, but no two of them side by side.
    const Grid<int> board = BoardPicture({
        {1, 0, 2, 0, 1},
        {3, 4, 5, 6, 2},
        {0, 2, 0, 1, 0},
        {4, 5, 6, 3, 4},
        {1, 0, 2, 0, 6},
    });
    Open(board, {3, 5});
    EXPECT_EQ(Group(), std::vector<int>{3}) << "restored as its first brick";
    EXPECT_FALSE(game->nextBrickAnimator->activeSelf()) << "no turn hint for one brick";
}

// Plays the same board twice. The pair fills (3, 0) and (4, 0) and the game is lost; the single 6
// fills only (3, 0), and with (4, 0) still free the game goes on.
TEST_F(GameControllerMergedTest, TheGameEndsOnlyWhenNoCellIsFree) {
    const Grid<int> twoFree = BoardPicture({
        {1, 2, 3, 4, 5},
        {2, 3, 4, 5, 6},
        {3, 4, 5, 6, 1},
        {4, 5, 6, 1, 2},
        {5, 6, 1, 0, 0},
    });
    Open(twoFree, {6, 4});
    DropFirstOn({3, 0});  // 6 and 4 touch nothing of their own
    PlayTurnWatchingItsEnd();
    EXPECT_EQ(gameOvers, 1);
    EXPECT_TRUE(State().IsGameOver());
    // The line above asks the state in memory; this one reads the stored record, which must carry
    // the loss as well.
    EXPECT_TRUE(Stored().at("isGameOver").get<bool>());
    Close();

    Open(twoFree, {6});
    DropFirstOn({3, 0});
    PlayTurnWatchingItsEnd();
    // A pair would have no room in the one cell left, so the group dealt here must be a single
    // brick whatever the draw says.
    EXPECT_EQ(Group().size(), 1u) << "one free cell: a single brick fits";
    EXPECT_EQ(gameOvers, 0);
    EXPECT_FALSE(State().IsGameOver());
}

// The place of the 4 matters as much as the score. In the first case the dropped 3 lies at (1, 0)
// and the 2 at (2, 0); the 4 must stand at (1, 0), which shows that the 3 drew the raised brick in
// and not the other way round.
TEST_F(GameControllerMergedTest, APairMergesAroundItsSmallerNumberFirst) {
    const struct {
        const char* name;
        Grid<int> board;
        std::vector<int> group;
        Grid<int> after;
        int score;
    } cases[] = {
        // The 2 merges first and rises to 3; the 3 beside it then finds the raised brick
        // and a third 3, and pulls them into its own cell.
        {"the raised brick joins the other's group",
         BoardPicture(
             {{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 2, 0, 0}, {3, 0, 0, 2, 0}}),
         {3, 2},
         BoardPicture(
             {{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 4, 0, 0, 0}}),
         3 + 4},
        // A stored pair of equal numbers: the first merge carries the second brick away,
        // which is then skipped.
        {"a brick carried away is skipped",
         BoardPicture(
             {{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {3, 0, 0, 0, 6}}),
         {3, 3},
         BoardPicture(
             {{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 4, 0, 0, 6}}),
         4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Must outlive the game opened below it. Scores, coins and the stored record belong to the
        // progress, so without a new one a case would start from what the case before it left.
        test::FreshProgress process;
        Open(c.board, c.group);
        DropFirstOn({1, 0});
        PlayTurnWatchingItsEnd();
        EXPECT_EQ(Board(), c.after);
        EXPECT_EQ(State().Score(), c.score);
        Close();
    }
}

// A merge raises the number by one however many bricks join: five 1s in the first case and six in
// the second both give a single 2 and 2 points. Bricks count as joined through their neighbours,
// so in the second case the 1 at (2, 0) is reached although it is far from the drop.
TEST_F(GameControllerMergedTest, EqualBricksSlideIntoTheDroppedOneWhichRisesByOnePerMerge) {
    const struct {
        const char* name;
        Grid<int> board;
        Coords drop;
        Grid<int> after;
        int score;
    } cases[] = {
        {"four around it",
         BoardPicture(
             {{0, 0, 0, 0, 0}, {0, 0, 1, 0, 0}, {0, 1, 0, 1, 0}, {0, 0, 1, 0, 0}, {0, 0, 0, 0, 5}}),
         {2, 2},
         BoardPicture(
             {{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 2, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 5}}),
         2},
        {"five along a line and a bend",
         BoardPicture(
             {{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {1, 1, 0, 0, 0}, {0, 1, 0, 0, 0}, {0, 1, 1, 0, 0}}),
         {0, 1},
         BoardPicture(
             {{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {2, 0, 0, 0, 0}, {0, 0, 0, 0, 0}}),
         2},
        // 1 -> 2 -> 3 -> 4, each merge scoring its new number once.
        {"a chain",
         BoardPicture(
             {{0, 0, 0, 0, 0}, {0, 3, 0, 0, 0}, {0, 3, 0, 0, 0}, {1, 0, 2, 2, 0}, {0, 1, 0, 0, 0}}),
         {1, 1},
         BoardPicture(
             {{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 4, 0, 0, 0}, {0, 0, 0, 0, 0}}),
         2 + 3 + 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::FreshProgress process;
        Open(c.board, {1});
        DropFirstOn(c.drop);
        PlayTurnWatchingItsEnd();
        EXPECT_EQ(Board(), c.after);
        EXPECT_EQ(State().Score(), c.score);
        // The boards open with no score, so the top score must rise together with the score.
        EXPECT_EQ(State().TopScore(), c.score);
        Close();
    }
}

// The blast takes the 3 by 3 square around the drop, cut off at the edges. For the drop at (0, 0)
// it reaches only (1, 1), so it removes the 1 and the 2 in the row above; (2, 0) is empty because
// its 7 had already slid into the merge.
TEST_F(GameControllerMergedTest, ThreeSevensMakeAnEightThatBlowsUpWithItsNeighbours) {
    const struct {
        const char* name;
        Grid<int> board;
        Coords drop;
        Grid<int> after;
    } cases[] = {
        {"inner cell",
         BoardPicture(
             {{1, 2, 3, 4, 5}, {6, 1, 2, 3, 4}, {5, 7, 0, 7, 6}, {1, 2, 3, 4, 5}, {2, 3, 4, 5, 6}}),
         {2, 2},
         BoardPicture({{1, 2, 3, 4, 5},
                       {6, 0, 0, 0, 4},
                       {5, 0, 0, 0, 6},
                       {1, 0, 0, 0, 5},
                       {2, 3, 4, 5, 6}})},
        {"corner",
         BoardPicture(
             {{1, 2, 3, 4, 5}, {6, 1, 2, 3, 4}, {5, 4, 1, 2, 6}, {1, 2, 3, 4, 5}, {0, 7, 7, 5, 6}}),
         {0, 0},
         BoardPicture({{1, 2, 3, 4, 5},
                       {6, 1, 2, 3, 4},
                       {5, 4, 1, 2, 6},
                       {0, 0, 3, 4, 5},
                       {0, 0, 0, 5, 6}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::FreshProgress process;
        Open(c.board, {7}, 10);
        DropFirstOn(c.drop);
        PlayTurnWatchingItsEnd();
        EXPECT_EQ(Board(), c.after);
        // The game opens with 10 points and the merge adds 8. The bricks lost in the blast add
        // nothing.
        EXPECT_EQ(State().Score(), 10 + 8);
        const std::vector<int> stored = StoredField();
        EXPECT_EQ(std::count(stored.begin(), stored.end(), 8), 0) << "an 8 is never stored";
        EXPECT_EQ(gameOvers, 0);
        Close();
    }
}

// In the last case the 6s become a 7, which draws once; that 7 joins the 7s above and below it
// into an 8, which blows up without a draw. Two merges therefore pay one coin, and the drop cell
// ends empty.
TEST_F(GameControllerMergedTest, EveryMergeDrawsForItsCoinButTheEightThatBlowsUp) {
    // With a certain coin every draw pays, so the coins count the draws.
    const struct {
        const char* name;
        Grid<int> board;
        int dropped;
        int left;  // at the drop cell once the turn is over
        int coins;
    } cases[] = {
        {"three 5s make a 6",
         BoardPicture(
             {{1, 2, 3, 4, 5}, {2, 3, 1, 5, 1}, {3, 5, 0, 5, 2}, {4, 6, 2, 1, 3}, {5, 1, 2, 3, 4}}),
         5, 6, 1},
        {"three 7s make an 8, gone before its pop ends",
         BoardPicture(
             {{1, 2, 3, 4, 5}, {6, 1, 2, 3, 4}, {5, 7, 0, 7, 6}, {1, 2, 3, 4, 5}, {2, 3, 4, 5, 6}}),
         7, 0, 0},
        {"three 6s make a 7 that joins two 7s",
         BoardPicture(
             {{1, 2, 3, 4, 5}, {2, 3, 7, 5, 1}, {3, 6, 0, 6, 2}, {4, 5, 7, 1, 3}, {5, 1, 2, 3, 4}}),
         6, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::FreshProgress process;
        Open(c.board, {c.dropped});
        // Set on the running game, after it opens and before the drop, because the draws happen
        // during the turn.
        game->coinProbability = 1.0f;
        DropFirstOn({2, 2});
        PlayTurnWatchingItsEnd();
        EXPECT_EQ(Board().at(2, 2), c.left);
        // Coins are compared as a total and not as a gain, which works only because each case
        // begins with none.
        EXPECT_EQ(UserProgress::Current().Coins(), c.coins);
        Close();
    }
}

TEST_F(GameControllerMergedTest, ASevenShowsTheTopPictureInTheThemesLastColours) {
    Open(BoardPicture(
             {{7, 6, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}}),
         {1});
    const ThemePreset& theme = ThemeController::Instance().CurrentTheme();
    // The first number of the picture's top line lies at x = 0, y = 4. The cast reaches the
    // members that belong to this game's own kind of brick.
    const auto* seven = dynamic_cast<const MergedBrick*>(game->field.at(0, 4).Get());
    const auto* six = dynamic_cast<const MergedBrick*>(game->field.at(1, 4).Get());
    ASSERT_NE(seven, nullptr);
    ASSERT_NE(six, nullptr);
    EXPECT_TRUE(seven->IsMaxNumber());
    EXPECT_FALSE(seven->label->enabled());
    EXPECT_TRUE(seven->labelImage->enabled());
    EXPECT_EQ(seven->labelImage->sprite, MergedScene::kXBrickSprite);
    EXPECT_EQ(seven->labelImage->color, theme.labelColors.back());
    EXPECT_EQ(seven->sprite->color, theme.spriteColors.back());
    EXPECT_FALSE(six->IsMaxNumber());
    EXPECT_TRUE(six->label->enabled());
    EXPECT_EQ(six->label->text, "6");
    // Below the top number the colour index is the number less one, so a 6 takes colour 5.
    EXPECT_EQ(six->sprite->color, theme.SpriteColor(5));
}

// A clockwise quarter turn lowers the angle by 90, so 0 becomes 270. Had the second tap counted,
// the group would stand at 180.
TEST_F(GameControllerMergedTest, ATapTurnsTheGroupClockwiseAndATurnedPairDropsUpright) {
    Open(kEmpty, {2, 5});
    TapGroup();
    TapGroup();  // during the turn: ignored
    Settle();
    NextBrickController& area = Area();
    EXPECT_EQ(area.cachedRotation(), 270.0f) << "one clockwise quarter turn";
    const Vec2 first = FirstBrickWorld();
    const Vec2 second = area.bricks[1]->rectTransform().position();
    EXPECT_NEAR(first.x, second.x, 0.01f);
    EXPECT_GT(first.y, second.y) << "the first brick went from the left to the top";
    // Each brick turns against its group: 270 for the group and 90 for the brick make a full
    // circle, so the number reads upright.
    EXPECT_EQ(area.bricks[0]->rectTransform().localRotation, 90.0f) << "numbers stay upright";

    // In the turned pair the second brick hangs below the first, so dropping the first on (3, 3)
    // puts the 5 on (3, 2).
    DragFirstTo({3, 3});
    Settle();
    EXPECT_EQ(
        Board(),
        BoardPicture(
            {{0, 0, 0, 0, 0}, {0, 0, 0, 2, 0}, {0, 0, 0, 5, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}}));
    EXPECT_EQ(game->field.at(3, 3)->rectTransform().localRotation, 0.0f);
    EXPECT_EQ(area.cachedRotation(), 0.0f) << "the next group comes unturned";

    // A single brick only turns in place.
    Close();
    Open(kEmpty, {4});
    const Vec2 before = FirstBrickWorld();
    TapGroup();
    Settle();
    EXPECT_EQ(Area().cachedRotation(), 270.0f);
    EXPECT_NEAR(FirstBrickWorld().x, before.x, 0.01f);
    EXPECT_NEAR(FirstBrickWorld().y, before.y, 0.01f);
}

// In the first two cases the first brick's own cell is free and only the second one fails: from
// (1, 2) it would land on the 3 at (2, 2), and from (4, 0) it would need x = 5. The whole pair
// must be refused, never half of it placed.
TEST_F(GameControllerMergedTest, ADropOnATakenCellOrOverTheEdgeChangesNothing) {
    const Grid<int> board = BoardPicture(
        {{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 3, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}});
    const struct {
        const char* name;
        Coords first;
    } cases[] = {
        {"onto a brick", {1, 2}}, {"over the right edge", {4, 0}}, {"off the board", {0, 7}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::FreshProgress process;
        Open(board, {1, 6}, 5);
        if (c.first.y < 5) {
            DragFirstTo(c.first);
        } else {
            DropFirstOn(c.first);
        }
        Settle();
        EXPECT_EQ(Board(), board);
        EXPECT_EQ(Group(), (std::vector<int>{1, 6}));
        EXPECT_EQ(State().Score(), 5);
        // A saved step here would make the next undo go back to the very same board.
        EXPECT_TRUE(State().FieldSaves().empty()) << "no undo point";
        EXPECT_EQ(Area().areaRect().anchoredPosition, Area().cachedPosition()) << "back home";
        EXPECT_EQ(Area().areaRect().localScale, Area().cachedScale());
        Close();
    }
}

TEST_F(GameControllerMergedTest, AQuickDropLandsWhereTheFingerHoldsTheGroupNotWhereItStillGlides) {
    // Let go in the frame the group was picked up: it still stands near its home, but the
    // drop is where the finger holds it once lifted.
    const struct {
        const char* name;
        std::vector<int> group;
        Coords cell;
    } cases[] = {{"a single brick", {4}, {1, 3}}, {"a pair", {2, 5}, {3, 4}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::FreshProgress process;
        Open(kEmpty, c.group);
        const Vec2 home = FirstBrickWorld();
        // The first brick is held at a distance from the finger. Its place for a finger at the
        // origin gives that distance, and taking it from the cell's position gives the finger
        // position that puts the brick over the cell.
        const Vec2 finger = CellWorld(c.cell) - game->FirstBrickAt({0, 0});
        ASSERT_EQ(game->MoveAt(finger).cell, c.cell);
        // No frame runs between this press and the release, so the glide that lifts the group has
        // had no time to move it. The cell must come from the finger's position, not from where
        // the bricks are drawn.
        Down(home);
        MoveTo(home + Vec2{0, 40});  // past the drag threshold: lifted, the glide begins
        MoveTo(finger);
        Up(finger);
        Settle();
        EXPECT_EQ(Board().at(c.cell), c.group[0]);
        if (c.group.size() == 2) {
            EXPECT_EQ(Board().at(c.cell + Coords{1, 0}), c.group[1]);
        }
        Close();
    }
}

// With the booster armed a drag must neither move, turn nor spend anything, while a plain tap uses
// the booster on the group. The drag comes first so that the stock of 1 proves it was not taken
// for a tap.
TEST_F(GameControllerMergedTest, WhileRemoveFigureIsArmedTheGroupIsOnlyATarget) {
    Open(kEmpty, {2, 5});
    const auto preset = Arm(BoosterType::RemoveFigure);
    DragFirstTo({1, 1});
    Settle();
    EXPECT_EQ(Board(), kEmpty) << "not dragged";
    EXPECT_EQ(Area().cachedRotation(), 0.0f) << "not turned";
    EXPECT_EQ(Area().areaRect().anchoredPosition, Area().cachedPosition());
    EXPECT_EQ(Stock(*preset), 1);

    Random::InitState(11);
    TapGroup();
    Disarm();
    Settle();
    EXPECT_EQ(Stock(*preset), 0) << "the tap made the group the booster's target";
    EXPECT_FALSE(Group().empty());
    EXPECT_EQ(StoredGroup(), Group()) << "the fresh group is stored";
    EXPECT_TRUE(State().FieldSaves().empty()) << "no undo point";
    EXPECT_EQ(gameOvers, 0);
    // Disarmed, the group plays again.
    const int bricks = static_cast<int>(Group().size());
    DragFirstTo({0, 0});
    Settle();
    int onBoard = 0;
    for (const int n : StoredField()) onBoard += n > 0 ? 1 : 0;
    EXPECT_EQ(onBoard, bricks);
}

TEST_F(GameControllerMergedTest, ATapOnADroppedBrickReachesTheBoosterOnce) {
    Open(kEmpty, {2, 5});
    DropFirstOn({0, 0});
    Settle();
    // Armed with two so that a tap handled twice can show in the stock: one use leaves 1, a second
    // would leave 0.
    const auto preset = Arm(BoosterType::ClearBrick, 2);
    NumberedBrick& dropped = *game->field.at(0, 0);
    dropped.PointerClick.Raise(dropped);
    Disarm();
    Settle();
    EXPECT_EQ(Stock(*preset), 1) << "one tap, one booster";
    EXPECT_EQ(game->field.at(0, 0).Get(), nullptr);
    EXPECT_NE(game->field.at(1, 0).Get(), nullptr);
}

// The dropped 2 joins the 2s at (0, 0) and (1, 0) into a 3, taking the score from 7 to 10, while
// the 4 stays at (3, 0). One undo has to take back the merge, the points and both dropped bricks
// together.
TEST_F(GameControllerMergedTest, UndoAfterADropRestoresBoardScoreAndGroup) {
    const Grid<int> board = BoardPicture(
        {{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {2, 2, 0, 0, 0}});
    Open(board, {2, 4}, 7);
    DropFirstOn({2, 0});
    Settle();
    ASSERT_EQ(State().Score(), 7 + 3);
    const auto preset = Arm(BoosterType::Undo, 2);
    game->OnHighlightedTargetClick(game->fieldTransform.Get());
    Disarm();
    Settle();
    EXPECT_EQ(Board(), board);
    EXPECT_EQ(State().Score(), 7);
    EXPECT_EQ(Group(), (std::vector<int>{2, 4}));
    EXPECT_EQ(StoredField(), Flatten(board));
    EXPECT_EQ(Stock(*preset), 1);

    // Nothing left to step back to: the board stays and the booster is kept.
    Arm(BoosterType::Undo, 0);
    game->OnHighlightedTargetClick(game->fieldTransform.Get());
    Disarm();
    Settle();
    EXPECT_EQ(Board(), board);
    EXPECT_EQ(Stock(*preset), 1);
}

// The merges still to come belong to the board that is being taken back. If they stayed pending
// they would run on the restored bricks, so the test settles first and then plays the same drop
// again to its full 9 points.
TEST_F(GameControllerMergedTest, UndoMidTurnDropsTheTurnAndTheBoardPlaysOn) {
    const Grid<int> board = BoardPicture(
        {{0, 0, 0, 0, 0}, {0, 3, 0, 0, 0}, {0, 3, 0, 0, 0}, {1, 0, 2, 2, 0}, {0, 1, 0, 0, 0}});
    Open(board, {1});
    DropFirstOn({1, 1});
    Advance(0.2);  // the first merge has arrived, its chain is pending
    ASSERT_TRUE(game->IsTurnRunning());
    Arm(BoosterType::Undo);
    game->OnHighlightedTargetClick(game->fieldTransform.Get());
    Disarm();
    Settle();
    EXPECT_EQ(Board(), board);
    EXPECT_EQ(Group(), std::vector<int>{1});
    EXPECT_FALSE(game->IsTurnRunning());
    EXPECT_EQ(State().Score(), 0);
    DropFirstOn({1, 1});
    Settle();
    EXPECT_EQ(State().Score(), 2 + 3 + 4) << "the same turn plays out in full";
}

// With one free cell the stored pair opens as its 3 alone, and dropping it fills the board and
// loses the game.
TEST_F(GameControllerMergedTest, ALastChanceKeepsTheGroupAndDropsTheUndoPoints) {
    const Grid<int> full = BoardPicture({
        {1, 2, 3, 4, 5},
        {2, 3, 4, 5, 6},
        {3, 4, 5, 6, 1},
        {4, 5, 6, 1, 2},
        {5, 6, 1, 2, 0},
    });
    Open(full, {3, 4});
    DropFirstOn({4, 0});
    Settle();
    ASSERT_EQ(gameOvers, 1);
    const std::vector<int> group = Group();
    ASSERT_EQ(group.size(), 1u);
    // Makes sure there is an undo point to lose; without it the later check for an empty list
    // would pass on a game that never had one.
    ASSERT_FALSE(State().FieldSaves().empty());

    LastChance offer;
    offer.LastChanceType = LastChanceType::Explosion;
    game->LastChance(offer);
    Settle();
    EXPECT_EQ(Group(), group);
    EXPECT_FALSE(State().IsGameOver());
    EXPECT_TRUE(State().FieldSaves().empty());
    EXPECT_FALSE(Stored().at("isGameOver").get<bool>());
    EXPECT_EQ(StoredField(), Flatten(Board()));
    // The centre and the four corners of the 3 by 3 square around it stand for the whole blast.
    for (const Coords c : std::vector<Coords>{{1, 1}, {2, 2}, {3, 3}, {1, 3}, {3, 1}}) {
        EXPECT_EQ(Board().at(c), 0) << c << ": the middle was blown free";
    }
}

// The 4 lands on (2, 2) and the 1 on (3, 2), next to nothing equal, so the score stays at 3 and
// the drop's undo point is the only one that has to survive the restart.
TEST_F(GameControllerMergedTest, AStoredGameResumesInANewProcess) {
    const Grid<int> board = BoardPicture(
        {{0, 0, 0, 0, 6}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {2, 0, 0, 0, 0}});
    Open(board, {4, 1}, 3, 40);
    DropFirstOn({2, 2});
    Settle();
    const Grid<int> played = Board();
    const std::vector<int> group = Group();
    Relaunch();
    Start();
    EXPECT_EQ(Board(), played);
    EXPECT_EQ(Group(), group);
    EXPECT_EQ(State().Score(), 3);
    EXPECT_EQ(State().TopScore(), 40);
    EXPECT_EQ(State().FieldSaves().size(), 1u);
}

// The animation is cut off after 0.3 seconds, but the record was complete from the drop. The
// restart must show the finished board with 5 + 9 = 14 points rather than a half-played chain.
TEST_F(GameControllerMergedTest, AProcessKilledMidTurnResumesAtTheTurnsEnd) {
    const Grid<int> board = BoardPicture(
        {{0, 0, 0, 0, 0}, {0, 3, 0, 0, 0}, {0, 3, 0, 0, 0}, {1, 0, 2, 2, 0}, {0, 1, 0, 0, 0}});
    // 1 -> 2 -> 3 -> 4 at (1, 1), every other brick pulled into it.
    const Grid<int> end = BoardPicture(
        {{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 4, 0, 0, 0}, {0, 0, 0, 0, 0}});
    Open(board, {1}, 5);
    DropFirstOn({1, 1});
    Advance(0.3);
    ASSERT_TRUE(game->IsTurnRunning());
    // Read from the store because the shown group stays empty until the turn is over, although its
    // successor has already been drawn and saved.
    const std::vector<int> group = StoredGroup();
    Relaunch();
    Start();
    EXPECT_EQ(Board(), end);
    EXPECT_EQ(Group(), group) << "the group the turn dealt";
    EXPECT_EQ(State().Score(), 5 + 2 + 3 + 4);
    EXPECT_EQ(State().FieldSaves().size(), 1u) << "the drop's undo point";
}

// A booster used during a turn first jumps to the turn's end and then looks at its target there.
// The 3 at (1, 3) has been merged away by then, so the first tap ends the turn but costs nothing
// and saves no undo point; the second tap clears the 4.
TEST_F(GameControllerMergedTest, ABoosterMidTurnActsOnTheTurnsEnd) {
    const Grid<int> board = BoardPicture(
        {{0, 0, 0, 0, 0}, {0, 3, 0, 0, 0}, {0, 3, 0, 0, 0}, {1, 0, 2, 2, 0}, {0, 1, 0, 0, 0}});
    Open(board, {1}, 5);
    DropFirstOn({1, 1});
    Advance(0.3);  // the 3s have not yet been reached
    ASSERT_TRUE(game->IsTurnRunning());
    const auto preset = Arm(BoosterType::ClearBrick);
    game->OnHighlightedTargetClick(game->field.at(1, 3).Get());  // a 3 on its way
    EXPECT_FALSE(game->IsTurnRunning()) << "the rest of the turn is skipped";
    EXPECT_EQ(Stock(*preset), 1) << "the 3 was gone by the turn's end: nothing to clear";
    EXPECT_EQ(Board().at(1, 1), 4);
    game->OnHighlightedTargetClick(game->field.at(1, 1).Get());
    Disarm();
    Settle();
    EXPECT_EQ(Stock(*preset), 0);
    EXPECT_EQ(Board(), kEmpty);
    EXPECT_EQ(StoredField(), Flatten(kEmpty));
    // Clearing the 4 gives no points: the total is the opening 5 and the chain's 9.
    EXPECT_EQ(State().Score(), 5 + 2 + 3 + 4);
    EXPECT_EQ(State().FieldSaves().size(), 2u) << "the drop's and the booster's undo points";
}

// A finished game and a record without a field are replaced quietly. A field of 16 numbers instead
// of 25, or an empty group, counts as damage: a copy is set aside and an error logged. The empty
// group still lets the 4 stay on the board, but the score starts again from 0 in all four cases.
TEST_F(GameControllerMergedTest, AnUnresumableRecordStartsANewGameKeepingTheTopScore) {
    const Grid<int> board = BoardPicture(
        {{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 4, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}});
    const struct {
        const char* name;
        Json record;
        bool bricksKept;
        bool keptAside;
    } cases[] = {
        {"marked over",
         {{"score", 5},
          {"topScore", 50},
          {"field", Flatten(board)},
          {"nextBricks", {1, 2}},
          {"isGameOver", true}},
         false,
         false},
        {"no field", {{"score", 5}, {"topScore", 50}, {"nextBricks", {1, 2}}}, false, false},
        {"a field of the wrong length",
         {{"score", 5},
          {"topScore", 50},
          {"field", std::vector<int>(16, 1)},
          {"nextBricks", {1, 2}}},
         false,
         true},
        {"no waiting group",
         {{"score", 5}, {"topScore", 50}, {"field", Flatten(board)}, {"nextBricks", Json::array()}},
         true,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::FreshProgress process;
        // Written straight into the store, past the game's own saving, so that loading meets
        // records in shapes the game would have to cope with.
        Store().SetString(kId, c.record.dump());
        Start();
        EXPECT_EQ(State().Score(), 0);
        EXPECT_EQ(State().TopScore(), 50);
        EXPECT_FALSE(State().IsGameOver());
        EXPECT_FALSE(Group().empty());
        EXPECT_EQ(Board(), c.bricksKept ? board : kEmpty);
        EXPECT_EQ(StoredField(), Flatten(Board()));
        EXPECT_EQ(Store().Get(kId + std::string(".damaged")).has_value(), c.keptAside);
        if (c.keptAside) {
            ASSERT_EQ(process.quiet.Errors().size(), 1u);
        }
        // Both the case's own log and the fixture's are emptied, so that the error expected here
        // is not counted again later.
        process.quiet.Clear();
        quiet.Clear();
        Close();
    }
}

// Four stored numbers are more than a group can hold, so 3 and 5 stay, 1 and 2 go, and one error
// reports it. The drop then shows that the shortened group plays like an ordinary pair.
TEST_F(GameControllerMergedTest, AStoredGroupOfMoreThanTwoKeepsItsFirstTwo) {
    Open(kEmpty, {3, 5, 1, 2});
    EXPECT_EQ(Group(), (std::vector<int>{3, 5}));
    const auto errors = quiet.Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("only the first 2"), std::string::npos) << errors[0];
    quiet.Clear();
    DropFirstOn({0, 0});
    Settle();
    EXPECT_EQ(game->Numbers().at(0, 0), 3);
    EXPECT_EQ(game->Numbers().at(1, 0), 5);
}

}  // namespace
}  // namespace brickyard
