/*
 * Drives pointer and key input through an event system over small canvases and checks which
 * graphic is hit, which handlers are told and in what order. Probe components write the object's
 * name and the event to a shared journal, which the tests compare as a whole, so an extra
 * notification fails as surely as a missing one. Pointer helpers such as Tap and Drag act at once,
 * while input given to Feed waits for the next frame. Hit tests follow the drawing order
 * backwards, so what is drawn last is hit first.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/CanvasGroup.h"
#include "platform/DrawListBuilder.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/RectMask.h"
#include "platform/Scene.h"
#include "platform/Text.h"
#include "platform/Toggle.h"
#include "platform/UiDrawOrder.h"
#include "support/UiFixture.h"

namespace brickyard {
namespace {

using test::ClickProbe;
using test::DragProbe;
using test::PointerProbe;
using Journal = std::vector<std::string>;

class EventSystemTest : public test::UiFixture {};

TEST_F(EventSystemTest, LaterSiblingsAndChildrenAreOnTop) {
    auto& canvas = Layer("Canvas");
    auto& back = Box("Back", canvas, 0, 0, 400, 400);
    back.AddComponent<Image>();
    ImageBox("Child", back, 50, 50, 100, 100);
    ImageBox("Front", canvas, 300, 300, 200, 200);

    EXPECT_EQ(HitAt(20, 20), "Back");
    EXPECT_EQ(HitAt(100, 100), "Child");  // a child is drawn over its parent
    EXPECT_EQ(HitAt(350, 350), "Front");  // a later sibling over an earlier one's area
    EXPECT_EQ(HitAt(600, 600), "");       // the canvas itself draws nothing

    back.transform().SetAsLastSibling();  // now Back (and its child) come last
    // (350, 350) lies in both Back, which ends at 400, and Front, which starts at 300, so sibling
    // order alone decides.
    EXPECT_EQ(HitAt(350, 350), "Back");
}

TEST_F(EventSystemTest, HigherSortingOrderIsOnTopWhateverTheHierarchy) {
    auto& high = Layer("High", 5);
    auto& low = Layer("Low", 1);
    ImageBox("A", high, 0, 0, 200, 200);
    ImageBox("B", low, 0, 0, 200, 200);
    // Low was made after High, so the hierarchy alone would put B on top; order 5 against 1 puts A
    // there.
    EXPECT_EQ(HitAt(100, 100), "A");

    // A nested layer with its own order: above Low's later graphics, below High.
    auto& lifted = Box("Lifted", low, 100, 100, 200, 200);
    lifted.AddComponent<Image>();
    auto& liftedCanvas = lifted.AddComponent<Canvas>();
    liftedCanvas.overrideSorting = true;
    liftedCanvas.sortingOrder = 3;
    lifted.AddComponent<GraphicRaycaster>();
    ImageBox("AfterLifted", low, 150, 150, 300, 300);
    // The point lies in Lifted, from 100 to 300, and in AfterLifted, from 150 to 450, but outside
    // A. Order 3 beats Low's 1 although AfterLifted comes later in the hierarchy.
    EXPECT_EQ(HitAt(250, 250), "Lifted");
    // Here A covers the point as well, and High's 5 is above the lifted 3.
    EXPECT_EQ(HitAt(150, 150), "A");
    EXPECT_EQ(HitAt(400, 400), "AfterLifted");

    // Equal orders: hierarchy order of the canvases decides.
    liftedCanvas.sortingOrder = 1;
    EXPECT_EQ(HitAt(250, 250), "Lifted");  // its canvas comes after Low's
    // Now below Low's order of 1, so Low's own graphics cover it.
    liftedCanvas.sortingOrder = 0;
    EXPECT_EQ(HitAt(250, 250), "AfterLifted");
}

TEST_F(EventSystemTest, RaycastSwitchesLetTapsThrough) {
    auto& canvas = Layer("Canvas");
    ImageBox("Below", canvas, 0, 0, 300, 300);
    auto& cover = ImageBox("Cover", canvas, 0, 0, 300, 300);
    EXPECT_EQ(HitAt(10, 10), "Cover");

    // Each switch is put back before the next is tried, so every answer of "Below" comes from one
    // switch alone.
    cover.raycastTarget = false;
    EXPECT_EQ(HitAt(10, 10), "Below");
    cover.raycastTarget = true;

    auto& group = cover.gameObject().AddComponent<CanvasGroup>();
    group.blocksRaycasts = false;
    EXPECT_EQ(HitAt(10, 10), "Below");
    group.blocksRaycasts = true;

    cover.SetEnabled(false);
    EXPECT_EQ(HitAt(10, 10), "Below");
    cover.SetEnabled(true);
    cover.gameObject().SetActive(false);
    EXPECT_EQ(HitAt(10, 10), "Below");
    cover.gameObject().SetActive(true);

    // A transparent graphic is invisible but still takes taps, as a tap blocker does.
    cover.color = Color::Clear();
    EXPECT_EQ(HitAt(10, 10), "Cover");
}

TEST_F(EventSystemTest, LayerWithoutRaycasterTakesNoTaps) {
    auto& taps = Layer("Taps", 0);
    auto& shown = Layer("ShownOnly", 1, /*raycaster=*/false);
    ImageBox("Under", taps, 0, 0, 100, 100);
    ImageBox("Over", shown, 0, 0, 100, 100);
    // Over is in the higher layer and drawn on top, yet without a raycaster it lets the tap
    // through.
    EXPECT_EQ(HitAt(50, 50), "Under");
    // A graphic drawn under no canvas at all is neither drawn nor hit.
    auto& loose = Make("Loose");
    loose.AddComponent<Image>();
    // Stretched so that its size is no reason for the miss; only the lack of a canvas is.
    loose.transform().Stretch();
    EXPECT_EQ(HitAt(50, 50), "Under");
}

