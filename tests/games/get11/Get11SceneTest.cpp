/*
 * Runs the game on its shipped data: the layout asset, the board built from it and the preset that
 * offers its boosters. Taps are checked by raycasting through an event system at a brick's centre,
 * so layout, clipping and hit testing are covered together. Damaged layouts are written over the
 * asset to see what loading makes of them.
 */
#include <gtest/gtest.h>

#include "framework/GamePresetsList.h"
#include "platform/EventSystem.h"
#include "platform/Log.h"
#include "platform/RectMask.h"
#include "support/Get11Fixture.h"

namespace brickyard {
namespace {

using test::BoardPicture;

class Get11SceneTest : public test::Get11Fixture {
protected:
    // The fixture base is constructed before this member, so the scene must already exist when its
    // constructor ends.
    Get11SceneTest() : events(*scene) { events.Install(); }

    // Corners 0 and 2 lie diagonally opposite, so their average is the middle: (0, 0) and (4, 2)
    // give (2, 1).
    Vec2 WorldCentre(const GameObject& object) const {
        const auto c = object.rectTransform().GetWorldCorners();
        return (c[0] + c[2]) * 0.5f;
    }
    // The ray may strike a child of a brick, hence the search through parents. Null means no brick
    // was hit, though something else may have been.
    const NumberedBrick* HitAt(Vec2 point) const {
        const RaycastResult hit = events.Raycast(point);
        return hit.isValid() ? hit.gameObject->GetComponentInParent<NumberedBrick>() : nullptr;
    }

    EventSystem events;
};

TEST_F(Get11SceneTest, TheShippedBoardIsFiveByFiveAndTakesTapsOnItsBricksOnly) {
    LogCapture log;
    const Get11Layout layout = Get11Scene::LoadLayout();
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_EQ(layout.columns, 5);
    EXPECT_EQ(layout.rows, 5);
    EXPECT_GE(layout.coinProbability, 0.0f);
    EXPECT_LE(layout.coinProbability, 1.0f);
    Open(layout);
    Frames(1);
    // Every cell's centre reaches its own brick.
    for (std::int32_t x = 0; x < 5; ++x) {
        for (std::int32_t y = 0; y < 5; ++y) {
            const NumberedBrick* brick = game->field.at(x, y).Get();
            EXPECT_EQ(HitAt(WorldCentre(brick->gameObject())), brick) << x << ", " << y;
        }
    }
    // The board clips what lies above it: a brick parked where new bricks drop in from is
    // neither drawn over the screen above nor tapped there.
    GameObject& area = game->fieldTransform->parent()->gameObject();
    EXPECT_NE(area.GetComponent<RectMask>(), nullptr);
    NumberedBrick& top = *game->field.at(2, 4).Get();
    // Row 6 lies two rows above the top row, 4. Only the brick's position changes; the field still
    // holds it at (2, 4).
    top.rectTransform().anchoredPosition = game->GetBrickPosition({2.0f, 6.0f});
    Frames(1);
    EXPECT_EQ(HitAt(WorldCentre(top.gameObject())), nullptr);
}

// Each case must log an error and still give a usable layout. Unreadable text and a bad size end
// with the default chance of 0.1, but a chance of 1.5 is cut to 1.0.
TEST_F(Get11SceneTest, AnUnusableLayoutFallsBackToTheBuiltInOne) {
    const struct {
        const char* name;
        const char* text;
        float coinProbability;
    } cases[] = {
        {"damaged", R"({"columns":)", 0.1f},
        {"a board of one column", R"({"columns":1,"rows":5})", 0.1f},
        {"a chance above one", R"({"coinProbability":1.5})", 1.0f},
    };
    for (const auto& c : cases) {
        WriteAsset("Games/Get11.json", c.text);
        // A fresh capture per case, so an error logged by an earlier one can't satisfy this check.
        LogCapture log;
        const Get11Layout layout = Get11Scene::LoadLayout();
        EXPECT_FALSE(log.Errors().empty()) << c.name;
        EXPECT_EQ(layout.columns, 5) << c.name;
        EXPECT_FLOAT_EQ(layout.coinProbability, c.coinProbability) << c.name;
    }
}

// Nothing on this board is a figure: a figure booster would find no target and be used
// up for nothing.
TEST_F(Get11SceneTest, ThePresetOffersNoFigureBooster) {
    const auto list = GamePresetsList::Load();
    ASSERT_TRUE(list.has_value());
    const auto preset = std::find_if(list->presets.begin(), list->presets.end(),
                                     [](const GamePreset& p) { return p.name == "Get11"; });
    ASSERT_NE(preset, list->presets.end());
    EXPECT_EQ(preset->gamePrefab, Get11Scene::kTemplate);
    // Without this, an empty list would let the loop below pass without checking anything.
    EXPECT_FALSE(preset->BoosterConfigs().empty());
    for (const auto& config : preset->BoosterConfigs())
        EXPECT_NE(config.booster->Type, BoosterType::RemoveFigure);
}

}  // namespace
}  // namespace brickyard
