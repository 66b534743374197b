/*
 * Runs the theme panel over theme collections written as assets, with a game record made for the
 * test. ShowGame chooses the game and so its collection, MakePanel builds the panel with its
 * previews, a tap makes a theme current at once, and Hide writes the last usable one to the
 * record. The tests keep three values apart: the current theme, the last available theme and the
 * saved theme. Tapping a locked theme moves only the first, while buying it moves all three.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/GameState.h"
#include "framework/ThemeController.h"
#include "framework/support/ThemeAssets.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Resources.h"
#include "platform/Text.h"
#include "shell/ThemePanel.h"
#include "shell/ThemePreview.h"
#include "shell/support/PurchaseFixture.h"

namespace brickyard {
namespace {

using test::CollectionJson;
using test::ThemeJson;

constexpr const char* kPreview = "Test/ThemePreview";
// Type 0 is a price in coins and type 1 one in advertisements.
constexpr const char* kCoins100 = R"({"type":0,"value":100})";
constexpr const char* kAds2 = R"({"type":1,"value":2})";

// The panel as the screen lays it out, over Get11's four themes: two free, one sold for
// coins and one for advertisements.
class ThemePanelTest : public test::PurchaseFixture {
protected:
    ThemePanelTest() {
        // The panel is given this path as its preview prefab, so the template has to be registered
        // before MakePanel. It fills in the references that the tests read back: button, price and
        // check mark.
        Resources::RegisterTemplate(kPreview, [](GameObject& root) {
            Scene& scene = root.scene();
            ThemePreview& preview = root.AddComponent<ThemePreview>();
            preview.button = root.AddComponent<Button>();
            preview.background.emplace_back(root.AddComponent<Image>());
            preview.bricks.emplace_back(
                scene.CreateGameObject("Brick", &root).AddComponent<Image>());
            preview.price = scene.CreateGameObject("Price", &root).AddComponent<Text>();
            preview.ads = scene.CreateGameObject("Ads", &root).AddComponent<Image>();
            preview.checkMarks.emplace_back(scene.CreateGameObject("Check", &root));
        });
        // The order matters: tests reach previews by position, with Mint at 1, Gold at 2 and Night
        // at 3.
        WriteThemes("Get11", {ThemeJson("Get11Classic"), ThemeJson("Get11Mint"),
                              ThemeJson("Get11Gold", kCoins100), ThemeJson("Get11Night", kAds2)});
        StartAds();
    }

    void WriteThemes(const std::string& game, const std::vector<std::string>& themes) {
        progress.WriteAsset("Themes/ThemesCollection" + game + ".json", CollectionJson(themes));
    }
    // The game is shown with a record of its own, as a started game is.
    void ShowGame(const std::string& game) {
        // A new record has an empty theme id, which lets a test tell that nothing has been saved
        // yet.
        record = std::make_shared<GameState>();
        Progress().SetGameState(game, record);
        Progress().SetCurrentGameId(game);
    }
    // Builds the panel; its previews are made when it starts, a frame later.
    ThemePanel& MakePanel() {
        {
            // The inner block closes the build scope before the frame below runs, so the panel
            // starts with its references set. The panel member carries it out of the block.
            Scene::BuildScope scope(*scene);
            GameObject& root = Make("Themes");
            ThemePanel& made = root.AddComponent<ThemePanel>();
            GameObject& content = Make("Content", &root);
            made.content = content;
            made.themePreviewParent = Make("Previews", &content);
            made.themePreviewPrefab = kPreview;
            made.playButton = Make("Play", &content);
            made.monetizeButton = MakeButton(&content);
            made.monetizeButton->gameObject().SetActive(false);
            content.SetActive(false);
            panel = made;
        }
        Frames(1);
        return *panel;
    }
    static ThemeController& Themes() { return ThemeController::Instance(); }
    static std::string Current() { return Themes().CurrentTheme().name; }
    void Select(const std::string& theme) {
        // A name that is not in the current collection leaves the current theme as it was.
        for (const ThemePreset& t : Themes().GetThemes())
            if (t.name == theme) Themes().SetCurrentTheme(t);
    }
    // A tap on the preview of that theme.
    void Tap(const std::string& theme) {
        for (const Ref<ThemePreview>& preview : panel->Previews()) {
            // Previews beyond the number of themes may hold none, so the theme is tested before
            // its name is read.
            if (preview->Theme() && preview->Theme()->name == theme)
                return preview->button->onClick.Raise();
        }
        // FAIL leaves only this helper; the calling test records the failure and carries on.
        FAIL() << "no preview of " << theme;
    }
    // Which of the two buttons show: "play", "monetize", both or neither.
    std::string Buttons() const {
        const bool play = panel->playButton->activeSelf();
        const bool monetize = panel->monetizeButton->gameObject().activeSelf();
        return std::string(play ? "play" : "") + (play && monetize ? "+" : "") +
               (monetize ? "monetize" : "");
    }
    // Names come in preview order, so tests can compare them with the collection's order. An
    // active preview must have a theme, since its name is read without a test.
    std::vector<std::string> ShownPreviews() const {
        std::vector<std::string> shown;
        for (const Ref<ThemePreview>& preview : panel->Previews())
            if (preview->gameObject().activeSelf()) shown.push_back(preview->Theme()->name);
        return shown;
    }
    // An empty string means the panel has no available theme.
    std::string LastAvailable() const {
        return panel->LastAvailableTheme() ? panel->LastAvailableTheme()->name : "";
    }

    std::shared_ptr<GameState> record;
    Ref<ThemePanel> panel;
};

TEST_F(ThemePanelTest, ShowFallsBackToTheCurrentThemeWhenUsableElseTheFirstAndHideKeepsIt) {
    const struct {
        const char* name;
        const char* current;
        bool bought;
        const char* kept;
        const char* buttons;
    } cases[] = {
        {"a free theme", "Get11Mint", false, "Get11Mint", "play"},
        {"a bought theme", "Get11Gold", true, "Get11Gold", "play"},
        {"a locked theme", "Get11Gold", false, "Get11Classic", "monetize"},
    };
    ShowGame("Get11");
    MakePanel();
    // For the locked case, Gold stays current while the panel is open, hence the monetize button,
    // but the theme to keep is Classic, the first. Hide then makes Classic current and saves it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one progress, so Gold bought in the second case would still be owned in
        // the third.
        Progress().RemoveAllItemPurchase("Get11Gold");
        if (c.bought) Progress().OnItemPurchased("Get11Gold");
        Select(c.current);
        panel->Show();
        EXPECT_TRUE(panel->content->activeSelf());
        EXPECT_EQ(LastAvailable(), c.kept);
        EXPECT_EQ(Buttons(), c.buttons);
        panel->Hide();
        EXPECT_FALSE(panel->content->activeSelf());
        EXPECT_TRUE(ShownPreviews().empty());
        EXPECT_EQ(Current(), c.kept);
        EXPECT_EQ(record->ThemeId(), c.kept);
    }
}

TEST_F(ThemePanelTest, ALockedThemeRecoloursTheScreenLiveButHideKeepsTheLastUsableOne) {
    ShowGame("Get11");
    MakePanel();
    std::vector<std::string> changes;
    // Records each announced change in order, including those made by the panel itself.
    Themes().ThemeChanged.Subscribe([&](const ThemePreset& t) { changes.push_back(t.name); });
    panel->Show();
    EXPECT_EQ(ShownPreviews(),
              (std::vector<std::string>{"Get11Classic", "Get11Mint", "Get11Gold", "Get11Night"}));
    Tap("Get11Mint");
    EXPECT_EQ(LastAvailable(), "Get11Mint");
    Tap("Get11Gold");
    EXPECT_EQ(Current(), "Get11Gold");
    EXPECT_EQ(Buttons(), "monetize");
    // The tap on Gold leaves the earlier choice in place, and this is what Hide returns to.
    EXPECT_EQ(LastAvailable(), "Get11Mint");
    // The check mark follows the previewed theme; its price is what is left to pay.
    const ThemePreview& gold = *panel->Previews()[2];
    EXPECT_TRUE(gold.checkMarks[0]->activeSelf());
    EXPECT_FALSE(panel->Previews()[1]->checkMarks[0]->activeSelf());
    EXPECT_EQ(gold.price->text, "100");
    EXPECT_EQ(record->ThemeId(), "") << "a preview saves nothing";
    panel->Hide();
    // Show announces nothing, as Classic was current already. The last entry is Hide going back
    // from Gold to Mint.
    EXPECT_EQ(changes, (std::vector<std::string>{"Get11Mint", "Get11Gold", "Get11Mint"}));
    EXPECT_EQ(record->ThemeId(), "Get11Mint");
    EXPECT_FALSE(Progress().IsItemPurchased("Get11Gold"));
}

// Bought with coins through the buy button, or complete at once because the advertisements
// already watched cover the price: the purchase button shows before its price is set, so
// an instant purchase leaves the play button alone.
TEST_F(ThemePanelTest, ABoughtThemeIsRecordedOnceKeptAndLeavesOnlyThePlayButton) {
    const struct {
        const char* theme;
        std::int32_t coins;
        std::int32_t watched;
        bool tapsBuy;
        std::int32_t coinsLeft;
    } cases[] = {
        {"Get11Gold", 150, 0, true, 50},
        {"Get11Night", 0, 2, false, 0},
    };
    ShowGame("Get11");
    MakePanel();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.theme);
        // Gold is paid from 150 coins and leaves 50. Night costs two advertisements and two are
        // already stored, so the tap on its preview completes the purchase with no coins and no
        // further tap.
        Progress().SetCoins(c.coins);
        Progress().SetItemPurchaseProgress(c.theme, c.watched);
        // The first case ends with Gold as the current theme, so each case starts again from a
        // free one.
        Select("Get11Classic");
        panel->Show();
        Tap(c.theme);
        if (c.tapsBuy) {
            EXPECT_EQ(Buttons(), "monetize");
            // The purchase button offers buy only at its check one second after the price is set.
            Advance(1.1);
            ASSERT_EQ(Control(*panel->monetizeButton), "buy");
            panel->monetizeButton->buy->onClick.Raise();
        }
        EXPECT_EQ(Progress().GetItemsPurchasedCount(c.theme), 1);
        EXPECT_EQ(Progress().Coins(), c.coinsLeft);
        EXPECT_EQ(Buttons(), "play");
        EXPECT_EQ(LastAvailable(), c.theme);
        EXPECT_EQ(record->ThemeId(), c.theme);
        // An owned theme has no price left to show.
        EXPECT_EQ(panel->Previews()[c.tapsBuy ? 2 : 3]->price->text, "");
        panel->Hide();
        EXPECT_EQ(Current(), c.theme);
        // Hide saves the theme but must not record the purchase a second time.
        EXPECT_EQ(Progress().GetItemsPurchasedCount(c.theme), 1);
    }
}

TEST_F(ThemePanelTest, MoreThemesThanPreviewsShowsTheFirstEightAndSaysSo) {
    std::vector<std::string> themes;
    std::vector<std::string> first;
    // Ten themes against eight previews: Rings0 to Rings7 are expected, while Rings8 and Rings9
    // are left out.
    for (int i = 0; i < 10; ++i) {
        themes.push_back(ThemeJson("Rings" + std::to_string(i)));
        if (i < 8) first.push_back("Rings" + std::to_string(i));
    }
    WriteThemes("Rings", themes);
    ShowGame("Rings");
    MakePanel();
    ASSERT_EQ(panel->Previews().size(), 8u);
    LogCapture& log = progress.quiet;  // the innermost capture: every line reaches it
    // Cleared so that the message found below was logged by Show.
    log.Clear();
    panel->Show();
    EXPECT_EQ(ShownPreviews(), first);
    EXPECT_TRUE(log.Contains("ThemePanel: 10 themes, only the first 8 are shown"));
}

TEST_F(ThemePanelTest, WithoutACollectionThereAreNoPreviewsAndNothingIsSaved) {
    ShowGame("Merged");  // has no collection here
    MakePanel();
    // A copy of the whole store, so a write under any key between here and the comparison would be
    // noticed.
    const auto before = progress.Store().All();
    panel->Show();
    EXPECT_TRUE(ShownPreviews().empty());
    // With no theme to keep, Hide has nothing to write to the record or the store.
    panel->Hide();
    EXPECT_EQ(progress.Store().All(), before);
    EXPECT_EQ(record->ThemeId(), "");
    EXPECT_EQ(Current(), ThemePreset::Fallback().name);
}

}  // namespace
}  // namespace brickyard
