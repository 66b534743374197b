// Starting over from the options, as a script meets it: the question, its cancel and its
// reset, and the next process on the same data directory.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/support/DriverSession.h"
#include "app/support/InProcessDriver.h"
#include "support/StoreLock.h"

namespace brickyard {
namespace {

class DriverResetProgressTest : public test::DriverSession {
protected:
    // A player well into the game: coins, a game and a booster bought, the sound off, a
    // best score in the first game and a board under way in Get-11, shown last.
    void StorePlayer() {
        Store("UserProgress", {{"coins", 70},
                               {"purchasedItems", {"Make10", "Get11Explosion"}},
                               {"purchaseInProgress", {{{"item", "Bricks2048"}, {"value", 2}}}},
                               {"currentGameId", "Get11"}});
        Store("NumberLines", {{"score", 6},
                              {"topScore", 40},
                              {"field", test::Field(9, 9, {{0, 0, 2}, {4, 4, 8}})},
                              {"nextBricks", {1, 2, 4}},
                              {"fieldSaves", Json::array()},
                              {"isGameOver", false},
                              {"themeId", ""}});
        Store(
            "Get11",
            {{"score", 0},
             {"topScore", 25},
             {"field", {2, 2, 3, 1, 4, 2, 1, 4, 3, 1, 4, 3, 1, 4, 3, 3, 1, 4, 3, 1, 1, 4, 3, 1, 4}},
             {"nextBricks", Json::array()},
             {"fieldSaves", Json::array()},
             {"isGameOver", false},
             {"themeId", ""}});
        ASSERT_EQ(test::RunBinary(DataDir() + " prefs set Sfx 0").code, 0);
    }
    static Json Tap(const std::string& path) { return {{"cmd", "tapObject"}, {"path", path}}; }
    static Json Query(const char* cmd) { return {{"cmd", cmd}}; }
    static Json Frames(int n) { return {{"cmd", "frames"}, {"n", n}}; }
    static bool Has(const Json& state, const char* panel) {
        const Json& panels = state["panels"];
        return std::find(panels.begin(), panels.end(), Json(panel)) != panels.end();
    }
    static Json Stored(const Json& prefs, const char* key) {
        return Json::parse(prefs["prefs"][key].get<std::string>());
    }
};

TEST_F(DriverResetProgressTest, CancelKeepsEverythingAndResetStartsAsAFirstLaunch) {
    StorePlayer();
    const auto answers = Drive("Get11", {{{"cmd", "tapCell"}, {"x", 0}, {"y", 0}},
                                         Query("settle"),
                                         Query("state"),
                                         Query("prefs"),
                                         Tap("Canvas/OptionsToggle"),
                                         Tap("Canvas/Options/Content/ResetProgress"),
                                         Query("state"),
                                         Tap("Canvas/ResetProgress/Content/Cancel"),
                                         Frames(2),
                                         Query("state"),
                                         Query("prefs"),
                                         Tap("Canvas/OptionsToggle"),
                                         Tap("Canvas/Options/Content/ResetProgress"),
                                         Tap("Canvas/ResetProgress/Content/Reset"),
                                         Frames(2),
                                         Query("state"),
                                         Query("prefs")});
    ASSERT_EQ(answers.size(), 17u);
    const Json& played = answers[2];
    ASSERT_GT(played["score"], 0) << "the tap merged a group";

    const Json& asked = answers[6];
    EXPECT_TRUE(Has(asked, "ResetProgress"));
    EXPECT_FALSE(Has(asked, "Options")) << "the options close under the question";
    EXPECT_EQ(asked["timeScale"], 0);

    const Json& cancelled = answers[9];
    EXPECT_FALSE(Has(cancelled, "ResetProgress"));
    EXPECT_EQ(cancelled["timeScale"], 1);
    EXPECT_EQ(cancelled["game"], "Get11");
    EXPECT_EQ(cancelled["coins"], 70);
    EXPECT_EQ(cancelled["board"], played["board"]);
    EXPECT_EQ(answers[10], answers[3]) << "nothing stored changed";

    const Json& fresh = answers[15];
    EXPECT_EQ(fresh["game"], "NumberLines");
    EXPECT_EQ(fresh["coins"], 0);
    EXPECT_EQ(fresh["score"], 0);
    EXPECT_EQ(fresh["topScore"], 0);
    EXPECT_EQ(fresh["boosters"],
              Json({{"Undo", 3}, {"ClearBrick", 1}, {"ClearNumber", 1}, {"Explosion", 1}}))
        << "the start boosters of a new player";
    EXPECT_FALSE(Has(fresh, "ResetProgress"));
    EXPECT_FALSE(Has(fresh, "Options"));
    EXPECT_EQ(fresh["timeScale"], 1);

    // What a first launch on an empty directory stores, and nothing of the old progress.
    const Json& after = answers[16]["prefs"];
    test::TempDir empty;
    const auto first =
        test::RunBinary("--data-dir " + test::Quote(empty.Path().string()) + " --services " +
                            test::Quote((dir / "services.json").string()) + " --seed 4 --headless",
                        R"({"cmd":"frames","n":2})"
                        "\n"
                        R"({"cmd":"prefs"})"
                        "\n");
    const Json launched = test::Answers(first.out).at(1)["prefs"];
    std::vector<std::string> keys, firstKeys;
    for (const auto& [key, value] : after.items()) keys.push_back(key);
    for (const auto& [key, value] : launched.items()) firstKeys.push_back(key);
    EXPECT_EQ(keys, firstKeys);
    EXPECT_EQ(after["UserProgress"], launched["UserProgress"]);
    const Json record = Stored(answers[16], "NumberLines");
    EXPECT_EQ(record["score"], 0);
    EXPECT_EQ(record["topScore"], 0);

    // The next process on the directory finds the same fresh start.
    const auto next = Drive("NumberLines", {Query("state")});
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(next[0]["coins"], 0);
    EXPECT_EQ(next[0]["topScore"], 0);
    EXPECT_EQ(next[0]["board"], fresh["board"]);
    EXPECT_EQ(next[0]["boosters"], fresh["boosters"]);
}

// The same in this process, to hold the store file as another process would.
class ResetProgressStoreTest : public test::InProcessDriver {
protected:
    void Start() {
        Launch("NumberLines", 70);
        PreferenceStore::Instance().SetBusyTimeout(std::chrono::milliseconds(10));
    }
    std::filesystem::path StoreFile() const { return DataDirectory::PreferenceFile(dir->Path()); }
    // Opens the question and answers it; the answer of the last tap.
    Json ResetFromTheOptions() {
        Ask(TapObject("Canvas/OptionsToggle"));
        Ask(TapObject("Canvas/Options/Content/ResetProgress"));
        const Json answer =
            driver->HandleLine(TapObject("Canvas/ResetProgress/Content/Reset").dump());
        Ask({{"cmd", "frames"}, {"n", 2}});
        return answer;
    }
    Json Coins() {
        const auto stored = PreferenceStore::Instance().Get(UserProgress::kKey);
        return stored ? Json::parse(std::get<std::string>(*stored))["coins"] : Json();
    }
};

// Writes the store refused before the reset, and a balance waiting for the board's next
// save, go with the old records: none of them is written after the reset, however long
// the game then runs (the refused ones used to be retried twice a second).
TEST_F(ResetProgressStoreTest, WritesLeftOverFromTheOldProgressNeverComeBack) {
    Start();
    {
        test::StoreLock other(StoreFile());
        UserProgress::Current().SetCoins(99);
        UserProgress::Current().SettleWrites();
        ASSERT_TRUE(UserProgress::Current().IsSaveFailing());
    }
    // Refused outside any command: the next answer reports it.
    EXPECT_TRUE(driver->HandleLine(R"({"cmd":"frames","n":0})").contains("error"));
    UserProgress::Current().SetCoinsWithNextGameSave(120);
    ASSERT_EQ(Coins(), 70) << "nothing of the above is stored yet";

    EXPECT_EQ(ResetFromTheOptions(), Json({{"ok", true}}));
    Ask({{"cmd", "advance"}, {"seconds", 3}});
    EXPECT_EQ(State()["coins"], 0);
    EXPECT_TRUE(Coins().is_null() || Coins() == 0) << Coins();
    EXPECT_FALSE(UserProgress::Current().IsSaveFailing());
}

// A store that refuses the reset keeps everything, stored and shown, and says so.
TEST_F(ResetProgressStoreTest, AStoreThatRefusesTheResetKeepsTheProgress) {
    Start();
    const auto before = PreferenceStore::Instance().All();
    Json answer;
    {
        test::StoreLock other(StoreFile());
        answer = ResetFromTheOptions();
    }
    EXPECT_EQ(answer, Json({{"error", "the progress could not be saved"}}));
    const Json log = Ask({{"cmd", "log"}})["log"];
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const Json& line) {
        return line.get<std::string>().find("The progress could not be reset") != std::string::npos;
    })) << log;
    EXPECT_EQ(PreferenceStore::Instance().All(), before);
    EXPECT_EQ(State()["coins"], 70);
}

}  // namespace
}  // namespace brickyard
