// The rings game as a script plays it: a stored board put in place with `prefs set`, a
// set dragged onto a cell, then a second process on the same data.
#include <gtest/gtest.h>

#include "app/support/DriverSession.h"

namespace brickyard {
namespace {

using DriverRingsTest = test::DriverSession;

constexpr const char* kSet = "Canvas/Game/Rings/Board/NextRing/NextRing";

// Nine cells, column after column; (0, 0) and (1, 0) hold a ring of colour 1.
Json Rings() {
    Json rings = Json::array();
    for (int i = 0; i < 9; ++i) rings.push_back({{"State", {-1, -1, -1}}});
    rings[0]["State"] = {1, -1, -1};
    rings[3]["State"] = {-1, 1, 2};
    rings[8]["State"] = {0, -1, -1};
    return rings;
}

// The stored slots as the driver reports them: null for an empty one.
Json Reported(const Json& slots) {
    Json reported = Json::array();
    for (const Json& slot : slots) reported.push_back(slot == -1 ? Json() : slot);
    return reported;
}

TEST_F(DriverRingsTest, ADropCompletingARowScoresClearsIsStoredAndResumed) {
    Store("Rings", {{"score", 18},
                    {"topScore", 18},
                    {"field", Json::array()},
                    {"nextBricks", Json::array()},
                    {"fieldSaves", Json::array()},
                    {"isGameOver", false},
                    {"themeId", ""},
                    {"saves", Json::array()},
                    {"rings", Rings()},
                    {"nextRing", {-1, -1, 1}},
                    {"colors", 3}});
    const auto answers =
        Drive("Rings", {{{"cmd", "state"}},
                        {{"cmd", "dragToCell"}, {"object", kSet}, {"x", 2}, {"y", 0}},
                        {{"cmd", "state"}},
                        {{"cmd", "settle"}},
                        {{"cmd", "state"}},
                        {{"cmd", "prefs"}},
                        {{"cmd", "log"}}});
    ASSERT_EQ(answers.size(), 7u);
    const Json& before = answers[0];
    EXPECT_EQ(before["next"], Json::array({nullptr, nullptr, 1}));
    EXPECT_EQ(before["figures"], Json::array({{{"slot", 0}, {"path", kSet}}}));
    EXPECT_EQ(before["board"][2][0], Json::array({1, nullptr, nullptr})) << "bottom row, left cell";
    EXPECT_EQ(before["board"][0][2], Json::array({0, nullptr, nullptr})) << "top row, right cell";
    EXPECT_EQ(before["boosters"].size(), 6u);

    // The row completes: its rings clear at once and no set waits until the effects end.
    const Json& gap = answers[2];
    EXPECT_EQ(gap["score"], 18 + 3);
    EXPECT_EQ(gap["board"][2], Json::array({Json::array({nullptr, nullptr, nullptr}),
                                            Json::array({nullptr, nullptr, 2}),
                                            Json::array({nullptr, nullptr, nullptr})}));
    EXPECT_EQ(gap["next"], nullptr);
    EXPECT_EQ(gap["figures"], Json::array());

    const Json& after = answers[4];
    EXPECT_EQ(after["board"], gap["board"]);
    ASSERT_TRUE(after["next"].is_array());
    EXPECT_EQ(after["figures"].size(), 1u);

    const Json stored = Json::parse(answers[5]["prefs"]["Rings"].get<std::string>());
    EXPECT_EQ(stored["score"], 21);
    EXPECT_EQ(stored["colors"], 4) << "the score passed the first threshold: a fourth colour";
    EXPECT_EQ(stored["rings"][6]["State"], Json::array({-1, -1, -1}));
    EXPECT_EQ(stored["rings"][3]["State"], Json::array({-1, -1, 2}));
    EXPECT_EQ(Reported(stored["nextRing"]), after["next"]);
    ASSERT_EQ(stored["saves"].size(), 1u);
    EXPECT_EQ(stored["saves"][0]["nextRing"], Json::array({-1, -1, 1}))
        << "the undo point holds the dropped set";
    EXPECT_EQ(stored["fieldSaves"].size(), 1u);
    EXPECT_EQ(test::WithoutAdLines(answers[6]["log"]), Json::array());

    // A second process resumes the same board, set and score.
    const auto resumed = Drive("Rings", {{{"cmd", "state"}}});
    ASSERT_EQ(resumed.size(), 1u);
    EXPECT_EQ(resumed[0]["board"], after["board"]);
    EXPECT_EQ(resumed[0]["next"], after["next"]);
    EXPECT_EQ(resumed[0]["score"], 21);
}

TEST_F(DriverRingsTest, ADropOnATakenSlotIsRefused) {
    Store("Rings", {{"score", 0}, {"rings", Rings()}, {"nextRing", {1, -1, -1}}, {"colors", 3}});
    const auto answers =
        Drive("Rings", {{{"cmd", "dragToCell"}, {"object", kSet}, {"x", 0}, {"y", 0}},
                        {{"cmd", "settle"}},
                        {{"cmd", "state"}}});
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[2]["board"][2][0], Json::array({1, nullptr, nullptr}));
    EXPECT_EQ(answers[2]["next"], Json::array({1, nullptr, nullptr}));
}

}  // namespace
}  // namespace brickyard
