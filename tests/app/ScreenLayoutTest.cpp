// The screen as the app builds it, game by game: what each game draws stays in its own
// band, clear of the others.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "app/DataDirectory.h"
#include "app/GameApp.h"
#include "app/GameCatalog.h"
#include "app/support/DriverSession.h"
#include "framework/GamePresetsList.h"
#include "framework/ProcessState.h"
#include "framework/UserProgress.h"
#include "platform/GameObject.h"
#include "platform/PreferenceStore.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/Toggle.h"
#include "services/AdsManager.h"
#include "shell/BoosterButton.h"
#include "shell/GameSelector.h"
#include "support/TempDir.h"

namespace brickyard {
namespace {

// Every game of the carousel.
const std::vector<std::string> kGames = GameCatalog::Ids();

// An axis-aligned box in screen units; half a unit of rounding is forgiven.
struct Box {
    // y grows upwards, so bottom is the smaller value. Brace initialisers follow this order: {0,
    // 0, 720, 1280} is a screen 720 wide and 1280 high.
    float left, bottom, right, top;

    // Starts as a box of no size on the first corner and grows to take in the rest, so the order
    // of the corners does not matter and a rotated object gets the upright box around it.
    static Box Of(const GameObject& object) {
        const auto corners = object.rectTransform().GetWorldCorners();
        Box box{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
        for (const Vec2& c : corners) box = box.Join({c.x, c.y, c.x, c.y});
        return box;
    }
    // The object's box joined with those of its shown descendants (a badge overhangs).
    static Box WithShownParts(const GameObject& object) {
        // The object's own box counts even when the object is hidden; a hidden child is left out
        // together with everything below it.
        Box box = Of(object);
        for (int i = 0; i < object.childCount(); ++i) {
            const GameObject& child = object.GetChild(i);
            if (child.activeInHierarchy()) box = box.Join(WithShownParts(child));
        }
        return box;
    }
    Box Join(const Box& o) const {
        return {std::min(left, o.left), std::min(bottom, o.bottom), std::max(right, o.right),
                std::max(top, o.top)};
    }
    // The slack widens the outer box on each side: a left edge at 9.6 still lies within a box that
    // starts at 10, and one at 9.4 does not.
    bool Within(const Box& o) const {
        return left >= o.left - 0.5f && bottom >= o.bottom - 0.5f && right <= o.right + 0.5f &&
               top <= o.top + 0.5f;
    }
    // Measures the shared strip on both axes, and both must exceed half a unit. Spans 0 to 100 and
    // 90 to 200 share min(100, 200) - max(0, 90) = 10; boxes that only touch share 0 and count as
    // apart. A box without width or height overlaps nothing.
    bool Overlaps(const Box& o) const {
        return std::min(right, o.right) - std::max(left, o.left) > 0.5f &&
               std::min(top, o.top) - std::max(bottom, o.bottom) > 0.5f;
    }
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << "[" << b.left << ", " << b.bottom << " .. " << b.right << ", " << b.top << "]";
}

// The app on one game, every game owned, on quiet ad services.
class ScreenLayoutTest : public ::testing::Test {
protected:
    // Clears what an earlier test in the same process left behind. The app is not built here,
    // because Launch must first write the files it starts from.
    ScreenLayoutTest() {
        Time::Reset();
        ProcessState::Reset();
        AdsManager::Reset();
    }
    // The app is released by hand because members are destroyed only after this body: left to
    // that, it would outlive the resets of ProcessState and Time and be torn down after them.
    ~ScreenLayoutTest() override {
        AdsManager::Reset();
        app.reset();
        ProcessState::Reset();
        Time::Reset();
    }
    void Launch(const std::string& game) {
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // before the app is given its path.
        std::ofstream(dir / "services.json") << test::QuietServices().dump();
        Json owned = Json::array();
        for (const std::string& game : kGames) owned.push_back(game);
        // Has to come before the app is built, which starts from the stored progress. Every game
        // is owned so that none is shown locked.
        PreferenceStore(DataDirectory::PreferenceFile(dir.Path()))
            .SetString(UserProgress::kKey, Json{{"coins", 0}, {"purchasedItems", owned}}.dump());
        GameApp::Options options;
        options.dataDir = dir.Path();
        options.seed = 3;
        options.game = game;
        options.services = dir / "services.json";
        app = std::make_unique<GameApp>(options);
        Frames(75);  // started, the board grown to its full size
    }
    // The step is fixed, so the layout does not depend on the machine's speed: the 75 frames of
    // Launch make 1.25 seconds of game time.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) app->Frame(1.0 / 60.0);
    }
    GameSelector& Host() {
        return *app->scene().Find("GameSelector")->GetComponent<GameSelector>();
    }
    GameObject& Find(const std::string& path) {
        GameObject* object = app->scene().Find(path);
        EXPECT_NE(object, nullptr) << path;
        return *object;
    }
    // Every booster button lies within the row's band and apart from its neighbours.
    void ExpectTheRowFits() {
        // The row's box is its own rectangle without its children; joined with them it would
        // contain every button by definition and the check could not fail.
        const Box row = Box::Of(Find("Canvas/Boosters"));
        const Box screen{0, 0, 720, 1280};
        ASSERT_TRUE(row.Within(screen)) << row;
        std::vector<Box> buttons;
        for (const Ref<BoosterButton>& button : Host().Boosters())
            buttons.push_back(Box::WithShownParts(button->gameObject()));
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            EXPECT_TRUE(buttons[i].Within(row)) << "button " << i << " " << buttons[i];
            for (std::size_t j = i + 1; j < buttons.size(); ++j)
                EXPECT_FALSE(buttons[i].Overlaps(buttons[j])) << "buttons " << i << ", " << j;
        }
    }