TEST_F(EventSystemTest, MaskClipsTaps) {
    auto& canvas = Layer("Canvas");
    auto& viewport = Box("Viewport", canvas, 0, 0, 100, 100);
    viewport.AddComponent<RectMask>();
    ImageBox("Wide", viewport, 0, 0, 300, 100);
    EXPECT_EQ(HitAt(50, 50), "Wide");
    // Wide reaches to 300, but the mask ends at 100. The viewport has no graphic of its own, so
    // nothing else is hit.
    EXPECT_EQ(HitAt(200, 50), "");
}

TEST_F(EventSystemTest, RotatedAndScaledRectanglesAreHitWhereTheyAreDrawn) {
    auto& canvas = Layer("Canvas");
    auto& box = Box("Box", canvas, 300, 300, 200, 20);
    box.transform().pivot = {0.5f, 0.5f};
    box.transform().localRotation = 90.0f;  // now 20 wide and 200 tall around (300, 300)
    box.AddComponent<Image>();
    // The turned box covers 290 to 310 across and 200 to 400 down. This point would miss the
    // unturned box, and the next one would have hit it.
    EXPECT_EQ(HitAt(300, 390), "Box");
    EXPECT_EQ(HitAt(390, 300), "");
    // The scale acts along the box's own axes. Its height of 20 becomes 60 and, after the quarter
    // turn, lies across the screen from 270 to 330, so x = 325 hits.
    box.transform().localScale = {1.0f, 3.0f, 1.0f};  // 60 wide on screen
    EXPECT_EQ(HitAt(325, 300), "Box");
}

TEST_F(EventSystemTest, ScreenPointsGoThroughTheMainCamera) {
    auto& canvas = Layer("Canvas");
    ImageBox("Box", canvas, 100, 100, 50, 50);
    Camera::main().SetMapping(2.0f, {10.0f, 0.0f});
    // The mapping is scale 2 and an offset of (10, 0), so screen point (250, 240) leads back to
    // (120, 120), inside the box. The unscaled point (120, 120) leads to (55, 60), outside it.
    const std::string scaled = HitAt(2 * 120 + 10, 2 * 120);
    const std::string unscaled = HitAt(120, 120);
    // The main camera is shared, so the plain mapping is restored as soon as both answers are
    // taken.
    Camera::main().SetMapping(1.0f, {0.0f, 0.0f});
    EXPECT_EQ(scaled, "Box");
    EXPECT_EQ(unscaled, "");
}

