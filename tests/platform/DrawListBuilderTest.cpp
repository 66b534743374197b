/*
 * Builds small UI scenes and compares the draw list made from them: the order of its commands,
 * what is left out, and the geometry, colour and clip each command carries. Labels whose text is
 * their own name make the order readable as a list of names. The expected values are in screen
 * units, after the scales, fades, masks and animation poses of the ancestors have been applied.
 * Building needs no frame, so a test can change the scene and build again at once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Animator.h"
#include "platform/Camera.h"
#include "platform/CanvasGroup.h"
#include "platform/DrawListBuilder.h"
#include "platform/RectMask.h"
#include "platform/Text.h"
#include "support/UiFixture.h"

namespace brickyard {
namespace {

using Names = std::vector<std::string>;

class DrawListBuilderTest : public test::UiFixture {
protected:
    // A labelled box: its text names it in the draw list.
    Text& Label(const std::string& name, GameObject& parent, float x = 0, float y = 0) {
        auto& text = Box(name, parent, x, y, 100, 40).AddComponent<Text>();
        text.text = name;
        return text;
    }

    // Rebuilds the list on each call, so the result shows the scene as it stands now.
    Names Drawn() {
        Names names;
        for (const auto& command : DrawListBuilder::Build(*scene).commands) {
            names.push_back(command.kind == DrawCommand::Kind::Text ? command.text
                                                                    : command.sprite);
        }
        return names;
    }

    // Scaling and rotation go through float arithmetic, so positions are compared within 0.001.
    static void ExpectNear(Vec2 actual, Vec2 expected) {
        EXPECT_NEAR(actual.x, expected.x, 1e-3f);
        EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    }
};

TEST_F(DrawListBuilderTest, LayersBySortingOrderThenHierarchyPreOrder) {
    // Made before Screen on purpose: its order of 3 must put it last although it comes first in
    // the hierarchy.
    auto& top = Layer("Top", 3);
    auto& screen = Layer("Screen", 0);
    Label("T", top);
    auto& panel = Box("Panel", screen, 0, 0, 300, 300);
    Label("P1", panel);
    auto& sub = Box("Sub", panel, 0, 0, 100, 100);
    sub.AddComponent<Canvas>();  // no override: stays in the screen layer, in place
    Label("S1", sub);
    auto& popup = Box("Popup", panel, 0, 0, 100, 100);
    auto& popupCanvas = popup.AddComponent<Canvas>();
    popupCanvas.overrideSorting = true;
    popupCanvas.sortingOrder = 1;
    Label("U1", popup);
    Label("P2", panel);
    Label("S2", screen);
    auto& under = Box("Under", screen, 0, 0, 100, 100);
    auto& underCanvas = under.AddComponent<Canvas>();
    underCanvas.overrideSorting = true;
    underCanvas.sortingOrder = -1;
    Label("N1", under);

    // Under at -1 comes before the screen layer and Popup at 1 after it, though both hang inside
    // it. Sub has no override, so S1 keeps its place between P1 and P2.
    EXPECT_EQ(Drawn(), (Names{"N1", "P1", "S1", "P2", "S2", "U1", "T"}));

    popupCanvas.sortingOrder = 0;  // a tie with the screen layer: its canvas comes later
    EXPECT_EQ(Drawn(), (Names{"N1", "P1", "S1", "P2", "S2", "U1", "T"}));
    popupCanvas.sortingOrder = 5;
    // Order 5 passes Top's 3, so U1 is now drawn after T.
    EXPECT_EQ(Drawn(), (Names{"N1", "P1", "S1", "P2", "S2", "T", "U1"}));
    // Panel moves behind S2 and takes P1, S1 and P2 along. U1 stays last and N1 first, because
    // their own layers do not follow the place of their parents.
    panel.transform().SetAsLastSibling();
    EXPECT_EQ(Drawn(), (Names{"N1", "S2", "P1", "S1", "P2", "T", "U1"}));
}

TEST_F(DrawListBuilderTest, WhatIsNotShownIsNotDrawn) {
    // Each label below but the first and the last is left out for a reason of its own: component
    // disabled, object inactive, alpha zero, no text, a disabled canvas above it, an inactive
    // parent, or no canvas at all.
    auto& screen = Layer("Screen");
    Label("Shown", screen);
    Label("Disabled", screen).SetEnabled(false);
    Label("Inactive", screen).gameObject().SetActive(false);
    Label("Transparent", screen).color = Color::White().WithAlpha(0.0f);
    Label("Empty", screen).text.clear();
    auto& hidden = Box("HiddenLayer", screen, 0, 0, 10, 10);
    hidden.AddComponent<Canvas>().SetEnabled(false);
    Label("UnderDisabledCanvas", hidden);
    auto& inactiveParent = Box("InactiveParent", screen, 0, 0, 10, 10);
    Label("UnderInactive", inactiveParent);
    inactiveParent.SetActive(false);
    auto& loose = Make("NoCanvas");
    Label("Loose", loose);
    // A canvas further down a branch without one opens a screen layer of its own.
    auto& deep = Box("Deep", loose, 0, 0, 10, 10);
    deep.AddComponent<Canvas>();
    Label("InDeepLayer", deep);

    EXPECT_EQ(Drawn(), (Names{"Shown", "InDeepLayer"}));
}

TEST_F(DrawListBuilderTest, PrimitivesCarryWorldGeometryAndEveryFade) {
    auto& screen = Layer("Screen");
    auto& panel = Box("Panel", screen, 100, 200, 400, 400);
    // Doubles the sizes and offsets of everything below the panel, font size included.
    panel.transform().localScale = {2.0f, 2.0f, 1.0f};
    auto& group = panel.AddComponent<CanvasGroup>();
    group.alpha = 0.5f;
    auto& brick = Box("Brick", panel, 10, 20, 50, 40);
    brick.transform().pivot = {0.5f, 0.5f};
    brick.transform().localRotation = 30.0f;
    auto& image = brick.AddComponent<Image>();
    image.color = {1.0f, 0.5f, 0.25f, 0.8f};
    image.cornerRadius = 0.25f;
    auto& icon = Box("Icon", brick, 0, 0, 10, 10).AddComponent<Image>();
    icon.sprite = "Coin";
    auto& label = Box("Label", brick, 0, 0, 50, 40).AddComponent<Text>();
    label.text = "2048";
    label.fontSize = 20;
    label.alignment = TextAlign::Right;
    label.bold = true;
    Camera::main().backgroundColor = Color::Black();

    const DrawList list = DrawListBuilder::Build(*scene);
    // The main camera is shared with other tests. The background is put back here because the
    // ASSERT below can leave the test early.
    Camera::main().backgroundColor = DrawList{}.background;
    EXPECT_EQ(list.background, Color::Black());
    ASSERT_EQ(list.commands.size(), 3u);

    const DrawCommand& body = list.commands[0];
    EXPECT_EQ(body.kind, DrawCommand::Kind::RoundedRect);
    // The pivot (the centre) sits at panel origin + 2 * (10, 20).
    ExpectNear(body.center, {120, 240});
    ExpectNear(body.size, {100, 80});
    EXPECT_NEAR(body.rotation, 30.0f, 1e-3f);
    EXPECT_NEAR(body.cornerRadius, 20.0f, 1e-3f);  // a quarter of the shorter drawn side
    // The brick's own alpha of 0.8 times the group's 0.5 gives 0.4; red, green and blue are not
    // faded.
    EXPECT_EQ(body.color, (Color{1.0f, 0.5f, 0.25f, 0.4f}));
    EXPECT_FALSE(body.clip.has_value());

    EXPECT_EQ(list.commands[1].kind, DrawCommand::Kind::Sprite);
    EXPECT_EQ(list.commands[1].sprite, "Coin");
    // The icon hangs under Brick, yet the panel's scale still reaches it: 10 becomes 20.
    ExpectNear(list.commands[1].size, {20, 20});

    const DrawCommand& text = list.commands[2];
    EXPECT_EQ(text.kind, DrawCommand::Kind::Text);
    EXPECT_EQ(text.text, "2048");
    EXPECT_NEAR(text.fontSize, 40.0f, 1e-3f);  // grows with the scale
    EXPECT_EQ(text.align, TextAlign::Right);
    EXPECT_TRUE(text.bold);
    // The group sits two levels up, on Panel, and fades the label too.
    EXPECT_FLOAT_EQ(text.color.a, 0.5f);
}

TEST_F(DrawListBuilderTest, MasksClipTheirSubtreeAndIntersect) {
    auto& screen = Layer("Screen");
    auto& outer = Box("Outer", screen, 100, 100, 300, 300);
    outer.AddComponent<RectMask>();
    auto& inner = Box("Inner", outer, 200, 200, 300, 300);  // reaches past the outer mask
    inner.AddComponent<RectMask>();
    Label("A", outer);
    Label("B", inner);
    Label("Free", screen);

    const DrawList list = DrawListBuilder::Build(*scene);
    ASSERT_EQ(list.commands.size(), 3u);
    // Inner was added to Outer before A, so pre-order reaches B first.
    EXPECT_EQ(list.commands[0].text, "B");
    // Inner starts at 100 + 200 = 300 and would reach 600, but Outer ends at 400. The two masks
    // share the square from 300 to 400, so B is clipped to 100 by 100.
    EXPECT_EQ(list.commands[0].clip, (ScreenRect{300, 300, 100, 100}));
    EXPECT_EQ(list.commands[1].clip, (ScreenRect{100, 100, 300, 300}));
    EXPECT_FALSE(list.commands[2].clip.has_value());
}

TEST_F(DrawListBuilderTest, AnimationPoseShowsOnTheSubtreeWithoutTouchingLayout) {
    auto& screen = Layer("Screen");
    auto& brick = Box("Brick", screen, 100, 100, 100, 100);
    brick.transform().pivot = {0.5f, 0.5f};
    auto& body = brick.AddComponent<Image>();
    body.color = {0.0f, 0.0f, 1.0f, 1.0f};
    Label("Label", brick, -50, -50);
    auto& animator = brick.AddComponent<Animator>();
    // The clip has one key per channel, at time 0, so the pose is in force right after Play, with
    // no frame run.
    animator.SetClip("Pose", AnimationClip{}
                                 .Holding()
                                 .UniformScaleKey(0, 0.5f)
                                 .OffsetKey(0, {10, 0})
                                 .AlphaKey(0, 0.5f)
                                 .TintKey(0, {1.0f, 1.0f, 1.0f, 0.5f}));
    animator.Play("Pose");

    const DrawList list = DrawListBuilder::Build(*scene);
    ASSERT_EQ(list.commands.size(), 2u);
    // The offset of 10 moves the pivot from 100 to 110. Scaling by 0.5 around that centred pivot
    // halves the size and leaves the centre where it is.
    ExpectNear(list.commands[0].center, {110, 100});
    ExpectNear(list.commands[0].size, {50, 50});
    // The tint's alpha is the share of tint mixed in: half of white lifts red and green from 0 to
    // 0.5 and leaves blue at 1. The alpha of 0.5 comes from the alpha key.
    EXPECT_EQ(list.commands[0].color, (Color{0.5f, 0.5f, 1.0f, 0.5f}));
    ExpectNear(list.commands[1].size, {50, 20});  // the child shrinks with it
    // Layout and the game's colour are untouched.
    EXPECT_EQ(brick.transform().localScale, Vec3{});
    EXPECT_EQ(brick.transform().anchoredPosition, (Vec2{100, 100}));
    EXPECT_EQ(body.color, (Color{0.0f, 0.0f, 1.0f, 1.0f}));
    // Taps follow what is drawn: the shrunken brick no longer covers its old corner.
    EXPECT_EQ(HitAt(55, 140), "");
    // The brick is laid out from 50 to 150 on both axes. The pose draws it from 85 to 135 across
    // and 75 to 125 down, so (55, 140) misses it and this point hits.
    EXPECT_EQ(HitAt(110, 100), "Brick");
}

TEST_F(DrawListBuilderTest, SameSceneSameList) {
    auto& screen = Layer("Screen");
    // The labels are 100 by 40 and shifted by only 10 and 5 each, so they overlap and a change of
    // order would alter the picture.
    for (int i = 0; i < 5; ++i) Label(std::string("L").append(std::to_string(i)), screen, 10.0f * i, 5.0f * i);
    EXPECT_EQ(DrawListBuilder::Build(*scene), DrawListBuilder::Build(*scene));
}

}  // namespace
}  // namespace brickyard
