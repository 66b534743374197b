/*
 * Checks brick tiles built from named templates: what a fresh instance carries, how a tile follows
 * the theme, and how a tap reaches its listeners. The fixture puts a canvas and a raycaster on the
 * board, so pointer input dispatched through its event system can be hit-tested against the
 * bricks. Place creates and positions a brick, Frames lets the scene run, and Tap then sends input
 * at one point. Listeners write into locals captured by reference, which the tests compare
 * afterwards.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/Brick.h"
#include "framework/BrickTemplates.h"
#include "framework/NumberedBrick.h"
#include "framework/support/BrickFixture.h"
#include "platform/Canvas.h"
#include "platform/EventSystem.h"
#include "platform/GraphicRaycaster.h"

namespace brickyard {
namespace {

class BrickTest : public test::BrickFixture {
protected:
    // The base fixture is constructed first, so scene and board already exist when the event
    // system is bound and the board gets its components.
    BrickTest() : events(*scene) {
        events.Install();
        board->AddComponent<Canvas>();
        board->AddComponent<GraphicRaycaster>();
    }

    // Placed as the games place bricks: anchored at the board's lower-left corner.
    template <class T>
    T& Place(const char* templateName, Vec2 position) {
        auto& brick = Instantiate<T>(*Resources::LoadTemplate(templateName), board);
        // With the anchor in the corner, position counts from the board's lower left: {36, 36}
        // puts a centred 72-unit tile exactly into that corner.
        brick.rectTransform().SetAnchors({0, 0});
        brick.rectTransform().anchoredPosition = position;
        return brick;
    }

    // Press and release go out at the same point with no frame between them, so the pair makes a
    // click and not a drag.
    void Tap(Vec2 p) {
        events.DispatchNow(PointerInput{PointerInput::Phase::Down, p});
        events.DispatchNow(PointerInput{PointerInput::Phase::Up, p});
    }

    EventSystem events;
};

TEST_F(BrickTest, NumberedBrickTemplateCarriesEverythingTheGamesUse) {
    ASSERT_TRUE(Resources::HasTemplate("NumberedBrick"));
    const Template& source = *Resources::LoadTemplate("NumberedBrick");
    EXPECT_EQ(source.pivot(), (Vec2{0.5f, 0.5f}));
    auto& brick = Instantiate<NumberedBrick>(source, board);
    EXPECT_EQ(brick.rectTransform().pivot, (Vec2{0.5f, 0.5f}));
    EXPECT_EQ(brick.rectTransform().sizeDelta, (Vec2{72, 72}));
    EXPECT_FLOAT_EQ(brick.moveDuration, 0.1f);
    ASSERT_TRUE(brick.sprite);
    ASSERT_TRUE(brick.label);
    ASSERT_TRUE(brick.labelImage);
    ASSERT_TRUE(brick.animator);
    EXPECT_GT(brick.sprite->cornerRadius, 0.0f) << "a rounded tile";
    EXPECT_FALSE(brick.labelImage->enabled()) << "the picture shows only in picture themes";
    EXPECT_FALSE(brick.label->raycastTarget);
    EXPECT_FALSE(brick.labelImage->raycastTarget);
    for (const char* trigger : {"Land", "Merge", "Blink", "Default", "Destroy"}) {
        EXPECT_EQ(brick.animator->clips().count(trigger), 1u) << trigger;
    }
}

TEST_F(BrickTest, GamesRegisterTheirOwnSizeUnderTheirOwnName) {
    BrickTemplates::Style style;
    style.size = {128, 110};
    style.moveDuration = 0.05f;
    Resources::RegisterTemplate("NumberedBrickBig", BrickTemplates::NumberedBrick(style));
    auto& brick = Instantiate<NumberedBrick>(*Resources::LoadTemplate("NumberedBrickBig"), board);
    EXPECT_EQ(brick.rectTransform().sizeDelta, (Vec2{128, 110}));
    EXPECT_FLOAT_EQ(brick.moveDuration, 0.05f);
    // The resolved size equals the authored one, so the parent board adds nothing to it.
    EXPECT_EQ(brick.rectTransform().Size(), (Vec2{128, 110}));
}

TEST_F(BrickTest, EmptyBrickIsAPlainTappableTile) {
    ASSERT_TRUE(Resources::HasTemplate("EmptyBrick"));
    GameObject& marker = Instantiate(*Resources::LoadTemplate("EmptyBrick"), board);
    Brick* brick = marker.GetComponent<Brick>();
    ASSERT_NE(brick, nullptr);
    EXPECT_EQ(marker.GetComponent<NumberedBrick>(), nullptr);
    ASSERT_TRUE(brick->sprite);

    ThemePreset theme = TestTheme(LabelType::Text);
    theme.emptyColor = kGrey;
    Themes().SetCurrentTheme(theme);
    // A frame passes before the first colour check. The second theme change is checked without
    // one, so a brick that is already running has to recolour within SetCurrentTheme itself.
    Frames(1);
    EXPECT_EQ(brick->sprite->color, kGrey) << "in the theme's empty-cell colour";
    theme.emptyColor = kGreen;
    Themes().SetCurrentTheme(theme);
    EXPECT_EQ(brick->sprite->color, kGreen) << "and it follows a theme change";
}

TEST_F(BrickTest, TapRaisesPointerClickWithTheTappedBrick) {
    // The centres are 72 units apart, one tile width: the number covers x from 0 to 72 and the
    // marker follows on its right. A tap at 138 is therefore 30 units right of the marker's
    // centre.
    auto& numbered = Place<NumberedBrick>("NumberedBrick", {36, 36});
    auto& marker = Place<Brick>("EmptyBrick", {108, 36});
    std::vector<Brick*> tapped;
    numbered.PointerClick.Subscribe([&](Brick& b) { tapped.push_back(&b); }, numbered);
    marker.PointerClick.Subscribe([&](Brick& b) { tapped.push_back(&b); }, marker);
    Frames(1);

    Tap({36, 36});        // on the number: the label takes no taps, the tile does
    Tap({108 + 30, 36});  // near the marker's edge
    Tap({200, 200});      // nothing there
    EXPECT_EQ(tapped, (std::vector<Brick*>{&numbered, &marker}));
}

TEST_F(BrickTest, TapWithoutListenersAndAfterDestructionDoesNothing) {
    auto& quiet = Place<NumberedBrick>("NumberedBrick", {36, 36});
    Frames(1);
    Tap({36, 36});  // nobody listens: no event call at all
    int taps = 0;
    // Subscribed after the first tap, so that one is not counted. The tap right after Destroy
    // raises the count to 1, and the tap after the next frame has to leave it there.
    quiet.PointerClick.Subscribe([&](Brick&) { ++taps; });
    quiet.Destroy();
    Tap({36, 36});
    EXPECT_EQ(taps, 1) << "still there until the frame ends";
    Frames(1);
    Tap({36, 36});
    EXPECT_EQ(taps, 1);
}

}  // namespace
}  // namespace brickyard