// A scene of many overlapping graphics in several layers: every hit test answers with the
// last drawn element under the point, so drawing and taps can never disagree.
TEST_F(EventSystemTest, HitTestAgreesWithTheDrawingOrder) {
    auto& a = Layer("A", 2);
    auto& b = Layer("B", 0);
    auto& c = Layer("C", 2);
    GameObject* parents[] = {&a, &b, &c};
    int made = 0;
    for (int i = 0; i < 60; ++i) {
        GameObject& parent = *parents[i % 3];
        // Multiplying and taking the remainder scatters the images without random numbers, so each
        // run tests the same overlaps.
        auto& image = ImageBox(std::string("I").append(std::to_string(made++)), parent,
                               static_cast<float>((i * 53) % 500),
                               static_cast<float>((i * 97) % 900), 120, 160);
        image.raycastTarget = i % 7 != 0;
        if (i % 5 == 0) {
            auto& nested = image.gameObject().AddComponent<Canvas>();
            nested.overrideSorting = i % 10 == 0;
            nested.sortingOrder = (i * 3) % 5;
            // Some nested canvases go without a raycaster, so the scene also has graphics that are
            // drawn but cannot be tapped.
            if (i % 4 != 0) image.gameObject().AddComponent<GraphicRaycaster>();
        }
        ImageBox(std::string("I").append(std::to_string(made++)), image.gameObject(), 30, 30, 80,
                 80)
            .raycastTarget = i % 3 != 0;
    }
    const auto elements = UiDrawOrder::Collect(*scene);
    // 60 rounds with a parent and a child image each; the canvases themselves add no element.
    ASSERT_EQ(elements.size(), 120u);
    // A grid of 30 rows and 24 columns, 720 points in all.
    for (float y = 5; y < 1100; y += 37) {
        for (float x = 5; x < 700; x += 29) {
            const Graphic* expected = nullptr;
            // Goes from the last drawn element to the first and takes the first raycastable one
            // that contains the point. expected stays null where there is none, and HitTest must
            // then return null too.
            for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
                if (it->raycastable && it->Contains({x, y})) {
                    expected = it->graphic;
                    break;
                }
            }
            ASSERT_EQ(DrawListBuilder::HitTest(*scene, {x, y}), expected) << x << "," << y;
        }
    }
}

TEST_F(EventSystemTest, NotificationsGoToTheNearestAncestorThatHandlesThem) {
    auto& canvas = Layer("Canvas");
    auto& slot = Box("Slot", canvas, 0, 0, 400, 400);
    slot.AddComponent<PointerProbe>(journal);
    ImageBox("Brick", slot, 10, 10, 100, 100);
    auto& own = ImageBox("OwnBrick", slot, 200, 200, 100, 100);
    own.gameObject().AddComponent<ClickProbe>(journal);

    // The brick under the pointer has no handler, so all three notifications climb to Slot.
    Tap({50, 50});
    EXPECT_EQ(journal, (Journal{"Slot.Down", "Slot.Up", "Slot.Click"}));

    // OwnBrick handles clicks but not presses: the press is the slot's, so the release
    // over OwnBrick clicks nothing (a click needs the same handler for both).
    journal.clear();
    Tap({250, 250});
    EXPECT_EQ(journal, (Journal{"Slot.Down", "Slot.Up"}));

    // A disabled handler does not handle: the notification goes on up.
    journal.clear();
    slot.GetComponent<PointerProbe>()->SetEnabled(false);
    Tap({50, 50});
    EXPECT_TRUE(journal.empty());
    // With Slot's probe off, nobody above takes the press, so OwnBrick counts as pressed through
    // its click handler and the same tap now clicks.
    Tap({250, 250});
    EXPECT_EQ(journal, (Journal{"OwnBrick.Click"}));
}

TEST_F(EventSystemTest, ButtonTakesTheTapEvenUnderAPressableParent) {
    auto& canvas = Layer("Canvas");
    auto& panel = ImageBox("Panel", canvas, 0, 0, 400, 400).gameObject();
    panel.AddComponent<PointerProbe>(journal);
    auto& button = ImageBox("Button", panel, 10, 10, 100, 100).gameObject().AddComponent<Button>();
    int clicks = 0;
    button.onClick.Subscribe([&] { ++clicks; });
    Tap({50, 50});
    EXPECT_EQ(clicks, 1);
    // A plain click handler would lose the press to the panel, as OwnBrick does to Slot in the
    // test above. The button claims the press itself, so the panel hears nothing.
    EXPECT_TRUE(journal.empty());
    Tap({300, 300});
    EXPECT_EQ(journal, (Journal{"Panel.Down", "Panel.Up", "Panel.Click"}));
}

