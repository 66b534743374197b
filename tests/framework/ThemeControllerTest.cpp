/*
 * Checks which theme is current, what is stored and what is reported as games are shown, themes
 * are chosen or bought, and collections are loaded. The fixture writes small collections for two
 * games; tests then make a game current, through Show or by its id alone, and question the
 * controller. A choice reaches the controller from the game's record and goes back into it only
 * through SaveCurrentTheme. Restart stands for a new launch, so what a test expects after it has
 * to come from the store or the assets.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/GameState.h"
#include "framework/StoredRecord.h"
#include "framework/ThemeController.h"
#include "framework/ThemesCollection.h"
#include "framework/UserProgress.h"
#include "support/ProgressFixture.h"
#include "support/ThemeAssets.h"

namespace brickyard {
namespace {

using test::CollectionJson;
using test::ThemeJson;

class ThemeControllerTest : public test::ProgressFixture {
protected:
    // Tests take the Get11 themes by position, so their order matters: 0 is Classic, 1 is Night
    // with a price of value 0, 2 is Gold with a price of 200. Classic is also the one expected
    // when no saved theme fits.
    ThemeControllerTest() {
        WriteAsset("Themes/ThemesCollectionGet11.json",
                   CollectionJson({ThemeJson("Get11Classic"),
                                   ThemeJson("Get11Night", R"({"type":1,"value":0})"),
                                   ThemeJson("Get11Gold", R"({"type":0,"value":200})")}));
        WriteAsset("Themes/ThemesCollectionRings.json",
                   CollectionJson({ThemeJson("RingsClassic"), ThemeJson("RingsOcean")}));
    }

    // Both are looked up at each call, so a test that calls Restart in between does not go on
    // using a reference from before it.
    static UserProgress& Progress() { return UserProgress::Current(); }
    static ThemeController& Themes() { return ThemeController::Instance(); }
    // The game is shown and has a record, as a started game has.
    static std::shared_ptr<GameState> Show(const std::string& game,
                                           const std::string& themeId = "") {
        auto state = std::make_shared<GameState>();
        state->SetThemeId(themeId);
        Progress().SetGameState(game, state);
        // This comes last because a listening controller picks its theme when the current game
        // changes. If the record followed, Show("Rings", "RingsOcean") would find nothing saved
        // and announce RingsClassic.
        Progress().SetCurrentGameId(game);
        return state;
    }
};

// A saved name counts only if it matches exactly, case included, a theme in the current game's own
// collection. RingsOcean exists, but among the Rings themes, so Get11 still falls back to its
// first.
TEST_F(ThemeControllerTest, PicksTheSavedThemeOrFallsBackToTheFirst) {
    const struct {
        const char* name;
        bool hasRecord;
        const char* saved;
        const char* expected;
    } cases[] = {
        {"no saved state", false, "", "Get11Classic"},
        {"saved theme", true, "Get11Gold", "Get11Gold"},
        {"saved theme of another game", true, "RingsOcean", "Get11Classic"},
        {"saved name differing in case", true, "get11gold", "Get11Classic"},
        {"nothing chosen yet", true, "", "Get11Classic"},
    };
    for (const auto& c : cases) {
        Restart();
        if (c.hasRecord) {
            Show("Get11", c.saved);
        } else {
            // Only the id is set, so there is no record to read a theme from. This case stands
            // first in the table, before Show has given Get11 a record.
            Progress().SetCurrentGameId("Get11");
        }
        EXPECT_EQ(Themes().CurrentTheme().name, c.expected) << c.name;
        EXPECT_EQ(Themes().GetThemes().size(), 3u) << c.name;
        EXPECT_EQ(Themes().CurrentGameId(), "Get11") << c.name;
    }
}

TEST_F(ThemeControllerTest, ReloadsWhenTheCurrentGameChangesOnly) {
    Show("Get11", "Get11Night");
    auto& themes = Themes();
    std::vector<std::string> changed;
    // Subscribed once Get11 is already shown, so the list holds later switches alone.
    themes.ThemeChanged.Subscribe([&](const ThemePreset& theme) { changed.push_back(theme.name); });

    Progress().SetCoins(10);  // progress changes, game does not
    EXPECT_TRUE(changed.empty());
    Show("Rings", "RingsOcean");
    EXPECT_EQ(changed, (std::vector<std::string>{"RingsOcean"}));
    EXPECT_EQ(themes.GetThemes().size(), 2u);
    // No theme is passed here: Get11Night comes back from the record that the first Show left in
    // progress.
    Progress().SetCurrentGameId("Get11");
    EXPECT_EQ(changed, (std::vector<std::string>{"RingsOcean", "Get11Night"}));
}

TEST_F(ThemeControllerTest, ShowingAThemeSavesNothing) {
    Show("Get11");
    const auto themes = Themes().GetThemes();
    // Taken after the game is shown and its themes are loaded, so the comparison below covers
    // SetCurrentTheme alone.
    const auto before = Store().All();
    std::vector<std::string> changed;
    Themes().ThemeChanged.Subscribe(
        [&](const ThemePreset& theme) { changed.push_back(theme.name); });
    Themes().SetCurrentTheme(themes[2]);
    EXPECT_EQ(Themes().CurrentTheme().name, "Get11Gold");
    EXPECT_EQ(changed, (std::vector<std::string>{"Get11Gold"}));
    EXPECT_EQ(Store().All(), before);
    EXPECT_EQ(Progress().CurrentThemeId(), "");
}

TEST_F(ThemeControllerTest, SavedThemeIsStoredWithTheGameAndComesBack) {
    const auto state = Show("Get11");
    Themes().SetCurrentTheme(Themes().GetThemes()[1]);
    int progressUpdates = 0;
    // Subscribed after the theme is set, so the single update counted belongs to SaveCurrentTheme.
    Progress().ProgressUpdate.Subscribe([&] { ++progressUpdates; });
    Themes().SaveCurrentTheme();
    EXPECT_EQ(state->ThemeId(), "Get11Night");
    EXPECT_EQ(progressUpdates, 1);
    EXPECT_NE(Store().GetString("Get11").find(R"("themeId":"Get11Night")"), std::string::npos);

    Restart();
    // Show would put a new record with an empty theme id in place of the stored one, so only the
    // id is set.
    Progress().SetCurrentGameId("Get11");
    EXPECT_EQ(Themes().CurrentTheme().name, "Get11Night");
}

TEST_F(ThemeControllerTest, PurchasesAreRecordedByAssetNameBeforeTheyAreAnnounced) {
    Show("Get11");
    const auto gold = Themes().GetThemes()[2];
    EXPECT_FALSE(Themes().IsThemePurchased(gold));
    bool storedWhenAnnounced = false;
    Themes().ThemePurchased.Subscribe([&](const ThemePreset& theme) {
        EXPECT_EQ(theme.name, "Get11Gold");
        // The store is read inside the handler because, once OnThemePurchased has returned, either
        // order of storing and announcing would look the same.
        storedWhenAnnounced =
            Store().GetString(UserProgress::kKey).find("Get11Gold") != std::string::npos;
    });
    Themes().OnThemePurchased(gold);
    EXPECT_TRUE(storedWhenAnnounced);
    EXPECT_TRUE(Themes().IsThemePurchased(gold));
    EXPECT_EQ(Progress().GetItemsPurchasedCount("Get11Gold"), 1);
}

TEST_F(ThemeControllerTest, PriceOfValueZeroIsFreeWhateverItsType) {
    Show("Get11");
    const auto themes = Themes().GetThemes();
    EXPECT_TRUE(themes[0].IsFree());
    EXPECT_EQ(themes[1].price.type, PriceType::Ads);
    EXPECT_TRUE(themes[1].IsFree());
    EXPECT_FALSE(themes[2].IsFree());
}

TEST_F(ThemeControllerTest, IdentifiersThatCouldLeaveTheFolderLoadNothing) {
    // A collection the bad identifiers below would reach if they were used as paths.
    WriteAsset("Themes/ThemesCollectionGet11/Inner.json", CollectionJson({ThemeJson("Inner")}));
    // Appended to "Themes/ThemesCollection", the identifier "/../../Secret" gives
    // Themes/ThemesCollection/../../Secret.json, which folds to this file.
    WriteAsset("Secret.json", CollectionJson({ThemeJson("Secret")}));
    const char* bad[] = {"Get11/Inner", "../../Secret", "/../../Secret", "..",
                         "Get 11",      "Get11\n",      "Get11.json"};
    for (const char* game : bad) {
        Restart();
        // The identifier is planted in the stored progress, and the Restart after it makes it
        // arrive as a launch would read it.
        Store().SetString(UserProgress::kKey, Json{{"currentGameId", game}}.dump());
        Restart();
        LogCapture log;
        const auto& theme = Themes().CurrentTheme();
        EXPECT_TRUE(Themes().GetThemes().empty()) << game;
        EXPECT_EQ(theme.name, "") << game;
        EXPECT_EQ(theme.backgroundColor, ThemePreset::Fallback().backgroundColor) << game;
        bool named = false;
        for (const auto& line : log.Errors())
            named |= line.find("ThemesCollection") != std::string::npos;
        EXPECT_TRUE(named) << game;
    }
}

TEST_F(ThemeControllerTest, MissingOrMalformedCollectionsGiveTheFallbackTheme) {
    // Each game fails in its own way: Merged has JSON cut short, Make10 a colour that is not hex
    // text, Block1010 an empty list, and Bricks2048 no file.
    WriteAsset("Themes/ThemesCollectionMerged.json", R"({"themes":[)");
    WriteAsset("Themes/ThemesCollectionMake10.json",
               R"({"themes":[{"name":"Make10Red","spriteColors":["red"]}]})");
    WriteAsset("Themes/ThemesCollectionBlock1010.json", R"({"themes":[]})");
    const char* games[] = {"Bricks2048", "Merged", "Make10", "Block1010"};
    for (const char* game : games) {
        LogCapture log;
        Progress().SetCurrentGameId(game);
        Themes();
        EXPECT_TRUE(Themes().GetThemes().empty()) << game;
        EXPECT_EQ(Themes().CurrentTheme().text, ThemePreset::Fallback().text) << game;
        // The capture is new for each game, and asking for the themes repeatedly must not report
        // the failure again.
        EXPECT_EQ(log.Errors().size(), 1u) << game;
    }
    // Before any game is shown there is nothing to load and nothing to report.
    Store().DeleteAll();
    Restart();
    LogCapture log;
    Themes();
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(ThemeControllerTest, CollectionAuthoringErrorsAreReportedAndTheRestLoads) {
    WriteAsset("Sprites/Numbers.json", R"({"sprites":["Picture/0","Picture/1","NoSuchSprite"]})");
    WriteAsset("Themes/ThemesCollectionMerged.json",
               CollectionJson({ThemeJson("MergedA"), ThemeJson(""), ThemeJson("MergedA"),
                               ThemeJson("MergedPictures", R"({"type":0,"value":5})",
                                         R"({"labelType":1,"collection":"Sprites/Numbers"})"),
                               ThemeJson("MergedNoPictures", R"({"type":0,"value":5})",
                                         R"({"labelType":1,"collection":"Sprites/Missing"})")}));
    LogCapture log;
    const auto collection = ThemesCollection::Load("Merged");
    // Of five entries, the nameless one and the second MergedA are dropped. MergedNoPictures stays
    // although its pictures are missing.
    ASSERT_EQ(collection.themes.size(), 3u);
    EXPECT_EQ(collection.themes[0].name, "MergedA");
    const auto& pictures = collection.themes[1];
    EXPECT_EQ(pictures.label.labelType, LabelType::Sprite);
    EXPECT_EQ(pictures.label.collection.sprites,
              (std::vector<std::string>{"Picture/0", "Picture/1", "NoSuchSprite"}));
    // The index is clamped to the three sprites: 5 becomes 2 and -1 becomes 0. The unknown sprite
    // is reported but keeps its place in the list.
    EXPECT_EQ(pictures.label.collection.Sprite(5), "NoSuchSprite");
    EXPECT_EQ(pictures.label.collection.Sprite(-1), "Picture/0");
    // No name, a repeated name, an unknown sprite, a missing collection (and the theme
    // that has no pictures because of it).
    EXPECT_EQ(log.Errors().size(), 5u);
}

TEST_F(ThemeControllerTest, ColourLookupsClampTheIndex) {
    ThemePreset theme;
    // The colour at index n has red (n + 1) / 10, so the result shows which index was used: 4
    // gives 0.5, and 12 is clamped to 9 and gives 1.0.
    for (int i = 1; i <= 10; ++i) theme.labelColors.push_back(Color{i / 10.0f, 0, 0, 1});
    const struct {
        int index;
        float red;
    } cases[] = {{12, 1.0f}, {9, 1.0f}, {10, 1.0f}, {0, 0.1f}, {-1, 0.1f}, {-100, 0.1f}, {4, 0.5f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(theme.LabelColor(c.index).r, c.red) << c.index;
    EXPECT_EQ(theme.SpriteColor(3), Color::White()) << "an empty list gives white";
}

TEST_F(ThemeControllerTest, ColoursReadFromHexText) {
    // Replaces the fixture's Rings collection, and must do so before Rings becomes current and is
    // loaded.
    WriteAsset("Themes/ThemesCollectionRings.json",
               R"({"themes":[{"name":"RingsA","spriteColors":["#FF8000","#00000080","#abcdef"],)"
               R"("labelColors":["#000000"],"buttonColors":["#000000"],"text":"#102030"}]})");
    Progress().SetCurrentGameId("Rings");
    const auto& theme = Themes().CurrentTheme();
    ASSERT_EQ(theme.spriteColors.size(), 3u);
    EXPECT_EQ(theme.spriteColors[0], Color::FromHex("#FF8000"));
    // With eight digits the last two are alpha: hex 80 is 128, about 0.5 of 255.
    EXPECT_FLOAT_EQ(theme.spriteColors[1].a, 128 / 255.0f);
    EXPECT_EQ(theme.spriteColors[2], Color::FromHex("#ABCDEF"));
    EXPECT_EQ(theme.text, Color::FromHex("#102030"));
    EXPECT_EQ(theme.backgroundColor, Color::White())
        << "absent colours keep their on-creation value";
    // Written back as authored: opaque colours without an alpha byte.
    EXPECT_NE(StoredRecord::Text(theme).find(R"("spriteColors":["#FF8000","#00000080","#ABCDEF"])"),
              std::string::npos);
}

}  // namespace
}  // namespace brickyard
