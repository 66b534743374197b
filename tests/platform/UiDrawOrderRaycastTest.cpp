// The hit test keeps the targets of its last walk: every answer must be the one a walk of
// the whole tree gives, whatever changed in between.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/Animator.h"
#include "platform/CanvasGroup.h"
#include "platform/LayoutRevision.h"
#include "platform/RectMask.h"
#include "platform/Tracked.h"
#include "platform/UiDrawOrder.h"
#include "support/UiFixture.h"

namespace brickyard {
namespace {

// A miss becomes an empty string, so two misses compare equal and a failure prints names instead
// of addresses. Comparing names is only sound while they differ within a scene.
std::string NameOf(const Graphic* graphic) {
    return graphic ? graphic->gameObject().name() : "";
}

// Both ways at every point: the kept targets and a fresh walk.
void ExpectSameHits(const Scene& scene, const std::vector<Vec2>& points, const std::string& when) {
    for (const Vec2 point : points) {
        // The walk is the reference and the kept answer is what is being tested. A failed ASSERT
        // leaves only this function, so the caller's loop carries on with its next edit.
        ASSERT_EQ(NameOf(UiDrawOrder::Raycast(scene, point)),
                  NameOf(UiDrawOrder::RaycastWalk(scene, point)))
            << when << " at (" << point.x << ", " << point.y << ")";
    }
}

class UiDrawOrderRaycastTest : public test::UiFixture {
protected:
    std::string TopAt(Vec2 point) { return NameOf(UiDrawOrder::Raycast(*scene, point)); }
};

// A tree of layers, nested canvases, groups, masks, animators and boxes, changed at random
// one edit at a time, with every kind of edit a hit test depends on.
class RandomScreen {
public:
    // The scene must outlive this object, which holds a reference to it. The seed fixes the tree,
    // the edits and the points, so a failing seed can be run again.
    RandomScreen(Scene& scene, unsigned seed) : scene_(scene), random_(seed) {
        for (int layer = 0; layer < 3; ++layer) {
            auto& root = scene_.CreateGameObject("L" + std::to_string(layer));
            auto& canvas = root.AddComponent<Canvas>();
            // Three layers share the orders -1, 0 and 1, so ties that the tree order has to settle
            // come up often.
            canvas.sortingOrder = Pick(-1, 2);
            // About one layer in five starts without a raycaster, to cover layers that must not be
            // hit.
            if (Chance(0.8)) root.AddComponent<GraphicRaycaster>();
            // Roots are listed too, so edits can also switch off, move or reorder whole layers.
            objects_.emplace_back(&root);
            Grow(root, 3);
        }
    }