TEST_F(EventSystemTest, ReleaseElsewhereIsNoClick) {
    auto& canvas = Layer("Canvas");
    ImageBox("A", canvas, 0, 0, 100, 100).gameObject().AddComponent<PointerProbe>(journal);
    ImageBox("B", canvas, 200, 0, 100, 100).gameObject().AddComponent<PointerProbe>(journal);
    Down({50, 50});
    Up({250, 50});
    // The release goes to A, which was pressed, and not to B under the pointer.
    EXPECT_EQ(journal, (Journal{"A.Down", "A.Up"}));
}

TEST_F(EventSystemTest, DragBegunByAnotherObjectCancelsTheClick) {
    // A scrolling list: the list drags, the item inside it clicks.
    auto& canvas = Layer("Canvas");
    auto& list = ImageBox("List", canvas, 0, 0, 400, 400).gameObject();
    list.AddComponent<DragProbe>(journal);
    auto& item = ImageBox("Item", list, 0, 0, 400, 100).gameObject();
    item.AddComponent<PointerProbe>(journal);
    // A disabled probe takes neither press nor drag, so the item is left with its click handler
    // and the drag goes to the list.
    item.GetComponent<PointerProbe>()->SetEnabled(false);
    item.AddComponent<ClickProbe>(journal);

    Tap({50, 50});
    EXPECT_EQ(journal, (Journal{"Item.Click"}));

    journal.clear();
    Drag({50, 50}, {80, 50}, 3);  // back over the item at the end, yet no click
    // The moves reach 60, 70 and 80. The first is exactly 10 away, which is not past the
    // threshold; the second begins the drag and is also its first Drag, and the third is the
    // second Drag.
    EXPECT_EQ(journal, (Journal{"List.BeginDrag", "List.Drag", "List.Drag", "List.EndDrag"}));
}

// A control that takes both the press and the drag keeps its press through the drag:
// released over itself it still clicks, which is how a swipe control learns where a
// short swipe ended; released elsewhere it does not.
TEST_F(EventSystemTest, PressedObjectThatDragsKeepsItsPressThroughTheDrag) {
    auto& canvas = Layer("Canvas");
    auto& list = ImageBox("List", canvas, 0, 0, 400, 400).gameObject();
    list.AddComponent<DragProbe>(journal);
    ImageBox("Item", list, 0, 0, 400, 100).gameObject().AddComponent<PointerProbe>(journal);

    Drag({50, 50}, {50, 300}, 2);
    // The steps are 125 long, so the first move both begins the drag and reports it. The release
    // at y = 300 is over the list, below the item's end at 100, so there is no click.
    EXPECT_EQ(journal, (Journal{"Item.Down", "Item.BeginDrag", "Item.Drag", "Item.Drag", "Item.Up",
                                "Item.EndDrag"}));

    journal.clear();
    Drag({50, 50}, {100, 50}, 2);
    // The click comes between the release and the end of the drag, so a handler still sees the
    // drag as open when it is clicked.
    EXPECT_EQ(journal, (Journal{"Item.Down", "Item.BeginDrag", "Item.Drag", "Item.Drag", "Item.Up",
                                "Item.Click", "Item.EndDrag"}));
}

TEST_F(EventSystemTest, DragBeginsOnlyPastTheThreshold) {
    auto& canvas = Layer("Canvas");
    ImageBox("Figure", canvas, 0, 0, 400, 400).gameObject().AddComponent<PointerProbe>(journal);
    struct Case {
        float distance;
        bool drags;
    };
    for (const Case c :
         {Case{0, false}, Case{6, false}, Case{10, false}, Case{10.5f, true}, Case{40, true}}) {
        journal.clear();
        Down({100, 100});
        // 0.6 and 0.8 are the sides of a right triangle whose long side is 1, so the pointer ends
        // c.distance away on a slant: 10 moves it by (6, 8). The threshold measures that straight
        // distance, not the larger of the two sides.
        MoveTo({100 + c.distance * 0.6f, 100 + c.distance * 0.8f});
        Up({100 + c.distance * 0.6f, 100 + c.distance * 0.8f});
        const bool dragged =
            std::find(journal.begin(), journal.end(), "Figure.BeginDrag") != journal.end();
        EXPECT_EQ(dragged, c.drags) << c.distance;
    }
    events.dragThreshold = 50.0f;
    journal.clear();
    Drag({100, 100}, {140, 100}, 4);
    // 40 in all stays under the raised threshold of 50, so four moves still end as a plain click.
    EXPECT_EQ(journal, (Journal{"Figure.Down", "Figure.Up", "Figure.Click"}));
}

