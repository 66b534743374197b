// The Make-10 game as a script plays it: a stored board put in place with `prefs set`,
// then driver commands against the real binary.
#include <gtest/gtest.h>

#include <vector>

#include "app/support/DriverSession.h"

namespace brickyard::test {
namespace {

class DriverMake10Test : public DriverSession {};

TEST_F(DriverMake10Test, ColumnMergeLetsTheRowOfElevenMergeInTheSameChain) {
    // Row 0 holds 1, 4 and 6 (eleven); column 0 holds that 1, a 3 and a 2, one brick
    // short of ten. The single 4 waiting in the first slot completes the column; the
    // column takes the row's 1, and the row, now ten, merges next.
    const Json record = {
        {"score", 3},
        {"topScore", 3},
        {"field", Field(6, 6, {{0, 0, 1}, {1, 0, 4}, {2, 0, 6}, {0, 1, 3}, {0, 2, 2}})},
        {"nextBricks", Json::array()},
        {"fieldSaves", Json::array()},
        {"isGameOver", false},
        {"themeId", ""},
        {"saves", Json::array()},
        {"figureRotations", {0.0, 0.0, 0.0}},
        {"figures", {0, 1, 2}},
        {"figureStates", {{{"State", {4}}}, {{"State", {1, 2}}}, {{"State", {1, 1, 1}}}}}};
    Store("Make10", record);
    const auto answers = Drive("Make10", {{{"cmd", "state"}},
                                          {{"cmd", "dragToCell"},
                                           {"object", "Canvas/Game/Make10/Board/Figures/0"},
                                           {"x", 0},
                                           {"y", 3}},
                                          {{"cmd", "settle"}},
                                          {{"cmd", "state"}},
                                          {{"cmd", "prefs"}},
                                          {{"cmd", "log"}}});
    ASSERT_EQ(answers.size(), 6u);
    const Json& before = answers[0];
    EXPECT_EQ(before["figures"][0]["numbers"], Json::array({4}));
    EXPECT_FALSE(before["figures"][0].contains("color")) << "numbers, not a colour";
    EXPECT_EQ(before["board"][5][1], 4);
    EXPECT_EQ(answers[1], Json({{"ok", true}}));

    const Json& after = answers[3];
    for (const auto& row : after["board"]) EXPECT_EQ(row, Json(std::vector<Json>(6, nullptr)));
    EXPECT_EQ(after["score"], 3 + 3);  // the placed brick and two merges
    EXPECT_EQ(after["coins"], 2);
    EXPECT_EQ(after["figures"][0], nullptr);
    EXPECT_EQ(after["figures"][1]["numbers"], Json::array({1, 2}));

    const Json stored = Json::parse(answers[4]["prefs"]["Make10"].get<std::string>());
    EXPECT_EQ(stored["fieldSaves"].size(), 1u) << "the placement's undo point";
    EXPECT_EQ(stored["saves"].size(), 1u) << "and its figures, in step";
    EXPECT_EQ(stored["field"], Json(std::vector<int>(36, 0)));
    EXPECT_EQ(stored["figures"], Json::array({-1, 1, 2}));
    EXPECT_EQ(test::WithoutAdLines(answers[5]["log"]), Json::array());

    // A second process resumes the waiting figures with their numbers.
    const auto resumed = Drive("Make10", {{{"cmd", "state"}}});
    ASSERT_EQ(resumed.size(), 1u);
    EXPECT_EQ(resumed[0]["score"], 6);
    EXPECT_EQ(resumed[0]["figures"][0], nullptr);
    EXPECT_EQ(resumed[0]["figures"][1]["numbers"], Json::array({1, 2}));
    EXPECT_EQ(resumed[0]["figures"][2]["numbers"], Json::array({1, 1, 1}));
}

}  // namespace
}  // namespace brickyard::test
