/*
 * Drives the booster inventory and checks each effect twice: in the live progress and in the text
 * the store holds. A booster's stock is the number of purchase entries under an item name made of
 * the current game's id and the preset's name, so switching games switches the stock. Start
 * counts, purchases and uses change those entries, and the events tell listeners afterwards.
 * Several tests read the store inside an event handler, because the order of write and
 * announcement is part of what they check.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/BoostersController.h"
#include "framework/StoredRecord.h"
#include "framework/UserProgress.h"
#include "support/ProgressFixture.h"

namespace brickyard {
namespace {

std::shared_ptr<const BoosterPreset> Preset(const std::string& name, BoosterType type,
                                            int countToBuy = 1) {
    auto preset = std::make_shared<BoosterPreset>();
    preset->name = name;
    preset->Type = type;
    preset->CountToBuy = countToBuy;
    return preset;
}

class BoostersControllerTest : public test::ProgressFixture {
protected:
    BoostersControllerTest() { UserProgress::Current().SetCurrentGameId("Get11"); }

    // Both singletons are looked up on every call, so no test keeps a reference across Restart().
    static UserProgress& Progress() { return UserProgress::Current(); }
    static BoostersController& Boosters() { return BoostersController::Instance(); }
    static int Count(const std::string& item) { return Progress().GetItemsPurchasedCount(item); }
    // The count as the store has it.
    int StoredCount(const std::string& item) {
        // Counts the name with its quotes in the raw text, so a longer name that merely contains
        // it does not match. Every quoted mention counts, whichever list of the record it stands
        // in.
        const std::string text = Store().GetString(UserProgress::kKey);
        int count = 0;
        for (auto at = text.find('"' + item + '"'); at != std::string::npos;
             at = text.find('"' + item + '"', at + 1)) {
            ++count;
        }
        return count;
    }
    void Give(const std::string& item, int count) {
        for (int i = 0; i < count; ++i) Progress().OnItemPurchased(item);
    }

    std::shared_ptr<const BoosterPreset> undo = Preset("Undo", BoosterType::Undo);
    std::shared_ptr<const BoosterPreset> clearBrick = Preset("ClearBrick", BoosterType::ClearBrick);
    std::shared_ptr<const BoosterPreset> explosion = Preset("Explosion", BoosterType::Explosion, 3);
};

TEST_F(BoostersControllerTest, ItemNamesFollowTheCurrentGame) {
    EXPECT_EQ(Boosters().ItemName(*undo), "Get11Undo");
    Progress().SetCurrentGameId("Rings");
    EXPECT_EQ(Boosters().CurrentGameId(), "Rings");
    EXPECT_EQ(Boosters().ItemName(*undo), "RingsUndo");
    Progress().SetCurrentGameId("");
    EXPECT_EQ(Boosters().ItemName(*undo), "Undo");
}

TEST_F(BoostersControllerTest, ItemNameUsesTheGameCurrentWhenTheInventoryWasCreated) {
    // The record is replaced between two restarts, so the second start has to take its game id
    // from the store and not the "Get11" set in the constructor.
    Restart();
    Store().SetString(UserProgress::kKey, R"({"currentGameId":"Merged"})");
    Restart();
    EXPECT_EQ(Boosters().ItemName(*clearBrick), "MergedClearBrick");
}

TEST_F(BoostersControllerTest, StartCountsReplaceTheCountsOfTheListedBoostersOnly) {
    Give("Get11Undo", 5);
    Give("Get11ClearBrick", 2);
    Give("Get11Explosion", 4);
    Give("RingsUndo", 1);
    // Explosion is not listed and RingsUndo belongs to another game, so they keep 4 and 1, while
    // Undo goes from 5 to 3 and ClearBrick from 2 to 0.
    Boosters().SetBoostersConfig({{undo, 3, "Undo"}, {clearBrick, 0, "ClearBrick"}});
    std::vector<std::string> updated;
    Boosters().BoosterUpdated.Subscribe(
        [&](const BoosterPreset& preset) { updated.push_back(preset.name); });

    Boosters().SetBoosters();
    const struct {
        const char* item;
        int count;
    } expected[] = {
        {"Get11Undo", 3}, {"Get11ClearBrick", 0}, {"Get11Explosion", 4}, {"RingsUndo", 1}};
    for (const auto& e : expected) EXPECT_EQ(Count(e.item), e.count) << e.item;
    // A booster whose start count is 0 is announced too, in the order of the list.
    EXPECT_EQ(updated, (std::vector<std::string>{"Undo", "ClearBrick"}));
    EXPECT_EQ(Boosters().GetBoosterPurchaseCount(*undo), 3);
    EXPECT_TRUE(Boosters().IsBoosterPurchased(*undo));
    EXPECT_FALSE(Boosters().IsBoosterPurchased(*clearBrick));
}

TEST_F(BoostersControllerTest, ABoosterListedTwiceEndsWithTheLaterStartCount) {
    // Each entry replaces the count instead of adding to it: 3 and then 1 leave 1, not 4, with one
    // update per entry.
    Boosters().SetBoostersConfig({{undo, 3, "Undo"}, {undo, 1, "Undo"}});
    int updates = 0;
    Boosters().BoosterUpdated.Subscribe([&](const BoosterPreset&) { ++updates; });
    Boosters().SetBoosters();
    EXPECT_EQ(Count("Get11Undo"), 1);
    EXPECT_EQ(updates, 2);
}

TEST_F(BoostersControllerTest, AStartCountOfZeroReachesStorageWithTheNextWrite) {
    Give("Get11Undo", 2);
    Boosters().SetBoostersConfig({{undo, 0, "Undo"}});
    Boosters().SetBoosters();
    EXPECT_EQ(Count("Get11Undo"), 0);
    EXPECT_EQ(StoredCount("Get11Undo"), 2) << "removal alone stores nothing";
    // The coins matter only as a change that causes a write; the removed entries leave the stored
    // text along with it.
    Progress().SetCoins(Progress().Coins() + 1);
    EXPECT_EQ(StoredCount("Get11Undo"), 0);
}

TEST_F(BoostersControllerTest, FailedUseChangesNothingButIsAnnounced) {
    Give("Get11Undo", 2);
    Boosters().SetCurrentBooster(undo);
    // The whole text is kept for comparison, so a change to any part of the record would show, not
    // just one to the count.
    const std::string stored = Store().GetString(UserProgress::kKey);
    std::vector<std::pair<std::string, bool>> proceeded;
    Boosters().BoosterProceeded.Subscribe([&](const BoosterPreset& preset, bool succeed) {
        proceeded.emplace_back(preset.name, succeed);
    });
    int progressUpdates = 0;
    Progress().ProgressUpdate.Subscribe([&] { ++progressUpdates; });

    Boosters().OnBoosterProceeded(false);
    EXPECT_EQ(Count("Get11Undo"), 2);
    EXPECT_EQ(Store().GetString(UserProgress::kKey), stored);
    EXPECT_EQ(progressUpdates, 0);
    EXPECT_EQ(proceeded, (std::vector<std::pair<std::string, bool>>{{"Undo", false}}));
}

TEST_F(BoostersControllerTest, SuccessfulUseTakesOneAwayAndRestartsAdProgress) {
    const struct {
        const char* name;
        int before;
        // Using a booster with none left keeps the count at 0 and is still announced as a success.
        int after;
    } cases[] = {{"two left", 2, 1}, {"one left", 1, 0}, {"none left", 0, 0}};
    for (const auto& c : cases) {
        // Clears what the previous case left, so that the count starts at exactly c.before.
        Progress().RemoveAllItemPurchase("Get11Explosion");
        Give("Get11Explosion", c.before);
        Progress().SetItemPurchaseProgress("Get11Explosion", 2);
        Boosters().SetCurrentBooster(explosion);
        // Stays -1 if the handler never runs, a value no real count can have.
        int storedWhenAnnounced = -1;
        int announced = 0;
        const auto subscription =
            Boosters().BoosterProceeded.Subscribe([&](const BoosterPreset& preset, bool succeed) {
                ++announced;
                EXPECT_EQ(preset.name, "Explosion");
                EXPECT_TRUE(succeed);
                // Read inside the handler, since a look at the store after the call could not tell
                // a write before the event from one after it.
                storedWhenAnnounced = StoredCount("Get11Explosion");
            });
        Boosters().OnBoosterProceeded(true);
        // The handler captures locals of this pass by reference, so it must be gone before the
        // next pass announces anything.
        Boosters().BoosterProceeded.Unsubscribe(subscription);

        EXPECT_EQ(Count("Get11Explosion"), c.after) << c.name;
        EXPECT_EQ(announced, 1) << c.name;
        // The purchase-progress entry names the item too, hence one more in the text.
        EXPECT_EQ(storedWhenAnnounced, c.after + 1) << c.name << ": stored before the event";
        EXPECT_EQ(Progress().GetItemPurchaseProgress("Get11Explosion"), 0) << c.name;
        // The progress entry stays in the record with value 0 instead of being dropped, which is
        // why even the "none left" case finds the name once.
        EXPECT_NE(
            Store().GetString(UserProgress::kKey).find(R"({"item":"Get11Explosion","value":0})"),
            std::string::npos)
            << c.name;
    }
}

TEST_F(BoostersControllerTest, UsingABoosterWithoutPickingOneIsACallerError) {
    // No SetCurrentBooster call comes first, here or in the fixture.
    EXPECT_THROW(Boosters().OnBoosterProceeded(true), std::logic_error);
}

TEST_F(BoostersControllerTest, APurchaseStoresItsBoostersInOneWriteBeforeItIsAnnounced) {
    std::vector<std::string> order;
    // Runs during the purchase, once per added entry, so it sees the live count climb from 1 to 3
    // while the store still has none.
    Progress().ProgressUpdate.Subscribe([&] {
        order.push_back("progress:" + std::to_string(Count("Get11Explosion")) +
                        " stored:" + std::to_string(StoredCount("Get11Explosion")));
    });
    int commits = 0;
    Store().Committed.Subscribe([&] { ++commits; });
    Boosters().BoosterPurchased.Subscribe([&](const BoosterPreset& preset) {
        order.push_back("bought:" + preset.name +
                        " stored:" + std::to_string(StoredCount("Get11Explosion")));
    });
    Boosters().OnBoosterPurchased(*explosion);
    // Each entry is announced as it is added; all three reach the store together, so a
    // kill never leaves part of a purchase.
    EXPECT_EQ(order,
              (std::vector<std::string>{"progress:1 stored:0", "progress:2 stored:0",
                                        "progress:3 stored:0", "bought:Explosion stored:3"}));
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(Count("Get11Explosion"), 3);

    // With nothing to add there is no progress update, yet the purchase is announced. The
    // "stored:3" is the Explosion stock from before, as the handler reports that item for any
    // preset.
    auto none = Preset("Free", BoosterType::ClearNumber, 0);
    order.clear();
    Boosters().OnBoosterPurchased(*none);
    EXPECT_EQ(order, (std::vector<std::string>{"bought:Free stored:3"}));
}

TEST_F(BoostersControllerTest, EachGameKeepsItsOwnCountOfTheSamePreset) {
    Boosters().SetBoostersConfig({{undo, 2, "Undo"}});
    Boosters().SetBoosters();
    Progress().SetCurrentGameId("Rings");
    // The same list now fills the Rings stock with 2, and the purchase makes it 3; the Get11 stock
    // stays at 2 until one is used.
    Boosters().SetBoosters();
    Boosters().OnBoosterPurchased(*undo);
    EXPECT_EQ(Boosters().GetBoosterPurchaseCount(*undo), 3);
    Progress().SetCurrentGameId("Get11");
    EXPECT_EQ(Boosters().GetBoosterPurchaseCount(*undo), 2);
    Boosters().SetCurrentBooster(undo);
    Boosters().OnBoosterProceeded(true);
    EXPECT_EQ(Count("Get11Undo"), 1);
    EXPECT_EQ(Count("RingsUndo"), 3);
}

TEST_F(BoostersControllerTest, CountsSurviveARestart) {
    Boosters().SetBoostersConfig({{undo, 2, "Undo"}, {clearBrick, 1, "ClearBrick"}});
    Boosters().SetBoosters();
    // The test changes nothing else before the restart, so the start counts must reach the store
    // without a later change to carry them.
    Restart();
    EXPECT_EQ(Boosters().GetBoosterPurchaseCount(*undo), 2);
    EXPECT_EQ(Boosters().GetBoosterPurchaseCount(*clearBrick), 1);
    EXPECT_TRUE(Boosters().Configs().empty())
        << "a new process has no list until the selector gives one";
}

}  // namespace
}  // namespace brickyard