TEST_F(EventSystemTest, DragStaysWithTheObjectThatBeganItWhenThePointerLeaves) {
    auto& canvas = Layer("Canvas");
    ImageBox("Figure", canvas, 0, 0, 100, 100).gameObject().AddComponent<PointerProbe>(journal);
    ImageBox("Board", canvas, 0, 200, 700, 700).gameObject().AddComponent<PointerProbe>(journal);
    std::vector<Vec2> seen;
    // A second drag handler on the same object as the probe; both are told of each drag.
    struct Follower : Component, IDragHandler {
        std::vector<Vec2>* seen = nullptr;
        void OnDrag(PointerEventData& data) override { seen->push_back(data.position); }
    };
    canvas.Find("Figure")->AddComponent<Follower>().seen = &seen;

    Drag({50, 50}, {50, 650}, 3);
    EXPECT_EQ(journal, (Journal{"Figure.Down", "Figure.BeginDrag", "Figure.Drag", "Figure.Drag",
                                "Figure.Drag", "Figure.Up", "Figure.EndDrag"}));
    // Steps of 200 from y = 50. All three positions are below Figure, which ends at 100, and the
    // last two are well over Board, which is told nothing.
    EXPECT_EQ(seen, (std::vector<Vec2>{{50, 250}, {50, 450}, {50, 650}}));
}

TEST_F(EventSystemTest, EventDataDescribesThePointer) {
    auto& canvas = Layer("Canvas");
    std::vector<PointerEventData> log;
    // Pushes a copy at each notification, so an entry shows the data as it was then, whatever
    // later events change.
    struct Keeper : Component, IPointerDownHandler, IDragHandler, IPointerUpHandler {
        std::vector<PointerEventData>* log = nullptr;
        void OnPointerDown(PointerEventData& d) override { log->push_back(d); }
        void OnDrag(PointerEventData& d) override { log->push_back(d); }
        void OnPointerUp(PointerEventData& d) override { log->push_back(d); }
    };
    auto& slot = Box("Slot", canvas, 0, 0, 300, 300);
    slot.AddComponent<Keeper>().log = &log;
    ImageBox("Brick", slot, 0, 0, 100, 100);
    Drag({50, 50}, {50, 250}, 2);
    // One press, two drags at y = 150 and y = 250, and one release.
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0].pointerPress, &slot);
    // The raw press is the graphic that was hit, while pointerPress is the ancestor that handled
    // it.
    EXPECT_EQ(log[0].rawPointerPress->name(), "Brick");
    EXPECT_EQ(log[0].pointerDrag, &slot);
    EXPECT_FALSE(log[0].dragging);
    EXPECT_EQ(log[2].position, (Vec2{50, 250}));
    EXPECT_EQ(log[2].pressPosition, (Vec2{50, 50}));
    // Measured from the previous move at y = 150; the press was 200 away.
    EXPECT_EQ(log[2].delta, (Vec2{0, 100}));
    EXPECT_TRUE(log[2].dragging);
    EXPECT_EQ(log[2].pointerCurrentRaycast.gameObject, nullptr);  // off the brick: nothing there
    // The raycast of the press is kept until the release, although the pointer has left the brick
    // by then.
    EXPECT_EQ(log[3].pointerPressRaycast.gameObject->name(), "Brick");
}