    void Edit() {
        // Draws an object and then one of the edits. An edit that does not fit the object, such as
        // flipping the image of an object without one, does nothing, so a call may leave the scene
        // as it was.
        GameObject* object = AnyLive();
        if (!object) return;
        RectTransform& rect = object->rectTransform();
        // Pick leaves out its upper bound: 0 to 14, one number for each case. A new case needs
        // this bound raised, or it is never drawn.
        switch (Pick(0, 15)) {
            case 0:
                rect.anchoredPosition = {Float(-50, 400), Float(-50, 700)};
                break;
            case 1:
                rect.sizeDelta = {Float(0, 300), Float(0, 300)};
                break;
            case 2:
                rect.pivot = {Float(0, 1), Float(0, 1)};
                break;
            case 3:
                // A negative x scale mirrors the box and one near zero makes it almost vanish;
                // both have to give the same answer as the walk.
                rect.localScale = Vec3{Float(-1.5f, 1.5f), Float(0.2f, 1.5f), 1.0f};
                break;
            case 4:
                rect.localRotation = Float(-180, 180);
                break;
            case 5:
                // Objects that are switched off stay in the list, so a later draw can switch them
                // on again.
                object->SetActive(!object->activeSelf());
                break;
            case 6:
                if (auto* image = object->GetComponent<Image>()) {
                    image->raycastTarget = !image->raycastTarget;
                }
                break;
            case 7:
                if (auto* image = object->GetComponent<Image>())
                    image->SetEnabled(!image->enabled());
                break;
            case 8:
                if (auto* canvas = object->GetComponent<Canvas>()) {
                    canvas->sortingOrder = Pick(-2, 3);
                    canvas->overrideSorting = Chance(0.5);
                } else {
                    // Turns a plain object into a nested canvas in the middle of the run; case 14
                    // can then give it a raycaster.
                    object->AddComponent<Canvas>().overrideSorting = Chance(0.5);
                }
                break;
            case 9:
                if (auto* group = object->GetComponent<CanvasGroup>()) {
                    group->blocksRaycasts = !group->blocksRaycasts;
                } else {
                    object->AddComponent<CanvasGroup>().blocksRaycasts = Chance(0.5);
                }
                break;
            case 10:
                // The new parent may be neither the object itself nor anything below it, as that
                // would close a loop in the tree. A layer root can be moved as well and then
                // becomes a nested canvas.
                if (GameObject* parent = AnyLive();
                    parent && parent != object && !parent->IsChildOf(*object)) {
                    object->SetParent(parent, Chance(0.5));
                }
                break;
            case 11:
                object->transform().SetSiblingIndex(Pick(0, 4));
                break;
            case 12:
                // An object without a parent is spared, so the tree it heads cannot vanish whole
                // and later edits still have something to work on. Destroying takes effect without
                // waiting for the frame.
                if (object->parent()) scene_.DestroyImmediate(*object);
                break;
            case 13:
                Grow(*object, 1);
                break;
            case 14:
                if (auto* raycaster = object->GetComponent<GraphicRaycaster>()) {
                    raycaster->SetEnabled(!raycaster->enabled());
                } else if (object->GetComponent<Canvas>()) {
                    object->AddComponent<GraphicRaycaster>();
                }
                break;
        }
    }

    // Scattered points, and the corners and centres of some boxes, where rounding bites.
    std::vector<Vec2> Points() {
        // The points come from the same generator as the edits, so changing how many are drawn
        // here also changes which edits a seed leads to.
        std::vector<Vec2> points;
        // The range runs a little past the 720 by 1280 screen on each side, so points outside it
        // are tried too.
        for (int i = 0; i < 40; ++i) points.push_back({Float(-20, 740), Float(-20, 1300)});
        for (int i = 0; i < 10; ++i) {
            GameObject* object = AnyLive();
            if (!object) break;
            const auto corners = object->rectTransform().GetWorldCorners();
            points.insert(points.end(), corners.begin(), corners.end());
            // The midpoint of two opposite corners is the centre even when the box is turned or
            // mirrored.
            points.push_back((corners[0] + corners[2]) * 0.5f);
        }
        return points;
    }

private:
    // Adds one to three children to the parent and, while depth is above 1, does the same below
    // each of them. With depth 3 a layer gets between 3 objects (1 + 1 + 1) and 39 (3 + 9 + 27).
    void Grow(GameObject& parent, int depth) {
        const int children = Pick(1, 4);
        for (int i = 0; i < children; ++i) {
            auto& child = scene_.CreateGameObject("N" + std::to_string(serial_++), &parent);
            auto& rect = child.transform();
            rect.SetAnchors({Float(0, 1), Float(0, 1)});
            if (Chance(0.2)) rect.Stretch();
            rect.anchoredPosition = {Float(-100, 300), Float(-100, 500)};
            rect.sizeDelta = {Float(20, 400), Float(20, 400)};
            if (Chance(0.2)) rect.localRotation = Float(-45, 45);
            // 0.7 times 0.7 leaves about half of the boxes as raycast targets; the others are
            // images that let taps through or have no image at all.
            if (Chance(0.7)) child.AddComponent<Image>().raycastTarget = Chance(0.7);
            if (Chance(0.1)) child.AddComponent<RectMask>();
            if (Chance(0.15)) {
                auto& canvas = child.AddComponent<Canvas>();
                canvas.overrideSorting = Chance(0.7);
                canvas.sortingOrder = Pick(-1, 3);
                if (Chance(0.7)) child.AddComponent<GraphicRaycaster>();
            }
            if (Chance(0.1)) child.AddComponent<CanvasGroup>().blocksRaycasts = Chance(0.5);
            // A playing clip changes the box from frame to frame without any call to Edit, so the
            // kept targets have to notice that as well.
            if (Chance(0.1)) child.AddComponent<Animator>().Play("Big");
            objects_.emplace_back(&child);
            if (depth > 1) Grow(child, depth - 1);
        }
    }

