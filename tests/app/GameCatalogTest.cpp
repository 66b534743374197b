#include <gtest/gtest.h>

#include <set>

#include "app/GameCatalog.h"
#include "framework/GamePresetsList.h"
#include "framework/ProcessState.h"
#include "platform/Resources.h"

namespace brickyard {
namespace {

class GameCatalogTest : public ::testing::Test {
protected:
    GameCatalogTest() {
        ProcessState::Reset();
        Resources::ClearTemplates();
        GameCatalog::RegisterTemplates();
        presets = GamePresetsList::Load();
    }
    ~GameCatalogTest() override { Resources::ClearTemplates(); }

    std::optional<GamePresetsList> presets;
};

// The list of entries and the authored presets must agree: a game the app builds has its
// preset and template, and a preset's template exists only when a game provides it.
TEST_F(GameCatalogTest, EveryEntryIsAPresetWithItsTemplateAndNoOtherPresetHasOne) {
    ASSERT_TRUE(presets);
    std::set<std::string> provided;
    for (const GameEntry& entry : GameCatalog::Entries()) {
        ASSERT_TRUE(entry.registerTemplates);
        for (const std::string& id : entry.ids) {
            EXPECT_TRUE(provided.insert(id).second) << id << " is provided twice";
            const int index = presets->IndexOf(id);
            ASSERT_GE(index, 0) << id << " has no preset";
            EXPECT_TRUE(Resources::HasTemplate(presets->presets[static_cast<std::size_t>(index)].gamePrefab)) << id;
            EXPECT_EQ(GameCatalog::Find(id), &entry);
        }
    }
    for (const GamePreset& preset : presets->presets) {
        EXPECT_EQ(Resources::HasTemplate(preset.gamePrefab), provided.count(preset.name) == 1) << preset.name;
        EXPECT_FALSE(preset.title.empty()) << preset.name << " has no authored title";
    }
    EXPECT_EQ(GameCatalog::Find("Unknown"), nullptr);
}

}  // namespace
}  // namespace brickyard