// The booster blocker: a full-screen image above the board takes every tap until a
// target is lifted above it with its own layer, which SortingOrderApplier does by adding
// a Canvas and a GraphicRaycaster, and destroys both at the end of the frame to lower it.
TEST_F(EventSystemTest, BlockerSwallowsTapsUntilATargetIsLiftedAboveIt) {
    auto& canvas = Layer("Canvas");
    auto& board = Box("Board", canvas, 60, 300, 600, 600);
    ImageBox("Brick0", board, 0, 0, 100, 100).gameObject().AddComponent<ClickProbe>(journal);
    ImageBox("Brick1", board, 100, 0, 100, 100).gameObject().AddComponent<ClickProbe>(journal);
    auto& blocker = ImageBox("Blocker", canvas, 0, 0, 720, 1280).gameObject();
    auto& blockerLayer = blocker.AddComponent<Canvas>();
    blockerLayer.overrideSorting = true;
    blockerLayer.sortingOrder = 5;
    blocker.AddComponent<GraphicRaycaster>();
    blocker.GetComponent<Image>()->color = Color::Black().WithAlpha(0.6f);
    // The centres of the two bricks: the board's corner (60, 300) plus (50, 50), and 100 further
    // right for the second.
    const Vec2 brick0{110, 350}, brick1{210, 350};

    Tap(brick0);
    Tap(brick1);
    EXPECT_TRUE(journal.empty());

    GameObject& lifted = *board.Find("Brick0");
    auto& lift = lifted.AddComponent<Canvas>();
    lift.overrideSorting = true;
    lift.sortingOrder = 10;
    auto& receiver = lifted.AddComponent<GraphicRaycaster>();
    Tap(brick0);
    Tap(brick1);
    // Only Brick0 was lifted; Brick1 is still under the blocker, which takes its tap.
    EXPECT_EQ(journal, (Journal{"Brick0.Click"}));

    // Lowered: both go at the end of the frame; until then the target is still lifted.
    journal.clear();
    Destroy(receiver);
    Destroy(lift);
    Tap(brick0);
    EXPECT_EQ(journal, (Journal{"Brick0.Click"}));
    Frames(1);
    journal.clear();
    Tap(brick0);
    // The frame has carried out both Destroy calls, so the brick is back in the canvas's layer at
    // order 0, under the blocker's 5.
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(HitAt(brick0.x, brick0.y), "Blocker");

    // The drawing order agrees: the lifted brick is drawn after the blocker, and back under it.
    auto drawnAfterBlocker = [&] {
        // The list is in drawing order, so meeting the blocker before the brick means the brick is
        // drawn over it. The list is collected anew on each call, because the layers change
        // between the two uses.
        const auto elements = UiDrawOrder::Collect(*scene);
        bool blockerSeen = false;
        for (const auto& e : elements) {
            if (&e.graphic->gameObject() == &blocker) blockerSeen = true;
            if (&e.graphic->gameObject() == &lifted) return blockerSeen;
        }
        return false;
    };
    EXPECT_FALSE(drawnAfterBlocker());
    lifted.AddComponent<Canvas>().overrideSorting = true;
    lifted.GetComponent<Canvas>()->sortingOrder = 10;
    EXPECT_TRUE(drawnAfterBlocker());
    EXPECT_EQ(HitAt(brick0.x, brick0.y), "Blocker");  // drawn above, but no raycaster yet
}

TEST_F(EventSystemTest, NonInteractableButtonIgnoresAndSwallowsTaps) {
    auto& canvas = Layer("Canvas");
    auto& panel = ImageBox("Panel", canvas, 0, 0, 400, 400).gameObject();
    panel.AddComponent<ClickProbe>(journal);
    auto& image = ImageBox("Button", panel, 0, 0, 100, 100);
    auto& button = image.gameObject().AddComponent<Button>();
    int clicks = 0;
    button.onClick.Subscribe([&] { ++clicks; });

    button.SetInteractable(false);
    Tap({50, 50});
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(journal.empty());  // the tap does not fall through to the panel
    // The button dims the image through its display colour, which returns to white as soon as it
    // is interactable again.
    EXPECT_LT(image.DisplayColor().a, 1.0f);

    button.SetInteractable(true);
    Tap({50, 50});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(image.DisplayColor(), Color::White());

    // A disabled button handles nothing; the tap goes on to the panel.
    button.SetEnabled(false);
    Tap({50, 50});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(journal, (Journal{"Panel.Click"}));
}

TEST_F(EventSystemTest, ToggleFlipsOnTapAndReportsTheValue) {
    auto& canvas = Layer("Canvas");
    auto& toggle = ImageBox("Toggle", canvas, 0, 0, 100, 100).gameObject().AddComponent<Toggle>();
    auto& check = ImageBox("Check", toggle.gameObject(), 20, 20, 60, 60);
    toggle.graphic = &check;
    // Sets the starting value before anyone listens, so the two taps below go from off to on and
    // back to off.
    toggle.SetIsOnWithoutNotify(false);
    std::vector<bool> values;
    toggle.onValueChanged.Subscribe([&](bool on) { values.push_back(on); });

    Tap({10, 10});
    Tap({50, 50});  // through the check mark, which has no handler of its own
    EXPECT_EQ(values, (std::vector<bool>{true, false}));
    EXPECT_FALSE(check.enabled());

    // This stops taps only: SetIsOn still changes the value from code, and it reports only when
    // the value differs.
    toggle.SetInteractable(false);
    Tap({10, 10});
    toggle.SetIsOn(false);  // no change, no report
    EXPECT_EQ(values.size(), 2u);
    toggle.SetIsOn(true);
    EXPECT_EQ(values.back(), true);
    EXPECT_TRUE(check.enabled());
}