    test::TempDir dir;
    std::unique_ptr<GameApp> app;
};

// The vectors are compared in order, so a preset that is missing, extra or moved fails. The
// EveryGame suite runs over kGames, and a game absent from it would go unmeasured.
TEST(ScreenLayoutGames, TheTableHoldsEveryGameOfThePresets) {
    const auto presets = GamePresetsList::Load();
    ASSERT_TRUE(presets);
    std::vector<std::string> names;
    for (const GamePreset& preset : presets->presets) names.push_back(preset.name);
    EXPECT_EQ(names, kGames);
}

class EveryGameLayoutTest : public ScreenLayoutTest,
                            public ::testing::WithParamInterface<std::string> {
protected:
    // GoogleTest sets the parameter before it constructs the fixture, so GetParam is valid here.
    // Each test of each game thus begins with an app of its own.
    EveryGameLayoutTest() { Launch(GetParam()); }
};

TEST_P(EveryGameLayoutTest, TheBoosterRowFitsTheScreen) {
    // Checked first, since a row without buttons would pass the geometry check.
    ASSERT_EQ(Host().Boosters().size(), Host().Preset(GetParam())->BoosterConfigs().size());
    ExpectTheRowFits();
}

// The title, the counters and the toggles share the header: none covers another.
TEST_P(EveryGameLayoutTest, TheHeadersPartsKeepClearOfEachOther) {
    GameObject& header = Find("Canvas/Header");
    std::vector<const GameObject*> parts;
    for (int i = 0; i < header.childCount(); ++i) parts.push_back(&header.GetChild(i));
    // The toggles hang beside the header in the tree, not under it, so the loop above does not
    // reach them.
    parts.push_back(&Find("Canvas/ThemesToggle"));
    parts.push_back(&Find("Canvas/OptionsToggle"));
    const Box band = Box::Of(header);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        ASSERT_TRUE(parts[i]->activeInHierarchy()) << parts[i]->Path();
        EXPECT_TRUE(Box::Of(*parts[i]).Within(band)) << parts[i]->Path();
        for (std::size_t j = i + 1; j < parts.size(); ++j)
            EXPECT_FALSE(Box::Of(*parts[i]).Overlaps(Box::Of(*parts[j])))
                << parts[i]->Path() << " and " << parts[j]->Path();
    }
}

// The armed booster's line sits in the header's foot: clear of the board's area and of
// every counter above it.
TEST_P(EveryGameLayoutTest, TheBoosterHintCoversNeitherTheBoardNorTheCounters) {
    // No booster is armed here: the test measures the rectangle the line is laid out in, whether
    // or not it is shown.
    const Box line = Box::Of(Find("Canvas/BoosterHint/Line"));
    EXPECT_TRUE(line.Within(Box::Of(Find("Canvas/Header")))) << line;
    EXPECT_FALSE(line.Overlaps(Box::Of(Find("Canvas/Game")))) << line;
    for (const char* counter : {"CoinIcon", "Coins", "ScoreTitle", "Score", "BestTitle", "Best"}) {
        EXPECT_FALSE(line.Overlaps(Box::Of(Find(std::string("Canvas/Header/") + counter))))
            << counter;
    }
}

// The board, its previews, figures and warning stay in the game's area, below the header
// with the title and above the booster row.
TEST_P(EveryGameLayoutTest, EveryPartOfTheGameStaysInItsArea) {
    const Box area = Box::Of(Find("Canvas/Game"));
    EXPECT_FALSE(area.Overlaps(Box::Of(Find("Canvas/Header/Title"))));
    EXPECT_FALSE(area.Overlaps(Box::Of(Find("Canvas/Boosters"))));
    // Walks the shown tree depth first with a stack of its own: each part taken off the back is
    // checked and its shown children are pushed. A hidden child is never pushed, so its subtree is
    // skipped too.
    std::vector<const GameObject*> open = {Host().Controller()};
    ASSERT_NE(open.front(), nullptr);
    int checked = 0;
    while (!open.empty()) {
        const GameObject* part = open.back();
        open.pop_back();
        EXPECT_TRUE(Box::Of(*part).Within(area)) << part->Path() << " " << Box::Of(*part);
        ++checked;
        for (int i = 0; i < part->childCount(); ++i) {
            const GameObject& child = part->GetChild(i);
            if (child.activeInHierarchy()) open.push_back(&child);
        }
    }
    EXPECT_GT(checked, 10);  // the board was built
}