    GameObject* AnyLive() {
        // Destroyed objects stay in the list as null Refs, so this draws up to eight times until
        // it meets a live one. If half of the entries were dead, 1 call in 256 would return null,
        // and callers have to check for it.
        for (int tries = 0; tries < 8; ++tries) {
            const auto& ref =
                objects_[static_cast<std::size_t>(Pick(0, static_cast<int>(objects_.size())))];
            if (GameObject* object = ref.Get()) return object;
        }
        return nullptr;
    }
    // Half-open like Random::Range: Pick(0, 4) gives 0 to 3, which also lets a container's size
    // serve as max. min must be below max, since the distribution needs an ordered range.
    int Pick(int min, int max) { return std::uniform_int_distribution<int>(min, max - 1)(random_); }
    float Float(float min, float max) {
        return std::uniform_real_distribution<float>(min, max)(random_);
    }
    bool Chance(double p) { return std::bernoulli_distribution(p)(random_); }

    Scene& scene_;
    std::mt19937 random_;
    // Refs, not pointers, because edits destroy objects and take their children along; those
    // entries must read as null afterwards.
    std::vector<Ref<GameObject>> objects_;
    // Counts up and is not reset, so each box has a name of its own and comparing names is enough
    // to tell two hits apart.
    int serial_ = 0;
};

TEST_F(UiDrawOrderRaycastTest, RandomScenesAnswerAsTheWalkAfterEveryEdit) {
    for (unsigned seed = 1; seed <= 12; ++seed) {
        // The clock is static; starting it afresh keeps a seed from depending on the ones that ran
        // before it.
        Time::Reset();
        scene = std::make_unique<Scene>();
        RandomScreen screen(*scene, seed);
        for (int edit = 0; edit < 120; ++edit) {
            // Hit-test before and after each edit, so that a kept answer is always put to
            // the test against the change.
            ExpectSameHits(*scene, screen.Points(),
                           "seed " + std::to_string(seed) + ", edit " + std::to_string(edit));
            screen.Edit();
            // A frame follows only each tenth edit. In the nine rounds between, nothing but the
            // edit itself can tell the hit test that its kept targets are out of date.
            if (edit % 10 == 9) scene->Frame(kStep);  // animators move, destruction lands
        }
    }
}

// A box in a raised layer over one in the screen layer, and one edit between two hit tests
// at the same point, with no frame between them.
struct Stage {
    // back lies in screen at order 0 and front in popup at order 1, both over the same 200 by 200
    // square, so front wins at (50, 50) until an edit changes that.
    GameObject& screen;
    GameObject& popup;
    GameObject& back;
    GameObject& front;
};

struct EditCase {
    const char* name;
    std::function<void(Stage&)> edit;
    // Name of the object expected on top at (50, 50) once the edit is made.
    const char* after;
};

TEST_F(UiDrawOrderRaycastTest, EveryKindOfEditIsSeenWithoutAFrame) {
    const auto rect = [](GameObject& object) -> RectTransform& { return object.rectTransform(); };
    const std::vector<EditCase> cases = {
        {"moved away",
         [&](Stage& s) {
             // The box reaches 200 to the right and up from its pivot at the lower-left corner, so
             // it now starts at x = 300, beyond the point at 50.
             rect(s.front).anchoredPosition = {300, 0};
         },
         "Back"},
        {"moved by steps",
         [&](Stage& s) {
             // Goes through the compound assignment of the field instead of a plain one, and that
             // has to be noticed too: the box now starts at 120.
             rect(s.front).anchoredPosition += Vec2{120, 0};
         },
         "Back"},
        {"shrunk",
         [&](Stage& s) {
             rect(s.front).sizeDelta = {10, 10};
         },
         "Back"},
        {"pivot moved",
         [&](Stage& s) {
             // With the pivot at the upper-right corner the box covers -200 to 0 on both axes.
             rect(s.front).pivot = {1, 1};
         },
         "Back"},
        {"anchored elsewhere",
         [&](Stage& s) {
             // The anchor moves to the middle of the layer, so the box starts at (360, 640).
             rect(s.front).SetAnchors({0.5f, 0.5f});
         },
         "Back"},
        {"scaled down",
         [&](Stage& s) {
             // 200 * 0.1 leaves a box of 20, which ends before 50.
             rect(s.front).localScale = Vec3{0.1f, 0.1f, 1.0f};
         },
         "Back"},
        {"turned", [&](Stage& s) { rect(s.front).localRotation = 180.0f; }, "Back"},
        {"its parent moved",
         [&](Stage& s) {
             // Nothing on the box itself changes; it starts at y = 400 only because its parent
             // moved.
             rect(s.popup).anchoredPosition = {0, 400};
         },
         "Back"},
        {"switched off", [](Stage& s) { s.front.GetComponent<Image>()->raycastTarget = false; },
         "Back"},
        {"disabled", [](Stage& s) { s.front.GetComponent<Image>()->SetEnabled(false); }, "Back"},
        {"deactivated", [](Stage& s) { s.front.SetActive(false); }, "Back"},
        {"destroyed", [](Stage& s) { DestroyImmediate(s.front); }, "Back"},
        {"its layer's canvas disabled",
         [](Stage& s) { s.popup.GetComponent<Canvas>()->SetEnabled(false); }, "Back"},
        {"a group lets taps through",
         [](Stage& s) { s.front.AddComponent<CanvasGroup>().blocksRaycasts = false; }, "Back"},
        {"the back layer sorted over",
         [](Stage& s) { s.screen.GetComponent<Canvas>()->sortingOrder = 5; }, "Back"},
        {"the layers swap in the tree",
         [](Stage& s) {
             // Now both layers have order 1 and the place in the tree decides, where the later
             // sibling is on top.
             s.screen.GetComponent<Canvas>()->sortingOrder = 1;
             s.screen.transform().SetAsLastSibling();
         },
         "Back"},
        {"moved under the back box",
         [](Stage& s) {
             s.front.SetParent(&s.screen, false);
             // Both boxes now share a layer, and the first sibling lies under the ones after it.
             s.front.transform().SetAsFirstSibling();
         },
         "Back"},
        {"its layer loses its raycaster",
         [](Stage& s) { s.popup.GetComponent<GraphicRaycaster>()->SetEnabled(false); }, "Back"},
        {"covered by a new box",
         [](Stage& s) {
             // Added after Front in the same layer, so it lies over it; the kept targets cannot
             // contain it yet.
             auto& cover = s.popup.scene().CreateGameObject("Cover", &s.popup);
             cover.transform().Stretch();
             cover.AddComponent<Image>();
         },
         "Cover"},
        {"a new layer on top",
         [](Stage& s) {
             auto& layer = s.popup.scene().CreateGameObject("Top");
             layer.transform().Stretch();
             layer.AddComponent<Canvas>().sortingOrder = 9;
             // Without a raycaster the layer would take no hits, whatever its order.
             layer.AddComponent<GraphicRaycaster>();
             layer.AddComponent<Image>();
         },
         "Top"},
    };
    for (const EditCase& c : cases) {
        // A fresh scene for each case, so that no edit carries over into the next.
        scene = std::make_unique<Scene>();
        auto& screen = Layer("Screen", 0);
        auto& popup = Layer("Popup", 1);
        Stage stage{screen, popup, ImageBox("Back", screen, 0, 0, 200, 200).gameObject(),
                    ImageBox("Front", popup, 0, 0, 200, 200).gameObject()};
        // Also makes the hit test keep its targets before the edit. Without this call the one
        // below would start from a fresh walk and prove nothing.
        ASSERT_EQ(TopAt({50, 50}), "Front") << c.name;
        c.edit(stage);
        EXPECT_EQ(TopAt({50, 50}), c.after) << c.name;
        EXPECT_EQ(TopAt({50, 50}), NameOf(UiDrawOrder::RaycastWalk(*scene, {50, 50}))) << c.name;
    }
}

// A handler that opens a panel over the whole screen.
class PanelOpener : public Component, public IPointerClickHandler {
public:
    Ref<GameObject> panel;
    void OnPointerClick(PointerEventData&) override {
        // The Ref reads as null once the panel is destroyed, and the click then does nothing.
        if (GameObject* p = panel.Get()) p->SetActive(true);
    }
};

TEST_F(UiDrawOrderRaycastTest, ASecondTapInTheSameFrameFindsThePanelTheFirstOpened) {
    auto& screen = Layer("Screen", 0);
    auto& button = ImageBox("Button", screen, 0, 0, 200, 200).gameObject();
    auto& panel = Layer("Panel", 1);
    ImageBox("Veil", panel, 0, 0, 720, 1280);
    panel.SetActive(false);
    button.AddComponent<PanelOpener>().panel = Ref<GameObject>(&panel);
    // Created after the veil, so it lies over it and takes the tap at (50, 50) once the panel is
    // open.
    auto& probe = ImageBox("Probe", panel, 0, 0, 100, 100).gameObject();
    probe.AddComponent<test::ClickProbe>(journal);

    events.Feed(PointerInput{PointerInput::Phase::Down, {50, 50}});
    events.Feed(PointerInput{PointerInput::Phase::Up, {50, 50}});
    events.Feed(PointerInput{PointerInput::Phase::Down, {50, 50}});
    events.Feed(PointerInput{PointerInput::Phase::Up, {50, 50}});
    Frames(1);  // all four in one input stage
    // The first tap leaves no entry, because the button carries no click probe. With outdated
    // targets the second tap would reach the button again and the journal would stay empty.
    EXPECT_EQ(journal, std::vector<std::string>{"Probe.Click"});
    EXPECT_TRUE(panel.activeSelf());
}

TEST_F(UiDrawOrderRaycastTest, TapsMidAnimationFollowThePose) {
    auto& screen = Layer("Screen", 0);
    ImageBox("Back", screen, 0, 0, 400, 400);
    // Centred at (100, 100), 100 wide: the merge clip's swell reaches (155, 100), which
    // the box at rest does not.
    auto& grower = Box("Grower", screen, 50, 50, 100, 100);
    // Moving the pivot to the centre and the position to (100, 100) keeps the box at 50 to 150 but
    // lets it grow evenly to all sides. To reach 155 it has to be more than 1.1 times its size.
    grower.rectTransform().pivot = {0.5f, 0.5f};
    grower.rectTransform().anchoredPosition = {100, 100};
    grower.AddComponent<Image>();
    auto& animator = grower.AddComponent<Animator>();
    ASSERT_EQ(TopAt({155, 100}), "Back");
    animator.Play("Merge");
    std::vector<std::string> seen;
    for (int frame = 0; frame < 40; ++frame) {
        Frames(1);
        const std::string top = TopAt({155, 100});
        EXPECT_EQ(top, NameOf(UiDrawOrder::RaycastWalk(*scene, {155, 100}))) << frame;
        // Notes only changes, so 40 frames shrink to the order in which the top box changed: one
        // swell out over the point and back.
        if (seen.empty() || seen.back() != top) seen.push_back(top);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Back", "Grower", "Back"}));
}

TEST_F(UiDrawOrderRaycastTest, AnObjectDestroyedThisFrameTakesNoTapOnceItIsGone) {
    auto& screen = Layer("Screen", 0);
    ImageBox("Back", screen, 0, 0, 400, 400);
    auto& front = ImageBox("Front", screen, 0, 0, 100, 100).gameObject();
    ASSERT_EQ(TopAt({50, 50}), "Front");
    scene->Destroy(front);  // at the end of the frame: still there until then
    EXPECT_EQ(TopAt({50, 50}), "Front");
    Frames(1);
    EXPECT_EQ(TopAt({50, 50}), "Back");
}

// Hit-tests from its destroy hook, while its object is still in the tree.
class AskingOnDestroy : public Component {
protected:
    // Walks the tree in the middle of a destruction, when a target that is about to go can still
    // be found and kept.
    void OnDestroy() override { asked = NameOf(UiDrawOrder::Raycast(scene(), {50, 50})); }

public:
    std::string asked;
};

TEST_F(UiDrawOrderRaycastTest, AHitTestFromADestroyHookIsNotKeptPastTheDestruction) {
    auto& screen = Layer("Screen", 0);
    ImageBox("Back", screen, 0, 0, 400, 400);
    auto& front = ImageBox("Front", screen, 0, 0, 100, 100).gameObject();
    auto& hook = front.AddComponent<AskingOnDestroy>();
    static_cast<void>(hook);
    DestroyImmediate(front);
    scene->CollectGarbage();  // the graphic's memory is gone now
    // Had the answer from the hook been kept, this would read a graphic that is already freed; the
    // targets have to be gathered anew after the removal.
    EXPECT_EQ(TopAt({50, 50}), "Back");
}

TEST_F(UiDrawOrderRaycastTest, EachSceneGetsItsOwnAnswers) {
    auto& screen = Layer("Screen", 0);
    ImageBox("First", screen, 0, 0, 100, 100);
    Scene other;
    auto& otherScreen = other.CreateGameObject("Screen");
    otherScreen.AddComponent<Canvas>();
    otherScreen.AddComponent<GraphicRaycaster>();
    auto& second = other.CreateGameObject("Second", &otherScreen);
    second.transform().Stretch();
    second.AddComponent<Image>();
    // Asking the scenes in turn, twice, means that each answer follows one for the other scene.
    // Targets kept without regard to their scene would give "First" for both.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(TopAt({50, 50}), "First");
        EXPECT_EQ(NameOf(UiDrawOrder::Raycast(other, {50, 50})), "Second");
    }
    // A new scene, perhaps where the old one was, never answers with the old targets.
    scene = std::make_unique<Scene>();
    EXPECT_EQ(TopAt({50, 50}), "");
}

TEST(TrackedTest, CountsChangesOnlyWhenTheValueChanges) {
    Tracked<Vec2> field{Vec2{1, 2}};
    const std::uint64_t start = LayoutRevision::Current();
    // Assigning an equal value must not count as a change, or code that writes the same position
    // each frame would force a new walk each time.
    field = Vec2{1, 2};
    EXPECT_EQ(LayoutRevision::Current(), start);
    field = Vec2{3, 2};
    EXPECT_GT(LayoutRevision::Current(), start);
    const std::uint64_t moved = LayoutRevision::Current();
    Tracked<Vec2> copy{Vec2{0, 0}};
    // Assigning one tracked field to another takes over the value and counts as a change of the
    // target.
    copy = field;
    EXPECT_GT(LayoutRevision::Current(), moved);
    EXPECT_EQ(copy.get(), (Vec2{3, 2}));
    copy += Vec2{1, 1};
    // (3, 2) + (1, 1); the compound form works on the stored value.
    EXPECT_EQ(copy.get(), (Vec2{4, 3}));
    EXPECT_EQ(copy - field, (Vec2{1, 1}));
    // A tracked field can stand on either side of the minus: (10 - 4, 10 - 3).
    EXPECT_EQ(Vec2(10, 10) - copy, (Vec2{6, 7}));
}

}  // namespace
}  // namespace brickyard