TEST_F(EventSystemTest, HandlersMayDestroyWhatTheyWereHandedAndTheRestIsSkipped) {
    auto& canvas = Layer("Canvas");
    auto& target = ImageBox("Target", canvas, 0, 0, 100, 100).gameObject();
    target.AddComponent<PointerProbe>(journal);
    struct Destroyer : Component, IPointerDownHandler {
        // Destroys the object at once, while its press is still being handed out, so the event
        // system may not touch it after this handler returns.
        void OnPointerDown(PointerEventData&) override { DestroyImmediate(gameObject()); }
    };
    target.AddComponent<Destroyer>();
    Down({50, 50});
    Up({50, 50});  // nothing left to release or click
    // Neither Up nor Click: the press ended together with its object.
    EXPECT_EQ(journal, (Journal{"Target.Down"}));
    EXPECT_EQ(HitAt(50, 50), "");
}

TEST_F(EventSystemTest, ObjectDestroyedBetweenPressAndReleaseIsNotClicked) {
    auto& canvas = Layer("Canvas");
    ImageBox("Under", canvas, 0, 0, 100, 100).gameObject().AddComponent<ClickProbe>(journal);
    auto& over = ImageBox("Over", canvas, 0, 0, 100, 100).gameObject();
    over.AddComponent<ClickProbe>(journal);
    Down({50, 50});
    // Takes effect at the end of the frame, so a frame has to pass before the release.
    Destroy(over);
    Frames(1);
    Up({50, 50});
    EXPECT_TRUE(journal.empty());  // Under was not pressed, Over is gone
}

TEST_F(EventSystemTest, ThrowingHandlerIsLoggedAndOthersStillRun) {
    auto& canvas = Layer("Canvas");
    auto& target = ImageBox("Target", canvas, 0, 0, 100, 100).gameObject();
    struct Thrower : Component, IPointerClickHandler {
        void OnPointerClick(PointerEventData&) override {
            throw std::out_of_range("index off the board");
        }
    };
    target.AddComponent<Thrower>();
    target.AddComponent<ClickProbe>(journal);
    LogCapture log;
    Tap({50, 50});
    // The exception is caught for each handler, so the probe on the same object still gets its
    // click.
    EXPECT_EQ(journal, (Journal{"Target.Click"}));
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("index off the board"), std::string::npos);
}

TEST_F(EventSystemTest, PressWithoutReleaseIsReleasedByTheNextPress) {
    auto& canvas = Layer("Canvas");
    ImageBox("A", canvas, 0, 0, 100, 100).gameObject().AddComponent<PointerProbe>(journal);
    Up({50, 50});      // a release with no press is ignored
    MoveTo({60, 60});  // so is a move with no press
    Down({50, 50});
    Down({50, 50});
    Up({50, 50});
    // The second press first ends the open one as a release at the same spot, which gives an Up
    // and a Click before the new Down.
    EXPECT_EQ(journal, (Journal{"A.Down", "A.Up", "A.Click", "A.Down", "A.Up", "A.Click"}));
}

TEST_F(EventSystemTest, FedInputIsDispatchedAtTheStartOfTheNextFrame) {
    auto& canvas = Layer("Canvas");
    ImageBox("A", canvas, 0, 0, 100, 100).gameObject().AddComponent<ClickProbe>(journal);
    struct Watcher : Component {
        std::vector<std::string>* journal = nullptr;
        void Update() override { journal->push_back("Update"); }
    };
    canvas.AddComponent<Watcher>().journal = &journal;
    Frames(1);
    // The frame above has already written an Update, which would otherwise stand before the click.
    journal.clear();

    events.Feed(PointerInput{PointerInput::Phase::Down, {50, 50}});
    events.Feed(PointerInput{PointerInput::Phase::Up, {50, 50}});
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(events.queuedCount(), 2u);
    Frames(1);
    // Queued input is handled before the components are updated, so an Update already sees what
    // this frame's taps did.
    EXPECT_EQ(journal, (Journal{"A.Click", "Update"}));
    EXPECT_EQ(events.queuedCount(), 0u);
}

