#include <gtest/gtest.h>

#include <vector>

#include "framework/BrickTemplates.h"
#include "framework/FigureController.h"
#include "framework/FigureSlots.h"
#include "framework/support/BrickFixture.h"
#include "platform/Resources.h"

namespace brickyard {
namespace {

class FigureSlotsTest : public test::BrickFixture {
protected:
    FigureController& AddSlot(const char* name) {
        GameObject& object = scene->CreateGameObject(name, board);
        object.rectTransform().sizeDelta = {160.0f, 160.0f};
        FigureController& slot = object.AddComponent<FigureController>();
        slots.emplace_back(slot);
        return slot;
    }
    const Template& Brick() const {
        return *Resources::LoadTemplate(BrickTemplates::kNumberedBrick);
    }

    FigureSlots::Slots slots;
};

// An L of three bricks: they are laid out bottom row first, left to right, a quarter of
// the slot apart (four cells across), and painted in that order.
TEST_F(FigureSlotsTest, BricksAreLaidOutBottomRowFirstAndPaintedInThatOrder) {
    FigureController& slot = AddSlot("0");
    int painted = 0;
    FigureSlots::Build(slot, Brick(), {{1, 0}, {1, 1}}, 0.0f, 4,
                       [&](NumberedBrick& brick) { brick.SetNumber(++painted); });
    ASSERT_EQ(slot.bricks.size(), 3u);
    const auto at = [&](std::size_t i) { return slot.bricks[i]->rectTransform().anchoredPosition; };
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(slot.bricks[i]->Number(), static_cast<int>(i) + 1);
    EXPECT_EQ(at(1) - at(0), (Vec2{40.0f, 0.0f})) << "the second brick right of the first";
    EXPECT_EQ(at(2) - at(0), (Vec2{0.0f, 40.0f})) << "the top brick above the first";
}

// The driver's list: a used slot is null; a waiting one lists its slot, shape, turn, the
// game's own members and its path, in that order.
TEST_F(FigureSlotsTest, TheReportListsEveryWaitingFigureInOrder) {
    FigureController& waiting = AddSlot("0");
    AddSlot("1");
    FigureSlots::Build(waiting, Brick(), {{1}}, 90.0f, 4, [](NumberedBrick&) {});
    const Json report = FigureSlots::Report(slots, {3, -1}, {90.0f, 0.0f},
                                            [](const FigureController& figure, Json& entry) {
                                                entry["bricks"] = figure.bricks.size();
                                            });
    EXPECT_EQ(report.dump(), R"([{"slot":0,"shape":3,"rotation":90.0,"bricks":1,"path":")" +
                                 waiting.gameObject().Path() + R"("},null])");
    EXPECT_TRUE(FigureSlots::AllUsed({slots[1]}));
    EXPECT_FALSE(FigureSlots::AllUsed(slots));
    EXPECT_EQ(FigureSlots::IndexOf(slots, waiting), 0);
}

}  // namespace
}  // namespace brickyard
