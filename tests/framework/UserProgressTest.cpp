/*
 * Checks what the progress record and the game records look like in the store after a change, and
 * what a later run makes of stored text. Tests typically seed the store or change a record, call
 * Restart() to drop what memory holds, and let the next UserProgress::Current() read the store
 * again. Current() reads once, so text to be read and a log capture meant to see that reading must
 * be in place before it. Game records are cached as shared pointers, so a test changes its own
 * pointer and saves through the progress.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/DerivedGameState.h"
#include "framework/GameState.h"
#include "framework/ProgressBatch.h"
#include "framework/StoredRecord.h"
#include "framework/UserProgress.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "support/ProgressFixture.h"

namespace brickyard {
namespace {

// Compared as a whole string, so the member order, the lack of spaces and the written defaults all
// count. Adding a member to the progress record means changing this text too.
constexpr const char* kFreshProgress =
    R"({"coins":0,"purchasedItems":[],"purchaseInProgress":[],"currentGameId":""})";
// The base GameState as text, without the "saves" list that derived records add. A damaged game
// record has to come back equal to this.
constexpr const char* kFreshGame =
    R"({"score":0,"topScore":0,"field":[],"nextBricks":[],"fieldSaves":[],"isGameOver":false,"themeId":""})";

using UserProgressTest = test::ProgressFixture;

// A derived record like the games' own, to check that the cache keeps the typed object.
struct FigureSave {
    // The default is what a save keeps when its stored text has no "figure" member.
    std::int32_t figure = 0;
    // The visitor gets the stored name together with a reference to the member, so it can fill the
    // member as well as read it. The name is part of the stored format: renaming it would orphan
    // values already written.
    template <class V>
    void Visit(V& v) {
        v("figure", figure);
    }
};
// Keeps its own list of saves beside the base record's fieldSaves. The two grow in step: one
// SaveGameState() call adds an entry to each, as GameStateCacheRules shows.
class FigureGameState : public DerivedGameState<FigureGameState, FigureSave> {
public:
    std::int32_t figure = 0;
    template <class V>
    void Visit(V& v) {
        // Base members go first, then the saves, then the current figure. This order is the order
        // in the stored text, which GameStateCacheRules compares exactly.
        GameState::Visit(v);
        v("saves", saves);
        v("figure", figure);
    }

protected:
    // Copies the current figure into the entry that goes with a new undo point. With figure at 4,
    // the entry is stored as {"figure":4}.
    FigureSave MakeSave() const override { return {figure}; }
    // The reverse of MakeSave. A member added to FigureSave needs handling in both, and in its
    // Visit, or an undo would bring back only part of the record.
    void ApplySave(FigureSave save) override { figure = save.figure; }
};

TEST_F(UserProgressTest, FirstRunStartsEmptyAndLogsWhatItRead) {
    LogCapture log;
    auto& progress = UserProgress::Current();
    // An absent record is logged as an empty object, so a first run can be told from a later one
    // in the log.
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"UserProgress : {}"});
    EXPECT_EQ(progress.Coins(), 0);
    EXPECT_TRUE(progress.PurchasedItems().empty());
    EXPECT_TRUE(progress.PurchaseInProgress().empty());
    EXPECT_EQ(progress.CurrentGameId(), "");
    EXPECT_EQ(&UserProgress::Current(), &progress);
    EXPECT_EQ(log.Texts().size(), 1u) << "read once";
    EXPECT_FALSE(Store().HasKey(UserProgress::kKey)) << "reading writes nothing";
    progress.Save();
    // Save() writes even when nothing was changed, and it writes the defaults out in full, not the
    // {} that was logged.
    EXPECT_EQ(Store().GetString(UserProgress::kKey), kFreshProgress);
}

TEST_F(UserProgressTest, LaterRunLogsTheStoredText) {
    const std::string text =
        R"({"coins":3,"purchasedItems":["Get11"],"purchaseInProgress":[],"currentGameId":"Get11"})";
    // Must come before the first Current(), which reads the record and then keeps it in memory.
    Store().SetString(UserProgress::kKey, text);
    LogCapture log;
    EXPECT_EQ(UserProgress::Current().Coins(), 3);
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"UserProgress : " + text});
}

// A large progress record would write megabytes into the log at every launch; the line
// quotes its start, cut at a character's start, and says how long it was.
TEST_F(UserProgressTest, TheStartUpLogQuotesALargeRecordCut) {
    // Each entry is 16 bytes with its quotes and comma, so 5000 of them make 80,000 bytes.
    std::string items;
    for (int i = 0; i < 5000; ++i) items += "\"Block1010Undo\",";
    // A two-byte character across the limit is not split.
    const std::string head = R"({"coins":3,"purchasedItems":[)";
    // The head is padded with spaces, which JSON allows between tokens, to two bytes short of the
    // limit. The opening quote takes the next byte, so the two-byte character has its first byte
    // just inside the limit and its second just outside. A cut at the limit would split it, hence
    // the quoted text ends one byte earlier. The limit must be at least head.size() + 2, or the
    // unsigned subtraction wraps round.
    const std::string text = head +
                             std::string(UserProgress::kLoggedTextLimit - 2 - head.size(), ' ') +
                             "\"\xc3\xa9\"," + items + R"("Get11"],"purchaseInProgress":[]})";
    // Guards the set-up: should the head or the limit change so that the character no longer lies
    // across the cut, the test stops here and does not pass for the wrong reason.
    ASSERT_EQ(text.substr(UserProgress::kLoggedTextLimit - 1, 2), "\xc3\xa9");
    Store().SetString(UserProgress::kKey, text);
    LogCapture log;
    EXPECT_EQ(UserProgress::Current().Coins(), 3);
    ASSERT_EQ(log.Texts().size(), 1u);
    // The number at the end of the line is the length of the whole record in bytes, not of the
    // part left out.
    EXPECT_EQ(log.Texts()[0],
              "UserProgress : " + text.substr(0, UserProgress::kLoggedTextLimit - 1) +
                  "... (" + std::to_string(text.size()) + " bytes in all)");
}

TEST_F(UserProgressTest, ItemCountsFollowPurchasesAndRemovals) {
    auto& progress = UserProgress::Current();
    const std::string item = "NumberLinesUndo";
    // Repeated purchases are counted, not merged: three calls leave three entries under the same
    // name.
    for (int i = 0; i < 3; ++i) progress.OnItemPurchased(item);
    progress.OnItemPurchased("NumberLinesundo");  // another item: names are case-sensitive
    EXPECT_EQ(progress.GetItemsPurchasedCount(item), 3);
    EXPECT_TRUE(progress.IsItemPurchased(item));
    // Takes away a single entry, 3 to 2, and returns whether there was one to take. Once the count
    // is 0 the same call returns false.
    EXPECT_TRUE(progress.RemoveItemPurchase(item));
    EXPECT_EQ(progress.GetItemsPurchasedCount(item), 2);
    progress.RemoveAllItemPurchase(item);
    EXPECT_EQ(progress.GetItemsPurchasedCount(item), 0);
    EXPECT_FALSE(progress.IsItemPurchased(item));
    EXPECT_FALSE(progress.RemoveItemPurchase(item));
    EXPECT_EQ(progress.GetItemsPurchasedCount("NumberLinesundo"), 1);
    // This name is the beginning of both names bought above, so a match on a prefix would wrongly
    // find it.
    EXPECT_FALSE(progress.IsItemPurchased("NumberLines"));
}

TEST_F(UserProgressTest, PurchaseProgressKeepsOneEntryPerItemAtTheEnd) {
    auto& progress = UserProgress::Current();
    EXPECT_EQ(progress.GetItemPurchaseProgress("Rings"), 0);
    progress.SetItemPurchaseProgress("Rings", 1);
    progress.SetItemPurchaseProgress("Merged", 4);
    // Replaces the entry with value 1 and moves it behind "Merged". The next call repeats the same
    // value and must not add a second entry.
    progress.SetItemPurchaseProgress("Rings", 2);
    progress.SetItemPurchaseProgress("Rings", 2);
    EXPECT_EQ(progress.PurchaseInProgress(),
              (std::vector<PurchaseProgress>{{"Merged", 4}, {"Rings", 2}}));
    EXPECT_EQ(progress.GetItemPurchaseProgress("Rings"), 2);
    // An item without an entry reads as 0, the same as one stored with the value 0.
    EXPECT_EQ(progress.GetItemPurchaseProgress("Make10"), 0);
}

// Each operation of the progress, with whether it stores and announces.
struct Operation {
    const char* name;
    std::function<void(UserProgress&)> run;
    bool storesAndNotifies;
};

TEST_F(UserProgressTest, WritesInABatchAreStoredTogetherWhenTheOutermostEnds) {
    auto& progress = UserProgress::Current();
    auto record = std::make_shared<GameState>();
    progress.SetGameState("Get11", record);
    int commits = 0;
    Store().Committed.Subscribe([&] { ++commits; });
    {
        // The batch lasts as long as this object, so it needs a name: an unnamed temporary would
        // end at once and hold nothing back.
        const ProgressBatch outer;
        record->SetScore(5);
        progress.SaveGameState("Get11");
        {
            const ProgressBatch inner;
            progress.SetCoins(3);
            record->SetIsGameOver(true);
            progress.SaveGameState("Get11");
        }
        // The inner batch has ended here, with three writes asked for so far, and still nothing is
        // committed.
        EXPECT_EQ(commits, 0) << "held until the outermost batch ends";
        EXPECT_EQ(Store().GetString("Get11"), "");
    }
    // Commits are made by the store's writer, so the count is read after the queue has been
    // drained.
    Store().Drain();
    EXPECT_EQ(commits, 1);
    // The one commit holds both keys. The game record has the score set in the outer batch and the
    // end of the game set in the inner one, since the last state is what gets stored.
    const Json stored = Json::parse(Store().GetString("Get11"));
    EXPECT_EQ(stored.at("score"), 5);
    EXPECT_EQ(stored.at("isGameOver"), true);
    EXPECT_EQ(Json::parse(Store().GetString(UserProgress::kKey)).at("coins"), 3);
}

TEST_F(UserProgressTest, ChangesAreStoredBeforeTheyAreAnnounced) {
    auto& progress = UserProgress::Current();
    progress.SetCurrentGameId("Get11");
    // SetCurrentThemeId needs a record for the current game and throws without one.
    progress.SetGameState("Get11", std::make_shared<GameState>());
    // Bought twice so that RemoveItemPurchase takes one and leaves one for RemoveAllItemPurchase.
    progress.OnItemPurchased("Get11Undo");
    progress.OnItemPurchased("Get11Undo");

    // The removals come last, in this order, because they use up the two purchases made above.
    // CurrentGameId sets the value it already has and is still expected to store and announce.
    const Operation operations[] = {
        {"Coins", [](UserProgress& p) { p.SetCoins(p.Coins() + 1); }, true},
        {"CurrentGameId", [](UserProgress& p) { p.SetCurrentGameId("Get11"); }, true},
        {"OnItemPurchased", [](UserProgress& p) { p.OnItemPurchased("Get11Bomb"); }, true},
        {"SetItemPurchaseProgress", [](UserProgress& p) { p.SetItemPurchaseProgress("Rings", 1); },
         true},
        {"CurrentThemeId", [](UserProgress& p) { p.SetCurrentThemeId("Get11Night"); }, true},
        {"RemoveItemPurchase", [](UserProgress& p) { p.RemoveItemPurchase("Get11Undo"); }, false},
        {"RemoveAllItemPurchase", [](UserProgress& p) { p.RemoveAllItemPurchase("Get11Undo"); },
         false},
    };
    for (const auto& operation : operations) {
        const std::string before = Store().GetString(UserProgress::kKey);
        int notified = 0;
        std::string storedWhenNotified;
        // Reads the store at the moment of the announcement. If the change were announced first,
        // this would pick up the old text and differ from the record in memory.
        const auto subscription = progress.ProgressUpdate.Subscribe([&] {
            ++notified;
            storedWhenNotified = Store().GetString(UserProgress::kKey);
        });
        operation.run(progress);
        // The handler refers to variables of this turn of the loop, so it must be gone before they
        // are.
        progress.ProgressUpdate.Unsubscribe(subscription);

        const std::string now = StoredRecord::Text(progress);
        if (operation.storesAndNotifies) {
            EXPECT_EQ(notified, 1) << operation.name;
            EXPECT_EQ(storedWhenNotified, now) << operation.name;
        } else {
            EXPECT_EQ(notified, 0) << operation.name;
            // A removal stays in memory: the stored text is the same as before while the record's
            // own text has moved on.
            EXPECT_EQ(Store().GetString(UserProgress::kKey), before) << operation.name;
            EXPECT_NE(now, before) << operation.name << " changed the record in memory";
        }
    }
    // The removals reach storage with the next write.
    progress.SetCoins(0);
    // A write stores the whole record, so setting the coins carries the earlier removals along.
    EXPECT_EQ(Store().GetString(UserProgress::kKey).find("Get11Undo"), std::string::npos);
}

TEST_F(UserProgressTest, CoinsHaveNoBoundsAndStoreTheirValue) {
    auto& progress = UserProgress::Current();
    // The lowest value is written as a subtraction because 2147483648 does not fit a 32-bit int,
    // and the minus sign is applied only after the literal has its type.
    const std::int32_t values[] = {5, -3, 0, 2147483647, -2147483647 - 1};
    for (const auto value : values) {
        progress.SetCoins(value);
        EXPECT_EQ(Store().GetString(UserProgress::kKey),
                  R"({"coins":)" + std::to_string(value) +
                      R"(,"purchasedItems":[],"purchaseInProgress":[],"currentGameId":""})");
    }
}

TEST_F(UserProgressTest, ProgressSurvivesARestart) {
    auto& progress = UserProgress::Current();
    progress.SetCoins(42);
    progress.OnItemPurchased("Rings");
    progress.OnItemPurchased("RingsUndo");
    // The second copy of the same item checks that duplicates and their order survive being
    // stored.
    progress.OnItemPurchased("RingsUndo");
    progress.SetItemPurchaseProgress("Merged", 2);
    progress.SetCurrentGameId("Rings");
    // Taken before Restart(), as the text to compare the newly read record with.
    const std::string stored = StoredRecord::Text(progress);

    Restart();
    LogCapture log;
    auto& again = UserProgress::Current();
    EXPECT_NE(log.Texts(), std::vector<std::string>{"UserProgress : {}"});
    EXPECT_EQ(again.Coins(), 42);
    EXPECT_EQ(again.PurchasedItems(),
              (std::vector<std::string>{"Rings", "RingsUndo", "RingsUndo"}));
    EXPECT_EQ(again.GetItemPurchaseProgress("Merged"), 2);
    EXPECT_EQ(again.CurrentGameId(), "Rings");
    EXPECT_EQ(StoredRecord::Text(again), stored);
}

TEST_F(UserProgressTest, ProgressWrittenByHandReadsBackAndWritesTheSameText) {
    const std::string full =
        R"({"coins":17,"purchasedItems":["Make10","Make10Undo","Make10Undo"],)"
        R"("purchaseInProgress":[{"item":"Rings","value":3}],"currentGameId":"Make10"})";
    // Missing members get their defaults and unknown ones are dropped at the next write, at the
    // top level and inside a purchase entry. Neither counts as damage.
    const struct {
        const char* name;
        std::string text;
        std::string expected;
    } cases[] = {
        {"every member", full, full},
        {"unknown members",
         R"({"coins":17,"gems":4,"purchasedItems":["Make10","Make10Undo","Make10Undo"],)"
         R"("purchaseInProgress":[{"item":"Rings","value":3,"since":"2020"}],"currentGameId":"Make10","x":{}})",
         full},
        {"no purchase progress", R"({"coins":17,"purchasedItems":[],"currentGameId":"Make10"})",
         R"({"coins":17,"purchasedItems":[],"purchaseInProgress":[],"currentGameId":"Make10"})"},
        {"a progress entry without value", R"({"purchaseInProgress":[{"item":"Rings"}]})",
         R"({"coins":0,"purchasedItems":[],"purchaseInProgress":[{"item":"Rings","value":0}],"currentGameId":""})"},
        {"empty object", "{}", kFreshProgress},
    };
    for (const auto& c : cases) {
        Store().SetString(UserProgress::kKey, c.text);
        Restart();
        {
            LogCapture quiet;
            UserProgress::Current().Save();
            EXPECT_TRUE(quiet.Errors().empty()) << c.name;
        }
        EXPECT_EQ(Store().GetString(UserProgress::kKey), c.expected) << c.name;
        // Had the text been taken for damaged, a copy would lie under this key.
        EXPECT_FALSE(Store().HasKey(StoredRecord::DamagedKey(UserProgress::kKey))) << c.name;
    }
    // The last case left the fresh record in the store, so the full text is put back before its
    // values are read one by one.
    Store().SetString(UserProgress::kKey, full);
    Restart();
    auto& progress = UserProgress::Current();
    EXPECT_EQ(progress.Coins(), 17);
    EXPECT_EQ(progress.GetItemsPurchasedCount("Make10Undo"), 2);
    EXPECT_EQ(progress.GetItemPurchaseProgress("Rings"), 3);
    EXPECT_EQ(progress.CurrentGameId(), "Make10");
}

// Damaged stored text, under the progress key and under a game key.
struct Damage {
    const char* name;
    std::string text;
};

// A record with an unknown member nested `depth` arrays deep: far past any stack when
// read by recursion.
std::string DeeplyNested(const std::string& before, int depth) {
    // The brackets balance, so the text is well-formed and its depth alone is the problem. With
    // depth 2 and "coins":1 it gives {"x":[[]],"coins":1}.
    return "{\"x\":" + std::string(static_cast<std::size_t>(depth), '[') +
           std::string(static_cast<std::size_t>(depth), ']') + "," + before + "}";
}
// Covers text that does not parse, text that parses but has the wrong shape, and text that is
// merely too deep. An absent key is not among them: it is a normal first run.
const Damage kDamages[] = {
    {"truncated JSON", R"({"coins":12,"purchasedItems":["Get11")"},
    {"a string where a number belongs", R"({"coins":"12","purchasedItems":[]})"},
    {"an array where an object belongs", R"({"purchaseInProgress":[["Rings",2]]})"},
    {"an array instead of the record", "[1,2,3]"},
    {"not JSON at all", "\x01\xff garbage"},
    {"empty text", ""},
    {"nested 100,000 levels deep", DeeplyNested(R"("coins":1)", 100000)},
};

TEST_F(UserProgressTest, DamagedProgressIsKeptAsideAndTheGameGoesOn) {
    for (const auto& damage : kDamages) {
        // Clears the copy kept aside by the case before, which could otherwise stand in for one
        // this case failed to make.
        Store().DeleteAll();
        Store().SetString(UserProgress::kKey, damage.text);
        Restart();
        LogCapture log;
        auto& progress = UserProgress::Current();
        EXPECT_EQ(log.Errors().size(), 1u) << damage.name;
        // The copy must equal the damaged text byte for byte, so nothing is repaired or trimmed on
        // the way.
        EXPECT_EQ(Store().GetString(StoredRecord::DamagedKey(UserProgress::kKey)), damage.text)
            << damage.name;
        EXPECT_EQ(StoredRecord::Text(progress), kFreshProgress) << damage.name;
        // Playing on writes a fresh record; the damaged copy stays.
        progress.SetCoins(1);
        EXPECT_EQ(Store().GetString(UserProgress::kKey),
                  R"({"coins":1,"purchasedItems":[],"purchaseInProgress":[],"currentGameId":""})")
            << damage.name;
        EXPECT_EQ(Store().GetString(StoredRecord::DamagedKey(UserProgress::kKey)), damage.text)
            << damage.name;
    }
}

TEST_F(UserProgressTest, ProgressStoredAsANumberIsKeptAsideToo) {
    Store().SetInt(UserProgress::kKey, 7);
    LogCapture log;
    EXPECT_EQ(UserProgress::Current().Coins(), 0);
    EXPECT_EQ(log.Errors().size(), 1u);
    // Compared as a stored value and not through GetString, so the copy must still be the number
    // 7.
    EXPECT_EQ(Store().Get(StoredRecord::DamagedKey(UserProgress::kKey)), PreferenceStore::Value(7));
}

TEST_F(UserProgressTest, DamagedGameRecordIsKeptAsideAndTheGameStartsAfresh) {
    const Damage gameDamages[] = {
        {"truncated JSON", R"({"score":8,"topScore":40,"field":[0,2)"},
        {"a string where a number belongs", R"({"score":"8","topScore":40})"},
        {"an array where an object belongs", R"({"fieldSaves":[[8,[0,2],[]]]})"},
        {"a number where a list belongs", R"({"field":5})"},
        {"nested 100,000 levels deep", DeeplyNested(R"("score":1)", 100000)},
    };
    for (const auto& damage : gameDamages) {
        Store().DeleteAll();
        Store().SetString("Get11", damage.text);
        Restart();
        // Fetched before the capture starts, so that only errors from reading the game record are
        // counted.
        auto& progress = UserProgress::Current();
        LogCapture log;
        const auto state = progress.GetGameState("Get11");
        // A damaged record yields a fresh one, whereas a game with nothing stored yields null.
        ASSERT_NE(state, nullptr) << damage.name;
        EXPECT_EQ(log.Errors().size(), 1u) << damage.name;
        EXPECT_EQ(state->ToStoredText(), kFreshGame) << damage.name;
        // Spells the key out, which pins the suffix that DamagedKey adds: copies from earlier runs
        // are found by it.
        EXPECT_EQ(Store().GetString("Get11.damaged"), damage.text) << damage.name;
        // The fresh record is cached, so asking again returns the same object and does not read
        // the damaged text a second time.
        EXPECT_EQ(progress.GetGameState("Get11"), state) << damage.name << ": read once";

        state->SetScore(3);
        progress.SaveGameState("Get11");
        EXPECT_EQ(Store().GetString("Get11.damaged"), damage.text) << damage.name;
        EXPECT_NE(Store().GetString("Get11"), damage.text) << damage.name;
    }
}

TEST_F(UserProgressTest, GameStateCacheRules) {
    auto& progress = UserProgress::Current();
    // Never shown, never stored: none, and nothing is registered.
    EXPECT_EQ(progress.GetGameState("Merged"), nullptr);
    EXPECT_EQ(progress.GetGameState(""), nullptr);

    // A registered record is handed back as it is, without reading the store.
    Store().SetString("Merged", R"({"score":99})");
    auto registered = std::make_shared<GameState>();
    progress.SetGameState("Merged", registered);
    EXPECT_EQ(progress.GetGameState("Merged"), registered);
    // The score is 0 and not the stored 99: a registered record wins over the store.
    EXPECT_EQ(progress.GetGameState("Merged")->Score(), 0);

    // Asking for a derived type: with nothing stored there is none, and the base record
    // stays cached.
    auto base = std::make_shared<GameState>();
    progress.SetGameState("Block1010", base);
    // The cached object is a plain GameState, so it cannot be handed out as the derived type; null
    // is returned and the cache is left alone.
    EXPECT_EQ(progress.GetGameState<FigureGameState>("Block1010"), nullptr);
    EXPECT_EQ(progress.GetGameState("Block1010"), base);

    // With a stored record, the typed record replaces the cached one and is kept.
    Store().SetString(
        "Block1010", R"({"score":5,"fieldSaves":[{"score":1}],"saves":[{"figure":2}],"figure":3})");
    const auto typed = progress.GetGameState<FigureGameState>("Block1010");
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->figure, 3);
    EXPECT_EQ(typed->Score(), 5);
    // The same object has to come back, since reading the text anew would lose changes the game
    // has not saved yet.
    EXPECT_EQ(progress.GetGameState<FigureGameState>("Block1010"), typed);
    EXPECT_EQ(progress.GetGameState("Block1010"), typed) << "the base type finds the typed record";

    // Changes the game makes reach the store with the next save, as its own type.
    typed->figure = 4;
    // The two calls share a name but not a task: this one adds an undo point in memory, the next
    // writes the record to the store.
    typed->SaveGameState();
    progress.SaveGameState("Block1010");
    // Both lists went from one entry to two, the new ones taken from score 5 and figure 4. The top
    // score is still 0 because the stored text had none and reading does not raise it from the
    // score.
    EXPECT_EQ(
        Store().GetString("Block1010"),
        R"({"score":5,"topScore":0,"field":[],"nextBricks":[],)"
        R"("fieldSaves":[{"score":1,"field":[],"nextBricks":[]},{"score":5,"field":[],"nextBricks":[]}],)"
        R"("isGameOver":false,"themeId":"","saves":[{"figure":2},{"figure":4}],"figure":4})");
}

TEST_F(UserProgressTest, SavingAGameThatIsNotCachedWritesNothing) {
    auto& progress = UserProgress::Current();
    progress.SaveGameState("Get11");
    progress.SaveGameState("");
    // Looks at the whole store, so neither an empty game record nor the progress record may have
    // been written.
    EXPECT_TRUE(Store().All().empty());
}

TEST_F(UserProgressTest, ThreeUndoPointsSurviveARestart) {
    auto& progress = UserProgress::Current();
    auto state = std::make_shared<GameState>();
    progress.SetGameState("NumberLines", state);
    // Leaves undo points with scores 10, 20 and 30 and fields {1,0,1}, {2,0,2} and {3,0,3}. The
    // score of 40 set afterwards belongs to the live record and has no undo point.
    for (int move = 1; move <= 3; ++move) {
        state->SetScore(move * 10);
        state->SetField({move, 0, move});
        state->SaveGameState();
    }
    state->SetScore(40);
    progress.SaveGameState("NumberLines");
    const std::string stored = state->ToStoredText();

    Restart();
    const auto read = UserProgress::Current().GetGameState("NumberLines");
    ASSERT_NE(read, nullptr);
    // A different object proves the record came from the store. The old one is still held by
    // state, so its address cannot have been reused.
    ASSERT_NE(read, state);
    EXPECT_EQ(read->ToStoredText(), stored) << "equal in every persisted field";
    // Undo goes from the newest point to the oldest, so the scores come back as 30, 20, 10, and a
    // fourth undo reports false.
    for (int move = 3; move >= 1; --move) {
        ASSERT_TRUE(read->UndoGameState()) << "undo to move " << move;
        EXPECT_EQ(read->Score(), move * 10);
        EXPECT_EQ(read->GetField(), (std::vector<std::int32_t>{move, 0, move}));
    }
    EXPECT_FALSE(read->UndoGameState());
    // Undoing restores score and field but leaves the top score at its highest, 40.
    EXPECT_EQ(read->TopScore(), 40);
}

TEST_F(UserProgressTest, CurrentThemeLivesInTheCurrentGamesRecord) {
    auto& progress = UserProgress::Current();
    progress.SetCurrentGameId("Get11");
    EXPECT_EQ(progress.CurrentThemeId(), "") << "no record yet";
    // The theme has no place of its own in the progress record, so without a game record there is
    // nowhere to put it. The refusal must not create one either.
    EXPECT_THROW(progress.SetCurrentThemeId("Get11Night"), std::logic_error);
    EXPECT_FALSE(Store().HasKey("Get11"));

    auto state = std::make_shared<GameState>();
    progress.SetGameState("Get11", state);
    int notified = 0;
    std::string gameWhenNotified;
    progress.ProgressUpdate.Subscribe([&] {
        ++notified;
        // Captures the game's key, not the progress key, to show that the theme is already stored
        // when listeners hear of it.
        gameWhenNotified = Store().GetString("Get11");
    });
    progress.SetCurrentThemeId("Get11Night");
    EXPECT_EQ(state->ThemeId(), "Get11Night");
    EXPECT_EQ(progress.CurrentThemeId(), "Get11Night");
    EXPECT_EQ(notified, 1);
    EXPECT_NE(gameWhenNotified.find(R"("themeId":"Get11Night")"), std::string::npos);

    Restart();
    UserProgress::Current();
    // No game record has been asked for since the restart, so this has to follow the stored
    // current game and load that game's record by itself.
    EXPECT_EQ(UserProgress::Current().CurrentThemeId(), "Get11Night");
    EXPECT_EQ(UserProgress::Current().GetGameState("Get11")->ThemeId(), "Get11Night");
}

TEST_F(UserProgressTest, IdentifiersThatAreNotGameKeysReachNoRecord) {
    auto& progress = UserProgress::Current();
    progress.SetCoins(5);
    // Some of these are plain words and others contain dots, slashes or a space, so checking the
    // characters alone would not be enough. "Get11.damaged" is where a damaged Get11 record is
    // kept aside.
    const char* bad[] = {"UserProgress", "Sfx", "../Get11", "Get11.damaged", "Get 11", "Get11/x"};
    for (const char* identifier : bad) {
        LogCapture log;
        EXPECT_EQ(progress.GetGameState(identifier), nullptr) << identifier;
        // Checked before the calls below, so the single error belongs to GetGameState, which logs
        // and returns null where SetGameState throws.
        EXPECT_EQ(log.Errors().size(), 1u) << identifier;
        EXPECT_THROW(progress.SetGameState(identifier, std::make_shared<GameState>()),
                     std::invalid_argument)
            << identifier;
        // Nothing could be registered under this name, so the save has no record to write and
        // passes without throwing.
        progress.SaveGameState(identifier);
    }
    EXPECT_EQ(Store().GetString(UserProgress::kKey),
              R"({"coins":5,"purchasedItems":[],"purchaseInProgress":[],"currentGameId":""})");
    // The one key left is the progress record written by SetCoins.
    EXPECT_EQ(Store().All().size(), 1u);
}

}  // namespace
}  // namespace brickyard
