#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/BrickTemplates.h"
#include "framework/FigureController.h"
#include "framework/boosters/RemoveFigure.h"
#include "framework/support/ProgressFixture.h"
#include "platform/Scene.h"
#include "platform/Template.h"
#include "support/UiFixture.h"

namespace brickyard {
namespace {

constexpr float kSlotSize = 160.0f;
constexpr float kPitch = kSlotSize / 4;
constexpr Vec2 kHome{200.0f, 200.0f};
constexpr Vec3 kHomeScale{0.5f, 0.5f, 1.0f};
constexpr float kLift = 100.0f;
constexpr float kEpsilon = 1e-3f;

void ExpectNear(Vec2 actual, Vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, kEpsilon) << what;
    EXPECT_NEAR(actual.y, expected.y, kEpsilon) << what;
}

void ExpectScale(Vec3 actual, Vec3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, kEpsilon) << what;
    EXPECT_NEAR(actual.y, expected.y, kEpsilon) << what;
}

// A screen with one figure slot at the lower left, home at kHome (its centre, in world
// units as well, since the figure panel starts at the screen's origin) and half scale.
// A point of the slot that is not covered by bricks is where a tap reaches the slot.
class FigureControllerTest : public test::FreshProgress, public test::UiFixture {
protected:
    FigureControllerTest() {
        brickTemplate.emplace("NumberedBrick",
                              BrickTemplates::NumberedBrick({.size = {kPitch, kPitch}}));
        GameObject& canvas = Layer("Canvas");
        canvas.transform().Stretch();
        panel = &Box("Figures", canvas, 0, 0, 720, 400);
        {
            // Authored fields are in place before the slot wakes, as from a template.
            Scene::BuildScope build(*scene);
            GameObject& object = Make("Slot", panel);
            RectTransform& rect = object.transform();
            rect.SetAnchors({0, 0});
            rect.sizeDelta = {kSlotSize, kSlotSize};
            rect.anchoredPosition = kHome;
            rect.localScale = kHomeScale;
            object.AddComponent<Image>().color = Color{1, 1, 1, 0};
            slot = &object.AddComponent<FigureController>();
            slot->verticalOffset = kLift;
        }
        Make("Neighbour", panel);
        slot->PointerUp.Subscribe([this](FigureController& figure) {
            EXPECT_EQ(&figure, slot);
            journal.push_back("PointerUp");
        });
        slot->PointerClick.Subscribe([this](FigureController& figure) {
            EXPECT_EQ(&figure, slot);
            journal.push_back("PointerClick");
        });
        Frames(1);  // a frame has gone by, so glides take their first step with its time
    }

    // A brick of the figure at a place inside the slot, as the games lay them out.
    NumberedBrick& AddBrick(Vec2 position) {
        auto& brick = Instantiate<NumberedBrick>(*brickTemplate, &slot->gameObject());
        brick.rectTransform().SetAnchors({0.5f, 0.5f});
        brick.rectTransform().anchoredPosition = position;
        slot->bricks.emplace_back(brick);
        return brick;
    }
    // A bar of two across the slot's middle row, leaving its upper left corner free.
    void AddBar() {
        AddBrick({-kPitch / 2, 0});
        AddBrick({kPitch / 2, 0});
    }

    RectTransform& SlotRect() const { return slot->slotRect(); }
    // A point of the slot at home that no brick covers (half scale: 80 x 80 on screen).
    static constexpr Vec2 kBare{kHome.x - 30, kHome.y + 30};

    std::optional<Template> brickTemplate;
    GameObject* panel = nullptr;
    FigureController* slot = nullptr;
};

TEST_F(FigureControllerTest, SlotKeepsItsAuthoredHomeOnCreation) {
    ExpectNear(slot->cachedPosition(), kHome, "home position");
    ExpectScale(slot->cachedScale(), kHomeScale, "home scale");
    ExpectNear(slot->targetPosition(), kHome, "target starts at home");
    ExpectNear(slot->offset(), {0, kLift}, "lift");
    EXPECT_FALSE(slot->IsBlocked());
}

