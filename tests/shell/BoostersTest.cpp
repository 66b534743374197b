/*
 * Drives booster buttons and the booster purchase panel in a real scene and reads the result back
 * from their texts, sprites and active flags. Stock lives in the user progress under the game id
 * joined to the preset name, so the fixture sets the game id before a button or panel is built.
 * Button cases store a count, build the button and then tap it through the event system. Panel
 * cases start the ads first, open the panel with a preset and step time past the delays before a
 * purchase can be made.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/BoostersController.h"
#include "platform/Canvas.h"
#include "platform/EventSystem.h"
#include "platform/GraphicRaycaster.h"
#include "platform/Image.h"
#include "platform/Time.h"
#include "shell/BoosterButton.h"
#include "shell/BoostersPanel.h"
#include "shell/support/PurchaseFixture.h"

namespace brickyard {
namespace {

using PresetRef = std::shared_ptr<const BoosterPreset>;

// The icon path and description are derived from the name, so a case can predict them: "Undo"
// gives "Booster/Undo" and "Undo described". The result is shared and const, which lets one preset
// serve several buttons, the panel and the inventory without any of them changing it for the
// others.
PresetRef Preset(const std::string& name, BoosterType type, Price price, int countToBuy = 1) {
    auto preset = std::make_shared<BoosterPreset>();
    preset->name = name;
    preset->Type = type;
    preset->Icon = "Booster/" + name;
    preset->Description = name + " described";
    preset->Price = price;
    preset->CountToBuy = countToBuy;
    return preset;
}

// Booster buttons on a tappable layer and the purchase panel, for the game "NumberLines".
class BoostersTest : public test::PurchaseFixture {
protected:
    // The base fixture has already made the scene when this initializer runs, so the event system
    // can be bound to it here.
    BoostersTest() : events(*scene) {
        events.Install();
        // The game id becomes the front half of the item keys: "NumberLines" and "Undo" make
        // "NumberLinesUndo", the key that the cases stock and read.
        Progress().SetCurrentGameId("NumberLines");
        layer = Make("Canvas");
        layer->AddComponent<Canvas>();
        // Taps are dispatched by position, so the buttons need a canvas with a raycaster above
        // them to be found.
        layer->AddComponent<GraphicRaycaster>();
    }

    // A button as the template makes it, its lower-left corner at (x, 100).
    BoosterButton& MakeBooster(const PresetRef& preset, bool canBuy, float x = 100) {
        Scene::BuildScope scope(*scene);
        GameObject& root = Make(preset->name, layer.Get());
        RectTransform& rect = root.rectTransform();
        // With anchors and pivot at the lower left, anchoredPosition is that corner itself. A
        // button at x = 100 covers 100 to 200, and one at x = 300 covers 300 to 400, so two of
        // them do not overlap.
        rect.SetAnchors({0, 0});
        rect.pivot = {0, 0};
        rect.sizeDelta = {100, 100};
        rect.anchoredPosition = {x, 100};
        root.AddComponent<Image>();
        BoosterButton& button = root.AddComponent<BoosterButton>();
        button.button = root.AddComponent<Button>();
        button.icon = Make("Icon", &root).AddComponent<Image>();
        button.counter = Make("Counter", &root);
        button.countText = Make("Text", button.counter.Get()).AddComponent<Text>();
        button.counterEmpty = Make("CounterEmpty", &root);
        // Keeps the name and the flag of each selection, so a case can tell a tap that did nothing
        // from one that reported an empty booster.
        button.Select.Subscribe(
            [this](const PresetRef& p, bool purchased) {
                selected.emplace_back(p->name, purchased);
            },
            root);
        // Init comes last because it draws into the icon, counter and text assigned above. The 100
        // comes back as the sorting order of the canvas a highlighted button carries.
        button.Init(preset, 100, canBuy);
        return button;
    }
    // Corners 0 and 2 lie diagonally opposite, so their mean is the middle: (100, 100) and (200,
    // 200) give (150, 150). Down and up at the same point go through the event system instead of
    // raising onClick, so a button that must refuse taps is tested as well.
    void Tap(const BoosterButton& button) {
        const auto corners = button.transform().GetWorldCorners();
        const Vec2 centre = (corners[0] + corners[2]) * 0.5f;
        events.DispatchNow(PointerInput{PointerInput::Phase::Down, centre});
        events.DispatchNow(PointerInput{PointerInput::Phase::Up, centre});
    }
    // The progress records one entry per purchase, so a stock of three takes three calls, and a
    // count of zero leaves the progress untouched.
    static void Give(const std::string& item, int count) {
        for (int i = 0; i < count; ++i) Progress().OnItemPurchased(item);
    }

    BoostersPanel& MakePanel() {
        Scene::BuildScope scope(*scene);
        GameObject& root = Make("BoostersPanel");
        BoostersPanel& panel = root.AddComponent<BoostersPanel>();
        GameObject& content = Make("Content", &root);
        panel.content = content;
        panel.icon = Make("Icon", &content).AddComponent<Image>();
        panel.description = Make("Description", &content).AddComponent<Text>();
        panel.count = Make("Count", &content).AddComponent<Text>();
        panel.priceLabel = MakeLabel(&content);
        panel.monetizeButton = MakeButton(&content);
        panel.hideButtons.emplace_back(Make("Close", &content).AddComponent<Button>());
        // The content is switched off, not the root. The panel component therefore stays active
        // while closed and can start and subscribe before its first Init.
        content.SetActive(false);
        return panel;
    }
    // Looks at the whole parent chain, so an active object under a hidden parent counts as not
    // shown.
    static bool Shown(const Ref<GameObject>& object) { return object->activeInHierarchy(); }

    EventSystem events;
    Ref<GameObject> layer;
    std::vector<std::pair<std::string, bool>> selected;
    // Thirty coins buy three entries of Undo, while one advertisement buys one Explosion; the
    // panel cases rely on both the prices and the amounts.
    PresetRef undo = Preset("Undo", BoosterType::Undo, {PriceType::Coins, 30}, 3);
    PresetRef explosion = Preset("Explosion", BoosterType::Explosion, {PriceType::Ads, 1}, 1);
};

// Whether the booster can be bought decides how zero is drawn: a buyable one swaps its counter for
// the empty badge and still takes taps, one that is not for sale shows "0" and takes none.
TEST_F(BoostersTest, TheButtonShowsItsCountOrTheEmptyBadgeAndTakesTheTapsItsStateAllows) {
    struct Case {
        bool canBuy;
        int count;
        bool raycastOffAndOn;
        bool counterShown, emptyShown, tappable;
        const char* countText;
    };
    const Case cases[] = {
        {true, 2, false, true, false, true, "2"},
        {true, 0, false, false, true, true, ""},
        {false, 0, false, true, false, false, "0"},
        {false, 0, true, true, false, false, "0"},  // a last chance gives no tap it never had
        {true, 0, true, false, true, true, ""},
        {true, 2, true, true, false, true, "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.canBuy << ", " << c.count << (c.raycastOffAndOn ? " off/on" : ""));
        // The progress outlives a pass of the loop. Without this removal the two entries of the
        // first case would still be there in the second, which expects none. The stock also has to
        // be stored before MakeBooster, because a change in the progress alone does not redraw a
        // button.
        Progress().RemoveAllItemPurchase("NumberLinesUndo");
        Give("NumberLinesUndo", c.count);
        selected.clear();
        BoosterButton& button = MakeBooster(undo, c.canBuy);
        if (c.raycastOffAndOn) {
            button.SetRaycast(false);
            Tap(button);
            EXPECT_TRUE(selected.empty()) << "inert while the game is over";
            button.SetRaycast(true);
        }
        EXPECT_EQ(Shown(button.counter), c.counterShown);
        EXPECT_EQ(Shown(button.counterEmpty), c.emptyShown);
        EXPECT_EQ(button.button->interactable(), c.tappable);
        EXPECT_EQ(button.countText->text, c.countText);
        EXPECT_EQ(button.icon->sprite, "Booster/Undo");
        Tap(button);
        if (c.tappable) {
            // An assertion that ends the test, since the next line reads element 0.
            ASSERT_EQ(selected.size(), 1u);
            // Tapping an empty booster still raises Select, but with the flag false.
            EXPECT_EQ(selected[0].second, c.count > 0);
            EXPECT_EQ(button.IsHighlighted(), c.count > 0);  // an empty booster is not lifted
        } else {
            EXPECT_TRUE(selected.empty());
        }
        // The next button is built at the same place, so an old one left here would lie under or
        // over it and could take its tap.
        scene->DestroyImmediate(button.gameObject());
    }
}

// Both buttons are built with no stock and the progress is filled afterwards, so their drawings
// are out of date on purpose. Which of them catches up shows which one an event has redrawn.
TEST_F(BoostersTest, APurchaseRedrawsOnlyItsButtonAndAUseRedrawsEvery) {
    BoostersController& inventory = BoostersController::Instance();
    BoosterButton& undoButton = MakeBooster(undo, true, 100);
    BoosterButton& explosionButton = MakeBooster(explosion, true, 300);
    Give("NumberLinesUndo", 3);
    Give("NumberLinesExplosion", 1);
    EXPECT_TRUE(Shown(undoButton.counterEmpty)) << "the progress alone redraws no button";
    inventory.OnBoosterPurchased(*explosion);  // adds one more Explosion
    EXPECT_EQ(explosionButton.countText->text, "2");
    EXPECT_TRUE(Shown(undoButton.counterEmpty));
    // The use is charged to the current booster, so it has to be set first. Explosion goes from 2
    // to 1, and the same event finally brings the Undo button to its stored 3.
    inventory.SetCurrentBooster(explosion);
    inventory.OnBoosterProceeded(true);
    EXPECT_EQ(explosionButton.countText->text, "1");
    EXPECT_EQ(undoButton.countText->text, "3");
    EXPECT_TRUE(Shown(undoButton.counter));
}

TEST_F(BoostersTest, DeselectDropsTheLiftedLayer) {
    Give("NumberLinesUndo", 1);
    BoosterButton& button = MakeBooster(undo, true);
    Tap(button);
    ASSERT_TRUE(button.IsHighlighted());
    // The highlight is a canvas of its own on the button, sorted apart from the layer it sits in.
    const Canvas* lift = button.gameObject().GetComponent<Canvas>();
    ASSERT_NE(lift, nullptr);
    EXPECT_TRUE(lift->overrideSorting);
    EXPECT_EQ(lift->sortingOrder, 100);
    button.Deselect();
    // A frame passes before the canvas is looked for, so its removal need not be immediate.
    Frames(1);
    EXPECT_FALSE(button.IsHighlighted());
    EXPECT_EQ(button.gameObject().GetComponent<Canvas>(), nullptr);
}

TEST_F(BoostersTest, ThePanelDescribesTheBoosterAndOffersItsPurchaseOneRealSecondAfterOpening) {
    StartAds();
    BoostersPanel& panel = MakePanel();
    Time::SetTimeScale(0.0f);  // the selector stops the game while the panel is open
    panel.Init(explosion);
    EXPECT_EQ(panel.count->text, "x 1");
    EXPECT_EQ(panel.description->text, "Explosion described");
    EXPECT_EQ(panel.icon->sprite, "Booster/Explosion");
    EXPECT_EQ(panel.Item, "NumberLinesExplosion");
    EXPECT_EQ(panel.priceLabel->priceText->text, "1");
    EXPECT_TRUE(panel.IsShown());
    // The two steps bracket the delay: the purchase button is still hidden at 0.9 s and shown at
    // 1.1 s, although the time scale is zero.
    Advance(0.9);
    EXPECT_FALSE(panel.monetizeButton->gameObject().activeSelf());
    Advance(0.2);
    EXPECT_TRUE(panel.monetizeButton->gameObject().activeSelf());
    EXPECT_EQ(panel.monetizeButton->Item, "NumberLinesExplosion");
    // Closed and opened again: the purchase waits its second once more.
    panel.hideButtons[0]->onClick.Raise();
    EXPECT_FALSE(panel.IsShown());
    panel.Init(undo);
    EXPECT_EQ(panel.count->text, "x 3");
    EXPECT_FALSE(panel.monetizeButton->gameObject().activeSelf());
    Advance(1.1);
    EXPECT_TRUE(panel.monetizeButton->gameObject().activeSelf());
}

// One advertisement already counted meets the price of 1, so the purchase completes without a tap.
// It still waits for the panel's one second, because the purchase button is not offered the price
// before that.
TEST_F(BoostersTest, ProgressAlreadyAtThePriceCompletesASecondAfterOpeningAndCloses) {
    StartAds();
    BoostersPanel& panel = MakePanel();
    Frames(1);  // the panel starts and listens to its purchase button
    Progress().SetItemPurchaseProgress("NumberLinesExplosion", 1);
    Time::SetTimeScale(0.0f);
    panel.Init(explosion);
    Advance(0.9);
    EXPECT_EQ(completed, 0);
    Advance(0.2);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(panel.IsShown());
    EXPECT_EQ(BoostersController::Instance().GetBoosterPurchaseCount(*explosion), 1);
}

// Traces a coin purchase to its end: 40 coins less 30 leave 10, three Undo entries are added, and
// the inventory announces the booster once, not once per entry.
TEST_F(BoostersTest, ACompletedPurchaseAddsCountToBuyEntriesAndTellsTheInventory) {
    StartAds();
    BoostersPanel& panel = MakePanel();
    Frames(1);
    std::vector<std::string> purchased;
    BoostersController::Instance().BoosterPurchased.Subscribe(
        [&](const BoosterPreset& p) { purchased.push_back(p.name); }, *layer);
    Progress().SetCoins(40);
    panel.Init(undo);
    Advance(2.1);  // a second for the panel, a second for the button's choice
    ASSERT_EQ(Control(*panel.monetizeButton), "buy");
    panel.monetizeButton->buy->onClick.Raise();
    EXPECT_EQ(Progress().Coins(), 10);
    EXPECT_EQ(Progress().GetItemsPurchasedCount("NumberLinesUndo"), 3);
    EXPECT_EQ(purchased, std::vector<std::string>{"Undo"});
    EXPECT_FALSE(panel.IsShown());
}

}  // namespace
}  // namespace brickyard
