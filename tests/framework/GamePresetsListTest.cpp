/*
 * Loads the authored list of games and the booster presets it refers to, first as they are and
 * then from broken assets that the tests write themselves. A failed load hands back an empty
 * optional or a null pointer, and its complaints go to the log, so the tests hold a LogCapture
 * around the load and compare what it caught with the result. Templates sit in a static registry:
 * a test that needs them registers them before loading, and the fixture's destructor empties the
 * registry for the next test.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "framework/BoosterPreset.h"
#include "framework/GamePresetsList.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/SpriteCatalog.h"
#include "support/ProgressFixture.h"

namespace brickyard {
namespace {

class GamePresetsListTest : public test::ProgressFixture {
protected:
    // The registry belongs to the process, so a template left behind here would let a later test
    // find a game it expects to be unregistered.
    ~GamePresetsListTest() override { Resources::ClearTemplates(); }

    // A stand-in for the template of every game the authored list names.
    static void RegisterGameTemplates() {
        // The raw JSON is read because loading the list itself is what the tests examine. A failed
        // ASSERT returns from this helper alone; the calling test carries on.
        const auto json = Resources::LoadJson(GamePresetsList::kName);
        ASSERT_TRUE(json.has_value());
        for (const auto& preset : (*json)["presets"])
            Resources::RegisterTemplate(preset["gamePrefab"].get<std::string>(), [](GameObject&) {});
    }
};

// Which games there are is the game catalog's to say (app's GameCatalogTest checks the
// list against it); here, what every authored preset must hold.
TEST_F(GamePresetsListTest, EveryAuthoredPresetIsPlayableAndNamedOnce) {
    RegisterGameTemplates();
    LogCapture log;
    const auto list = GamePresetsList::Load();
    ASSERT_TRUE(list.has_value());
    // The streamed text is evaluated only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();

    std::set<std::string> names;
    for (std::size_t i = 0; i < list->presets.size(); ++i) {
        const std::string& name = list->presets[i].name;
        EXPECT_TRUE(names.insert(name).second) << name << " is listed twice";
        EXPECT_EQ(list->IndexOf(name), static_cast<int>(i));
    }
    EXPECT_GE(list->presets.size(), 8u);
    EXPECT_EQ(list->IndexOf("get11"), -1) << "names are compared exactly";

    // These flags collect over the whole loop: one game locked by coins and one locked by ads are
    // enough. IsFree is asked first, because a free price carries a type as well and must not
    // count as a lock.
    bool lockedByCoins = false;
    bool lockedByAds = false;
    for (const auto& preset : list->presets) {
        lockedByCoins |= !preset.IsFree() && preset.price.type == PriceType::Coins;
        lockedByAds |= !preset.IsFree() && preset.price.type == PriceType::Ads;
        EXPECT_NE(preset.GamePrefab(), nullptr) << preset.name;
        EXPECT_TRUE(IsKnownLastChanceType(preset.lastChance.LastChanceType)) << preset.name;
        EXPECT_FALSE(preset.BoosterConfigs().empty()) << preset.name;
        // New for each game: two games may offer the same booster, but one game may not list it
        // twice.
        std::set<std::string> boosters;
        for (const auto& config : preset.BoosterConfigs()) {
            ASSERT_NE(config.booster, nullptr) << preset.name;
            EXPECT_EQ(config.booster->name, config.boosterName);
            EXPECT_GE(config.startCount, 0) << preset.name;
            EXPECT_TRUE(boosters.insert(config.boosterName).second)
                << preset.name << " lists " << config.boosterName << " twice";
        }
    }
    EXPECT_TRUE(list->presets.front().IsFree())
        << "the first game shown on a first run is playable";
    EXPECT_TRUE(lockedByCoins);
    EXPECT_TRUE(lockedByAds);
    // The rings game has no number-clearing booster.
    for (const auto& config : list->presets[static_cast<std::size_t>(list->IndexOf("Rings"))].BoosterConfigs()) {
        EXPECT_NE(config.booster->Type, BoosterType::ClearNumber);
    }
    // One preset object per booster, shared by every game that offers it.
    EXPECT_EQ(list->presets.front().BoosterConfigs()[0].booster,
              list->presets.back().BoosterConfigs()[0].booster);
}

TEST_F(GamePresetsListTest, EveryAuthoredBoosterPresetLoads) {
    const struct {
        const char* name;
        BoosterType type;
    } boosters[] = {
        {"Undo", BoosterType::Undo},
        {"ClearBrick", BoosterType::ClearBrick},
        {"ClearNumber", BoosterType::ClearNumber},
        {"Explosion", BoosterType::Explosion},
        {"RemoveFigure", BoosterType::RemoveFigure},
        {"ClearHorizontalLine", BoosterType::ClearHorizontalLine},
        {"ClearVerticalLine", BoosterType::ClearVerticalLine},
    };
    bool byCoins = false;
    bool byAds = false;
    for (const auto& b : boosters) {
        // One capture per booster, so an error is charged to the booster whose load caused it.
        LogCapture log;
        const auto preset = BoosterPreset::Load(b.name);
        ASSERT_NE(preset, nullptr) << b.name;
        EXPECT_TRUE(log.Errors().empty()) << b.name;
        EXPECT_EQ(preset->name, b.name);
        EXPECT_EQ(preset->Type, b.type) << b.name;
        // Sprites live under "Booster/" but presets under "Boosters/". The std::string is needed
        // because two character pointers cannot be added.
        EXPECT_EQ(preset->Icon, std::string("Booster/") + b.name);
        EXPECT_TRUE(SpriteCatalog::Contains(preset->Icon)) << b.name;
        EXPECT_FALSE(preset->Description.empty()) << b.name;
        EXPECT_GE(preset->CountToBuy, 1) << b.name;
        EXPECT_FALSE(preset->Price.IsFree()) << b.name;
        byCoins |= preset->Price.type == PriceType::Coins;
        byAds |= preset->Price.type == PriceType::Ads;
    }
    EXPECT_TRUE(byCoins);
    EXPECT_TRUE(byAds);
}

// Runs with an empty template registry. A game without its template keeps its place in the list
// and leaves a log text that is not an error.
TEST_F(GamePresetsListTest, AGameWhoseTemplateIsNotRegisteredIsReported) {
    LogCapture log;
    const auto list = GamePresetsList::Load();
    ASSERT_TRUE(list.has_value());
    const auto json = Resources::LoadJson(GamePresetsList::kName);
    ASSERT_TRUE(json.has_value());
    EXPECT_EQ(list->presets.size(), (*json)["presets"].size()) << "the games stay in the carousel";
    // An app built with only some of the games says so, without an error.
    EXPECT_TRUE(log.Errors().empty());
    ASSERT_FALSE(log.Texts().empty());
    EXPECT_NE(log.Texts().front().find("Games/NumberLines"), std::string::npos);
}

TEST_F(GamePresetsListTest, MissingOrMalformedListsAreClearErrors) {
    // Cut off in the middle, so it does not parse. The next two parse but have the wrong shape: an
    // object where the array belongs, then text where a bool belongs.
    WriteAsset("Broken.json", R"({"presets":[{"name":"Get11",)");
    WriteAsset("WrongShape.json", R"({"presets":{"name":"Get11"}})");
    WriteAsset("WrongMember.json", R"({"presets":[{"name":"Get11","canBuyBoosters":"yes"}]})");
    const char* names[] = {"GamePresetsList", "Broken", "WrongShape", "WrongMember",
                           "../GamePresetsList"};
    for (const char* name : names) {
        LogCapture log;
        EXPECT_FALSE(GamePresetsList::Load(name).has_value()) << name;
        // One fault gives one error, and it quotes the name as passed, even for a path.
        ASSERT_EQ(log.Errors().size(), 1u) << name;
        EXPECT_NE(log.Errors().front().find(name), std::string::npos) << log.Errors().front();
    }
}

TEST_F(GamePresetsListTest, AuthoringErrorsAreReportedAndTheRestOfTheListLoads) {
    // CountToBuy is 2 here while a new preset has 1, so the later check for 2 shows that the value
    // came from this text.
    WriteAsset(
        "Boosters/Undo.json",
        R"({"Type":0,"Icon":"Booster/Undo","Description":"Back","Price":{"type":0,"value":5},"CountToBuy":2})");
    WriteAsset("Boosters/Odd.json", R"({"Type":9,"Icon":"Booster/Undo"})");
    Resources::RegisterTemplate("Games/Get11", [](GameObject&) {});
    Resources::RegisterTemplate("Games/Rings", [](GameObject&) {});
    // Of these five entries two survive. The first Get11 keeps two of its five boosters, the Undo
    // entries with counts 3 and 1; ../Secret, the second Get11 and UserProgress are dropped; Rings
    // stays although its LastChanceType of 7 is unknown.
    WriteAsset("Games.json", R"({"presets":[
        {"name":"Get11","gamePrefab":"Games/Get11","boosterConfigList":{"list":[
            {"booster":"Undo","startCount":3},{"booster":"Missing","startCount":1},
            {"booster":"Odd","startCount":1},{"booster":"../Undo","startCount":1},
            {"booster":"Undo","startCount":1}]}},
        {"name":"../Secret","gamePrefab":"Games/Get11"},
        {"name":"Get11","gamePrefab":"Games/Get11"},
        {"name":"Rings","gamePrefab":"Games/Rings","lastChance":{"LastChanceType":7}},
        {"name":"UserProgress","gamePrefab":"Games/Get11"}
    ]})");
    LogCapture log;
    const auto list = GamePresetsList::Load("Games");
    ASSERT_TRUE(list.has_value());
    ASSERT_EQ(list->presets.size(), 2u);
    const auto& get11 = list->presets[0];
    ASSERT_EQ(get11.BoosterConfigs().size(), 2u);
    EXPECT_EQ(get11.BoosterConfigs()[0].startCount, 3);
    EXPECT_EQ(get11.BoosterConfigs()[1].startCount, 1);
    // Both entries point to one preset object. A repeated booster is no loading error, though the
    // authored list must not contain one.
    EXPECT_EQ(get11.BoosterConfigs()[0].booster, get11.BoosterConfigs()[1].booster);
    EXPECT_EQ(get11.BoosterConfigs()[0].booster->CountToBuy, 2);
    EXPECT_TRUE(get11.canBuyBoosters) << "on-creation value";
    EXPECT_EQ(get11.lastChance, LastChance{}) << "on-creation value";
    EXPECT_EQ(list->presets[1].name, "Rings");
    // A missing booster, one of an unknown kind and one named by a path (each refused on
    // loading and left out), a bad game name, a repeated game, an unknown last chance, a
    // game named after the progress key.
    const auto errors = log.Errors();
    // Three bad boosters give two errors each, one from the preset load and one from the list that
    // leaves it out; the other four faults give one each: 3 * 2 + 4 = 10.
    EXPECT_EQ(errors.size(), 10u);
    for (const char* expected : {"Missing", "Odd", "../Undo", "../Secret", "listed twice",
                                 "LastChanceType", "UserProgress"}) {
        bool found = false;
        for (const auto& line : errors) found |= line.find(expected) != std::string::npos;
        EXPECT_TRUE(found) << expected;
    }
}

TEST_F(GamePresetsListTest, BoosterPresetsOfUnknownKindsAreRefused) {
    WriteAsset("Boosters/Negative.json", R"({"Type":-1,"Icon":"Booster/Undo"})");
    WriteAsset("Boosters/NoIcon.json", R"({"Type":2,"Icon":"Nothing"})");
    LogCapture log;
    EXPECT_EQ(BoosterPreset::Load("Negative"), nullptr);
    EXPECT_EQ(BoosterPreset::Load(""), nullptr);
    EXPECT_EQ(BoosterPreset::Load("Sub/Undo"), nullptr);
    // An unknown picture is reported but does not refuse the preset: Type 2 is read as ClearNumber
    // and the absent CountToBuy stays at 1.
    const auto noIcon = BoosterPreset::Load("NoIcon");
    ASSERT_NE(noIcon, nullptr) << "a booster without its picture still works";
    EXPECT_EQ(noIcon->Type, BoosterType::ClearNumber);
    EXPECT_EQ(noIcon->CountToBuy, 1) << "on-creation value";
    // Three refusals and one unknown picture, one error each.
    EXPECT_EQ(log.Errors().size(), 4u);
}

}  // namespace
}  // namespace brickyard
