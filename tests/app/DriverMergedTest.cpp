// The merged game as a script plays it: a stored board put in place with `prefs set`,
// the group turned and dragged through the driver, then a second process on the same data.
#include <gtest/gtest.h>

#include "app/support/DriverSession.h"

namespace brickyard {
namespace {

using test::Field;

using DriverMergedTest = test::DriverSession;

TEST_F(DriverMergedTest, ATurnedPairIsDroppedMergesAndIsStoredAndResumed) {
    // Two 1s in row 1 wait for a third; the pair (1, 4) turned upright puts its 1 there.
    Store("Merged", {{"score", 3},
                     {"topScore", 30},
                     {"field", Field(5, 5, {{0, 1, 1}, {1, 1, 1}, {4, 4, 6}})},
                     {"nextBricks", {1, 4}},
                     {"fieldSaves", Json::array()},
                     {"isGameOver", false},
                     {"themeId", ""}});
    const auto first = Drive("Merged", {{{"cmd", "state"}}});
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0]["game"], "Merged");
    EXPECT_EQ(first[0]["next"], Json::array({1, 4}));
    const Json& group = first[0]["figures"][0];
    EXPECT_EQ(group["slot"], 0);
    EXPECT_EQ(group["rotation"], 0);
    const std::string path = group["path"].get<std::string>();

    const auto answers =
        Drive("Merged", {{{"cmd", "tapObject"}, {"path", path}},
                         {{"cmd", "settle"}},
                         {{"cmd", "state"}},
                         {{"cmd", "dragToCell"}, {"object", path}, {"x", 2}, {"y", 1}},
                         {{"cmd", "settle"}},
                         {{"cmd", "state"}},
                         {{"cmd", "prefs"}}});
    ASSERT_EQ(answers.size(), 7u);
    EXPECT_EQ(answers[2]["figures"][0]["rotation"], 270) << "a clockwise quarter turn";
    EXPECT_EQ(answers[3], Json({{"ok", true}}));
    const Json& state = answers[5];
    EXPECT_EQ(state["score"], 3 + 2);
    EXPECT_EQ(state["topScore"], 30);
    // Rows top first: the 1 merged into a 2 at (2, 1), the 4 stands below it.
    EXPECT_EQ(state["board"][3], Json::array({nullptr, nullptr, 2, nullptr, nullptr}));
    EXPECT_EQ(state["board"][4], Json::array({nullptr, nullptr, 4, nullptr, nullptr}));
    EXPECT_EQ(state["board"][0][4], 6);
    ASSERT_FALSE(state["next"].empty()) << "the next group is dealt";
    EXPECT_EQ(state["figures"][0]["rotation"], 0);

    const Json stored = Json::parse(answers[6]["prefs"]["Merged"].get<std::string>());
    EXPECT_EQ(stored["score"], 5);
    EXPECT_EQ(stored["field"][2 * 5 + 1], 2);
    EXPECT_EQ(stored["field"][2 * 5 + 0], 4);
    EXPECT_EQ(stored["field"][0 * 5 + 1], 0);
    EXPECT_EQ(stored["nextBricks"], state["next"]);
    EXPECT_EQ(stored["fieldSaves"].size(), 1u) << "the drop's undo point";

    // A second process on the same data directory resumes the same board and group.
    const auto resumed = Drive("Merged", {{{"cmd", "state"}}});
    ASSERT_EQ(resumed.size(), 1u);
    EXPECT_EQ(resumed[0]["board"], state["board"]);
    EXPECT_EQ(resumed[0]["next"], state["next"]);
    EXPECT_EQ(resumed[0]["score"], 5);
}

TEST_F(DriverMergedTest, ADropOverTheEdgeIsRefusedAndChangesNothing) {
    Store("Merged", {{"score", 0},
                     {"topScore", 0},
                     {"field", Field(5, 5, {{2, 2, 3}})},
                     {"nextBricks", {5, 6}},
                     {"fieldSaves", Json::array()},
                     {"isGameOver", false},
                     {"themeId", ""}});
    const auto answers = Drive("Merged", {{{"cmd", "dragToCell"},
                                           {"object", "Canvas/Game/Merged/Board/NextBrick"},
                                           {"x", 4},
                                           {"y", 0}},
                                          {{"cmd", "settle"}},
                                          {{"cmd", "state"}},
                                          {{"cmd", "prefs"}}});
    ASSERT_EQ(answers.size(), 4u);
    EXPECT_EQ(answers[2]["next"], Json::array({5, 6}));
    EXPECT_EQ(answers[2]["board"][4], Json::array({nullptr, nullptr, nullptr, nullptr, nullptr}));
    const Json stored = Json::parse(answers[3]["prefs"]["Merged"].get<std::string>());
    EXPECT_TRUE(stored["fieldSaves"].empty());
}

}  // namespace
}  // namespace brickyard