TEST_F(FigureControllerTest, PressReleasedInPlaceReportsOnceEachAndReturnsHome) {
    AddBar();
    Down(kBare);
    EXPECT_EQ(SlotRect().GetSiblingIndex(), 1) << "drawn above the other slots while carried";
    EXPECT_TRUE(journal.empty()) << "a press alone reports nothing";
    Frames(2);
    EXPECT_GT(SlotRect().localScale->x, kHomeScale.x) << "growing towards full scale";

    Up(kBare);
    EXPECT_EQ(journal, (std::vector<std::string>{"PointerUp", "PointerClick"}));
    Advance(0.1);
    ExpectNear(SlotRect().anchoredPosition, kHome, "home again");
    ExpectScale(SlotRect().localScale, kHomeScale, "home scale again");
    EXPECT_EQ(scene->PendingRoutineCount(), 0u) << "both glides have ended";
    Frames(5);
    ExpectNear(SlotRect().anchoredPosition, kHome, "stays home");
    EXPECT_EQ(journal.size(), 2u);
}

TEST_F(FigureControllerTest, CarriedFigureGrowsAndFloatsAboveTheFinger) {
    AddBar();
    // The first glide step shows the figure where it was: at home, barely grown.
    Down(kBare);
    Frames(1);
    ExpectNear(SlotRect().anchoredPosition, Vec2::Lerp(kHome, kBare + Vec2{0, kLift}, 1.0f / 6),
               "the frame shows the first step");
    Advance(0.1);
    ExpectNear(SlotRect().anchoredPosition, kBare + Vec2{0, kLift}, "lifted above the finger");
    ExpectScale(SlotRect().localScale, {1, 1, 1}, "full scale");

    const Vec2 finger{400, 300};
    MoveTo({300, 250});
    MoveTo(finger);
    ExpectNear(SlotRect().anchoredPosition, kBare + Vec2{0, kLift}, "moves on the next frame");
    Frames(1);
    ExpectNear(SlotRect().anchoredPosition, finger + Vec2{0, kLift}, "follows the finger");
    Up(finger);
    EXPECT_EQ(journal, std::vector<std::string>{"PointerUp"}) << "a drop is not a tap";
    ExpectNear(SlotRect().anchoredPosition, finger + Vec2{0, kLift}, "the release moves nothing");
    Advance(0.1);
    ExpectNear(SlotRect().anchoredPosition, kHome, "glided home");
    ExpectScale(SlotRect().localScale, kHomeScale, "home scale");
}

TEST_F(FigureControllerTest, DragEndingOverTheSlotIsADropNotATap) {
    AddBar();
    Down(kBare);
    MoveTo(kBare + Vec2{40, 0});  // past the drag threshold
    MoveTo(kBare);
    Up(kBare);  // still over the slot's own picture
    EXPECT_EQ(journal, std::vector<std::string>{"PointerUp"});
}

TEST_F(FigureControllerTest, UsedSlotIgnoresPresses) {
    Down(kBare);
    MoveTo({400, 400});
    Frames(3);
    Up({400, 400});
    Down(kBare);
    Up(kBare);
    Frames(10);
    EXPECT_TRUE(journal.empty());
    ExpectNear(SlotRect().anchoredPosition, kHome, "not moved");
    ExpectScale(SlotRect().localScale, kHomeScale, "not scaled");
    EXPECT_EQ(SlotRect().GetSiblingIndex(), 0) << "not brought forward";
}

TEST_F(FigureControllerTest, BlockedSlotOnlyReportsTaps) {
    AddBar();
    // The games switch off the bricks' hit tests too, so a tap on a brick is the slot's.
    for (const auto& brick : slot->bricks) brick->sprite->raycastTarget = false;
    slot->SetIsBlocked(true);
    ASSERT_TRUE(slot->IsBlocked());

    Drag(kHome, {500, 500}, 4);
    Frames(10);
    EXPECT_TRUE(journal.empty()) << "no PointerUp from a blocked slot";
    ExpectNear(SlotRect().anchoredPosition, kHome, "not moved");
    ExpectScale(SlotRect().localScale, kHomeScale, "not scaled");

    Tap(kHome);
    EXPECT_EQ(journal, std::vector<std::string>{"PointerClick"});
    Frames(10);
    ExpectNear(SlotRect().anchoredPosition, kHome, "a tap moves nothing either");

    slot->SetIsBlocked(false);
    Tap(kHome);
    EXPECT_EQ(journal, (std::vector<std::string>{"PointerClick", "PointerUp", "PointerClick"}));
}