TEST_F(EventSystemTest, KeyIsDownOnlyInTheFrameItWasDispatched) {
    std::vector<bool> seen;
    struct KeyWatcher : Component {
        std::vector<bool>* seen = nullptr;
        void Update() override { seen->push_back(Input::GetKeyDown(KeyCode::Left)); }
    };
    Make("Watcher").AddComponent<KeyWatcher>().seen = &seen;
    events.Feed(KeyInput{KeyCode::Left});
    events.Feed(KeyInput{KeyCode::Down});
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Left));  // queued, not yet dispatched
    Frames(1);
    // The key stays down after the frame has run, until the next frame begins.
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Down));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Right));
    Frames(2);
    // One entry for each of the three frames: only the first was the frame of the key press.
    EXPECT_EQ(seen, (std::vector<bool>{true, false, false}));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Down));

    // Takes effect at once, without a frame, and lasts only until the next frame starts.
    events.DispatchNow(KeyInput{KeyCode::Right});
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Right));
    Frames(1);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Right));
}

TEST_F(EventSystemTest, EveryKeyPressOfAFrameIsKeptInOrderRepeatsMarked) {
    using Presses = std::vector<std::pair<KeyCode, bool>>;
    // Turns the presses into pairs, which can be compared as one list including order and repeat
    // marks.
    const auto presses = [] {
        Presses seen;
        for (const KeyInput& press : Input::KeyPresses())
            seen.emplace_back(press.key, press.repeat);
        return seen;
    };
    events.Feed(KeyInput{KeyCode::Left});
    events.Feed(KeyInput{KeyCode::Left});
    events.Feed(KeyInput{KeyCode::Right, true});
    events.Feed(KeyInput{KeyCode::Left});
    Frames(1);
    // Two separate presses of the same key stay two entries; nothing is merged or sorted.
    EXPECT_EQ(presses(), (Presses{{KeyCode::Left, false},
                                  {KeyCode::Left, false},
                                  {KeyCode::Right, true},
                                  {KeyCode::Left, false}}));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Left));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Right)) << "a repeat is no new press";
    Frames(1);
    EXPECT_TRUE(presses().empty());
}

TEST_F(EventSystemTest, KeysAndPointerEventsAreAnnouncedInTheOrderTheyAreDispatched) {
    Journal seen;
    events.KeyDispatched.Subscribe([&](const KeyInput& key) {
        seen.push_back(key.key == KeyCode::Enter ? "Enter" : "Key");
        // A listener that answers a key with a pointer event of its own gets it handled
        // in its place, before the input that came after the key.
        events.DispatchNow(PointerInput{PointerInput::Phase::Move, {5, 5}});
    });
    events.PointerDispatched.Subscribe([&](const PointerInput& pointer) {
        seen.push_back(pointer.phase == PointerInput::Phase::Down ? "Down" : "Other");
    });
    events.Feed(PointerInput{PointerInput::Phase::Down, {50, 50}});
    events.Feed(KeyInput{KeyCode::Enter});
    events.Feed(PointerInput{PointerInput::Phase::Up, {50, 50}});
    EXPECT_TRUE(seen.empty()) << "nothing before the input stage";
    Frames(1);
    // Down comes first, then Enter. The Move sent from inside the key listener is the first
    // "Other", and the queued Up follows as the second.
    EXPECT_EQ(seen, (Journal{"Down", "Enter", "Other", "Other"}));
}

TEST(EventSystemLifetimeTest, NoInstalledSystemMeansNoKeysAndAStageLeftBehindIsQuiet) {
    Time::Reset();
    Scene scene;
    {
        // Destroyed at the end of this block with a key still queued, which must not show up as
        // pressed afterwards.
        EventSystem events(scene);
        events.Install();
        EXPECT_EQ(EventSystem::Current(), &events);
        events.Feed(KeyInput{KeyCode::Left});
    }
    // The destructor has taken the system out of Current, so Input answers with no keys.
    EXPECT_EQ(EventSystem::Current(), nullptr);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Left));
    EXPECT_TRUE(Input::KeyPresses().empty());
    scene.Frame(1.0 / 60.0);  // the stage of the gone system does nothing

    // The other order: the scene goes first, the event system after it.
    auto owned = std::make_unique<Scene>();
    auto events = std::make_unique<EventSystem>(*owned);
    events->Install();
    // The event system was built on this scene and now outlives it, so its destructor runs with
    // the scene already gone.
    owned.reset();
    events.reset();
    EXPECT_EQ(EventSystem::Current(), nullptr);
}

}  // namespace
}  // namespace brickyard