// The banner shows over whatever lies under it: the arrows, the page marks that say which
// game is shown and the booster row stay clear of it.
TEST_P(EveryGameLayoutTest, NothingToReadSitsUnderTheBanner) {
    const GameObject& banner = Find("AdNetwork/Banner");
    ASSERT_TRUE(banner.activeInHierarchy()) << "the banner has loaded";
    const Box ad = Box::Of(banner);
    std::vector<const GameObject*> parts = {&Find("Canvas/Navigation/Previous"),
                                            &Find("Canvas/Navigation/Next")};
    for (const Ref<Toggle>& mark : Host().Toggles()) parts.push_back(&mark->gameObject());
    for (const Ref<BoosterButton>& button : Host().Boosters())
        parts.push_back(&button->gameObject());
    // Two arrows, a mark for each game and the boosters: an empty list of marks would otherwise
    // let the loop below pass with less to check.
    ASSERT_EQ(parts.size(), 2 + kGames.size() + Host().Boosters().size());
    for (const GameObject* part : parts) {
        ASSERT_TRUE(part->activeInHierarchy()) << part->Path();
        EXPECT_FALSE(Box::WithShownParts(*part).Overlaps(ad))
            << part->Path() << " " << Box::WithShownParts(*part) << " under " << ad;
    }
}

TEST_F(ScreenLayoutTest, ARowOfAnyLengthFitsTheScreen) {
    Launch("Rings");
    GamePreset& preset = *Host().Preset("Rings");
    // A copy, not a reference: the loop clears the preset's list and refills it from these.
    const std::vector<BoosterConfig> authored = preset.BoosterConfigs();
    ASSERT_FALSE(authored.empty());
    for (std::size_t count = 1; count <= 10; ++count) {
        SCOPED_TRACE(count);
        preset.boosterConfigList.list.clear();
        // Repeats the authored boosters as often as needed: were there three, five buttons would
        // use entries 0, 1, 2, 0, 1. The modulo is why the authored list must not be empty.
        for (std::size_t i = 0; i < count; ++i)
            preset.boosterConfigList.list.push_back(authored[i % authored.size()]);
        // Showing the game again has to rebuild the row from the changed list; the size check
        // below proves that it did.
        ASSERT_TRUE(Host().ShowGame("Rings"));
        Frames(2);
        ASSERT_EQ(Host().Boosters().size(), count);
        ExpectTheRowFits();
    }
}

// The options and the question before a reset, opened: every control on the screen and
// clear of the others, the card's parts on the card.
TEST_F(ScreenLayoutTest, TheOptionsAndTheResetQuestionFitTheScreen) {
    Launch("NumberLines");
    // Names are paths under content. The lists tell where a control must lie on the screen, not in
    // the tree: Restart is a sibling of Card and still has to be within the card's box.
    struct Panel {
        const char* content;
        std::vector<const char*> onCard;
        std::vector<const char*> offCard;
    };
    const std::vector<Panel> panels = {
        {"Canvas/Options/Content",
         {"Card/Title", "Restart", "Help", "Rate", "Privacy", "ResetProgress", "Quit"},
         {"Close"}},
        {"Canvas/ResetProgress/Content", {"Card/Title", "Card/Message", "Reset", "Cancel"}, {}},
    };
    const Box screen{0, 0, 720, 1280};
    for (const Panel& panel : panels) {
        SCOPED_TRACE(panel.content);
        GameObject& content = Find(panel.content);
        content.SetActive(true);
        const Box card = Box::Of(Find(std::string(panel.content) + "/Card"));
        EXPECT_TRUE(card.Within(screen)) << card;
        std::vector<std::pair<std::string, Box>> parts;
        for (const char* name : panel.onCard) {
            const Box box = Box::Of(Find(std::string(panel.content) + "/" + name));
            EXPECT_TRUE(box.Within(card)) << name << " " << box;
            parts.emplace_back(name, box);
        }
        for (const char* name : panel.offCard) {
            const Box box = Box::Of(Find(std::string(panel.content) + "/" + name));
            EXPECT_TRUE(box.Within(screen)) << name << " " << box;
            EXPECT_FALSE(box.Overlaps(card)) << name << " " << box;
            parts.emplace_back(name, box);
        }
        for (std::size_t i = 0; i < parts.size(); ++i) {
            for (std::size_t j = i + 1; j < parts.size(); ++j)
                EXPECT_FALSE(parts[i].second.Overlaps(parts[j].second))
                    << parts[i].first << " and " << parts[j].first;
        }
        content.SetActive(false);
    }
}

// The game's id becomes the test's suffix, so ids have to be unique and made of characters
// GoogleTest allows in names, such as letters and digits. kGames is defined above in the same file
// and is therefore filled before ValuesIn copies it.
INSTANTIATE_TEST_SUITE_P(EveryGame, EveryGameLayoutTest, ::testing::ValuesIn(kGames),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace brickyard