TEST_F(FigureControllerTest, TurnedFigureIsLiftedByItsLowestBrick) {
    // Two bricks stacked above the slot's centre: unturned the lower one is at the centre,
    // turned half round the upper one ends a pitch below it.
    NumberedBrick& centre = AddBrick({0, 0});
    NumberedBrick& upper = AddBrick({0, kPitch});
    slot->Rotate(180);
    EXPECT_FLOAT_EQ(SlotRect().localRotation, 180);
    EXPECT_FLOAT_EQ(centre.rectTransform().localRotation, -180) << "faces stay upright";
    EXPECT_FLOAT_EQ(upper.rectTransform().localRotation, -180);

    const Vec2 finger{kHome.x, kHome.y};
    Down(finger);
    ExpectNear(slot->targetPosition(), finger + Vec2{0, kPitch}, "raised by the lowest brick");
    Advance(0.1);
    ExpectNear(upper.rectTransform().position(), finger + Vec2{0, kLift},
               "lowest brick at the finger plus the lift");
    EXPECT_NEAR(centre.rectTransform().position().x, finger.x, kEpsilon) << "centred on the finger";
    Up(finger);

    slot->Rotate(90);
    EXPECT_FLOAT_EQ(SlotRect().localRotation, 90) << "a turn replaces the earlier one";
    EXPECT_FLOAT_EQ(upper.rectTransform().localRotation, -90);
}

TEST_F(FigureControllerTest, PlacementDuringPointerUpLeavesTheSlotHomeAtOnce) {
    AddBar();
    GameObject& board = Make("Board", panel);
    std::vector<Ref<NumberedBrick>> placed;
    slot->PointerUp.Subscribe([&](FigureController& figure) {
        for (const auto& brick : figure.bricks) {
            brick->gameObject().SetParent(&board);
            placed.push_back(brick);
        }
        figure.bricks.clear();
        figure.ResetPosition();
    });
    Down(kBare);
    Advance(0.05);
    MoveTo({500, 300});
    Frames(1);
    Up({500, 300});

    ExpectNear(SlotRect().anchoredPosition, kHome, "home at once");
    ExpectScale(SlotRect().localScale, kHomeScale, "home scale at once");
    EXPECT_TRUE(slot->bricks.empty());
    EXPECT_EQ(placed.size(), 2u);
    Frames(10);
    ExpectNear(SlotRect().anchoredPosition, kHome, "the return glide changes nothing");
    ExpectScale(SlotRect().localScale, kHomeScale, "nor does the scale glide");
    EXPECT_TRUE(placed[0] && placed[1]) << "the bricks now belong to the board";
}

TEST_F(FigureControllerTest, RemoveFigureDestroysTheBricksAndSendsTheSlotHome) {
    AddBar();
    const Ref<NumberedBrick> first = slot->bricks[0];
    Down(kBare);
    Advance(0.05);
    RemoveFigure::Execute(*slot);
    EXPECT_TRUE(slot->bricks.empty());
    ExpectNear(SlotRect().anchoredPosition, kHome, "home");
    ExpectScale(SlotRect().localScale, kHomeScale, "home scale");
    EXPECT_EQ(scene->PendingRoutineCount(), 0u) << "the lift is stopped";
    Frames(1);
    EXPECT_FALSE(first) << "bricks destroyed";
    Up(kBare);
    EXPECT_EQ(journal, std::vector<std::string>{}) << "an emptied slot reports nothing";
}

TEST_F(FigureControllerTest, RemoveFigureOnAnEmptySlotOnlyResetsIt) {
    SlotRect().anchoredPosition = {10, 20};
    SlotRect().localScale = {1, 1, 1};
    const std::size_t objects = scene->ObjectCount();
    RemoveFigure::Execute(*slot);
    Frames(1);
    ExpectNear(SlotRect().anchoredPosition, kHome, "home");
    ExpectScale(SlotRect().localScale, kHomeScale, "home scale");
    EXPECT_EQ(scene->ObjectCount(), objects) << "nothing destroyed";
}

TEST_F(FigureControllerTest, BrickPointersSkipDestroyedBricks) {
    AddBar();
    DestroyImmediate(slot->bricks[0]->gameObject());
    const std::vector<Brick*> live = slot->BrickPointers();
    ASSERT_EQ(live.size(), 1u);
    EXPECT_EQ(live[0], slot->bricks[1].Get());
}

}  // namespace
}  // namespace brickyard
