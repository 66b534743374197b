/*
 * Pins down the order in which a scene calls component hooks and the moment at which objects go
 * away. Recorder components append their hook calls to one shared journal, and the tests compare
 * it with the exact sequence expected after some frames, an activation or a destruction. On an
 * active object AddComponent awakes and enables at once, while Start and Update wait for a frame.
 * Whether an object is gone is asked through Ref handles, which turn null on destruction, unlike a
 * plain reference.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/Ref.h"
#include "platform/Template.h"
#include "support/SceneFixture.h"

namespace brickyard {
namespace {

using test::SceneFixture;

// One journal for all recorders, so that the order of calls between different components shows as
// well.
std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

// Writes every hook call into the journal as "<tag>.<Hook>".
class Recorder : public Component {
public:
    explicit Recorder(std::string tag) : tag(std::move(tag)) {}
    std::string tag;
    // Runs last in Update, after the count and the journal entry, so a callback sees updates == 1
    // in its first frame and whatever it triggers is journaled after the Update entry.
    std::function<void(Recorder&)> onUpdate;
    int updates = 0;

protected:
    void Awake() override { Journal().push_back(tag + ".Awake"); }
    void OnEnable() override { Journal().push_back(tag + ".OnEnable"); }
    void Start() override { Journal().push_back(tag + ".Start"); }
    void Update() override {
        ++updates;
        Journal().push_back(tag + ".Update");
        if (onUpdate) onUpdate(*this);
    }
    void OnDisable() override { Journal().push_back(tag + ".OnDisable"); }
    void OnDestroy() override { Journal().push_back(tag + ".OnDestroy"); }
};

class SceneTest : public SceneFixture {
protected:
    // The journal is static and would otherwise carry the entries of the test before into this
    // one.
    SceneTest() { Journal().clear(); }
};

TEST_F(SceneTest, HooksRunInLifecycleOrder) {
    auto& a = Make("a").AddComponent<Recorder>("a");
    EXPECT_EQ(Journal(), (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    Frames(2);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.Update"}));
    Journal().clear();
    a.SetEnabled(false);
    Frames(1);
    a.SetEnabled(true);
    // The frame spent disabled leaves no Update entry, and enabling again repeats neither Awake
    // nor Start.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"a.OnDisable", "a.OnEnable"}));
}

// Starts, but has no Update of its own: the update pass drops it after its first frame.
class StartOnly : public Component {
public:
    int starts = 0;

protected:
    void Start() override { ++starts; }
};

TEST_F(SceneTest, ComponentsWithoutUpdateStartOnceAndOthersKeepUpdating) {
    auto& object = Make("o");
    auto& quiet = object.AddComponent<StartOnly>();
    auto& late = object.AddComponent<StartOnly>();
    late.SetEnabled(false);  // not started until enabled
    auto& busy = object.AddComponent<Recorder>("b");
    Frames(3);
    EXPECT_EQ(quiet.starts, 1);
    EXPECT_EQ(late.starts, 0);
    EXPECT_EQ(busy.updates, 3);
    late.SetEnabled(true);
    Frames(2);
    EXPECT_EQ(late.starts, 1);
    EXPECT_EQ(quiet.starts, 1);
    EXPECT_EQ(busy.updates, 5) << "an updating component stays in the pass";
    // Disabled and enabled again, it updates again.
    busy.SetEnabled(false);
    Frames(1);
    busy.SetEnabled(true);
    Frames(1);
    // 5 updates so far, none in the disabled frame, one after it.
    EXPECT_EQ(busy.updates, 6);
}

// The pass leaves out switched-off components and takes them back in their place: the
// order of updates stays that of creation, also when one is switched on during the pass.
TEST_F(SceneTest, ComponentsSwitchedOnAgainUpdateInCreationOrder) {
    auto& host = Make("host");
    auto& a = host.AddComponent<Recorder>("a");
    auto& b = host.AddComponent<Recorder>("b");
    auto& c = host.AddComponent<Recorder>("c");
    Frames(1);
    b.SetEnabled(false);
    c.SetEnabled(false);
    Frames(2);
    Journal().clear();
    // c comes after a, so it updates in the frame a switches it on; b comes before c, so
    // it waits for the next frame, and c does not update twice.
    a.onUpdate = [&](Recorder&) { c.SetEnabled(true); };
    c.onUpdate = [&](Recorder&) { b.SetEnabled(true); };
    Frames(1);
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"a.Update", "c.OnEnable", "c.Update", "b.OnEnable"}));
    Journal().clear();
    Frames(1);
    // The callbacks run again here, but switching on a component that is already enabled adds no
    // OnEnable entry.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"a.Update", "b.Update", "c.Update"}));

    // Switched on between frames, and under an object switched off and on again.
    b.SetEnabled(false);
    // b is off by itself as well as through its host, so activating the host is not enough to
    // bring it back; it needs its own SetEnabled.
    host.SetActive(false);
    Frames(1);
    host.SetActive(true);
    b.SetEnabled(true);
    Journal().clear();
    Frames(1);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"a.Update", "b.Update", "c.Update"}));
}

TEST_F(SceneTest, ComponentCreatedDuringUpdateStartsNextFrame) {
    auto& host = Make("host");
    auto& a = host.AddComponent<Recorder>("a");
    a.onUpdate = [&](Recorder& self) {
        // The check on updates limits this to the first frame; otherwise the second frame would
        // add another b.
        if (self.updates == 1) host.AddComponent<Recorder>("b");
    };
    Frames(1);
    EXPECT_EQ(Journal().back(), "b.OnEnable");
    Journal().clear();
    Frames(1);
    // The pending Start of b runs before the updates of this frame begin, which is why it comes
    // even before a.Update.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"b.Start", "a.Update", "b.Update"}));
}

TEST_F(SceneTest, TemplateTreeAwakesAfterItIsBuilt) {
    int seenValue = -1;
    struct Reader : Component {
        int authored = 0;
        int* seen = nullptr;
        void Awake() override { *seen = authored; }
    };
    Template tmpl("Thing", [&](GameObject& root) {
        auto& reader = root.AddComponent<Reader>();
        reader.seen = &seenValue;
        reader.authored = 7;  // set after AddComponent, as the editor's values are
    });
    Instantiate(tmpl, nullptr);
    // 0 would mean that Awake ran inside AddComponent, before the builder had set the value, and
    // -1 that it did not run at all.
    EXPECT_EQ(seenValue, 7);
}

TEST_F(SceneTest, InactiveObjectsDoNotAwakeUntilActivated) {
    auto& parent = Make("parent");
    parent.SetActive(false);
    auto& child = Make("child", &parent);
    child.AddComponent<Recorder>("c");
    EXPECT_TRUE(Journal().empty());
    // activeSelf is the object's own switch; activeInHierarchy also needs the parents to be on.
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
    parent.SetActive(true);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
}

TEST_F(SceneTest, DestroyRunsParentFirstAndNullsReferences) {
    auto& parent = Make("p");
    parent.AddComponent<Recorder>("p");
    auto& child = Make("c", &parent);
    auto& childRecorder = child.AddComponent<Recorder>("c");
    Ref<GameObject> parentRef(parent);
    Ref<Recorder> childRef(childRecorder);
    Journal().clear();
    DestroyImmediate(parent);
    // Each object gets its OnDisable and OnDestroy as a pair before the walk goes on to its child.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"p.OnDisable", "p.OnDestroy", "c.OnDisable", "c.OnDestroy"}));
    EXPECT_TRUE(parentRef.IsNull());
    EXPECT_TRUE(childRef.IsNull());
    // Reading through a null Ref throws, so a late use of a destroyed component shows up as an
    // error that can be caught.
    EXPECT_THROW(static_cast<void>(childRef->tag), MissingReferenceError);
    EXPECT_EQ(scene->Find("p"), nullptr);
}

TEST_F(SceneTest, DestroyedObjectsTakeNoChildrenAndCannotMove) {
    auto& parent = Make("p");
    auto& child = Make("c", &parent);
    auto& other = Make("o");
    DestroyImmediate(child);
    // The references to destroyed objects can still be used here because their memory is kept
    // until a frame runs.
    EXPECT_THROW(child.SetParent(&other), MissingReferenceError);
    EXPECT_THROW(child.SetParent(nullptr), MissingReferenceError);
    DestroyImmediate(parent);
    EXPECT_THROW(other.SetParent(&parent), MissingReferenceError);
    EXPECT_THROW(Make("late", &parent), MissingReferenceError);
    EXPECT_EQ(other.parent(), nullptr);
    Frames(1);
    // Only "o" is left: the refused Make must not leave a half-made "late" object behind in the
    // scene.
    EXPECT_EQ(scene->ObjectCount(), 1u);
}

TEST_F(SceneTest, DestroyWaitsForTheEndOfTheFrame) {
    auto& a = Make("a");
    auto& recorder = a.AddComponent<Recorder>("a");
    Ref<GameObject> ref(a);
    recorder.onUpdate = [&](Recorder& self) {
        Destroy(self.gameObject());
        EXPECT_FALSE(ref.IsNull());  // still there for the rest of the frame
    };
    Frames(1);
    EXPECT_TRUE(ref.IsNull());
    EXPECT_EQ(Journal().back(), "a.OnDestroy");
}

TEST_F(SceneTest, DelayedDestroyUsesGameTime) {
    Ref<GameObject> ref(Make("a"));
    Destroy(*ref, 0.5f);
    // 0.5 seconds at 60 steps a second is 30 frames, so the object outlives the 29th and goes in
    // the 30th.
    Frames(29);
    EXPECT_FALSE(ref.IsNull());
    Frames(1);
    EXPECT_TRUE(ref.IsNull());

    Ref<GameObject> paused(Make("b"));
    Destroy(*paused, 0.1f);
    // At time scale 0 the frames run but game time stands still: 60 frames use up nothing of the
    // 0.1 seconds, and the 6 frames after the pause are still needed.
    Time::SetTimeScale(0.0f);
    Frames(60);
    EXPECT_FALSE(paused.IsNull());
    Time::SetTimeScale(1.0f);
    Frames(6);
    EXPECT_TRUE(paused.IsNull());
}

TEST_F(SceneTest, SelfDestroyInsideUpdateIsSafe) {
    auto& a = Make("a");
    auto& recorder = a.AddComponent<Recorder>("a");
    recorder.onUpdate = [](Recorder& self) {
        // The component destroys its own object while its Update is on the call stack, so freeing
        // the memory at once would pull it away from the running hook.
        DestroyImmediate(self.gameObject());
        self.tag = "still-valid-memory";  // the memory lives until the frame ends
    };
    Frames(2);
    EXPECT_EQ(scene->ObjectCount(), 0u);
}

TEST_F(SceneTest, ExceptionInAHookIsLoggedAndTheFrameGoesOn) {
    LogCapture log;
    auto& a = Make("a").AddComponent<Recorder>("a");
    auto& b = Make("b").AddComponent<Recorder>("b");
    a.onUpdate = [](Recorder&) { throw std::out_of_range("cell (9, 9) is off the board"); };
    Frames(1);
    // b is updated after a, so its count shows that the exception ended only a's hook and not the
    // whole pass.
    EXPECT_EQ(b.updates, 1);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("off the board"), std::string::npos);
}

TEST_F(SceneTest, HierarchyPathsSiblingsAndFind) {
    auto& canvas = Make("Canvas");
    auto& boosters = Make("Boosters", &canvas);
    auto& first = Make("0", &boosters);
    auto& second = Make("1", &boosters);
    EXPECT_EQ(scene->Find("Canvas/Boosters/1"), &second);
    EXPECT_EQ(second.Path(), "Canvas/Boosters/1");
    EXPECT_EQ(scene->Find("Canvas/Nope"), nullptr);
    second.transform().SetAsFirstSibling();
    EXPECT_EQ(second.GetSiblingIndex(), 0);
    EXPECT_EQ(first.GetSiblingIndex(), 1);
    first.SetParent(&canvas);
    // Boosters and the moved "0" are now the children of Canvas.
    EXPECT_EQ(canvas.childCount(), 2);
    EXPECT_EQ(scene->Find("Canvas/0"), &first);
    // second sits below canvas through Boosters, so this move would close a loop in the tree.
    EXPECT_THROW(canvas.SetParent(&second), std::invalid_argument);
}

TEST_F(SceneTest, LoadSceneRebuildsAndKeepsMarkedObjects) {
    Scene::RegisterBuilder("Main", [](Scene& s) { s.CreateGameObject("Board"); });
    scene->LoadScene("Main");
    auto& kept = Make("AdManager");
    DontDestroyOnLoad(kept);
    // A Ref to this very object tells it from the board that the second load builds under the same
    // name; Find alone could not.
    Ref<GameObject> oldBoard(scene->Find("Board"));
    ASSERT_FALSE(oldBoard.IsNull());
    scene->LoadScene("Main");
    EXPECT_TRUE(oldBoard.IsNull());
    EXPECT_NE(scene->Find("Board"), nullptr);
    EXPECT_NE(scene->Find("AdManager"), nullptr);
}

TEST_F(SceneTest, DestroyingAComponentLeavesTheObject) {
    auto& a = Make("a");
    auto& recorder = a.AddComponent<Recorder>("a");
    Journal().clear();
    DestroyImmediate(recorder);
    EXPECT_EQ(a.GetComponent<Recorder>(), nullptr);
    // A component destroyed by itself gets the same two hooks as one that goes with its object.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"a.OnDisable", "a.OnDestroy"}));
    EXPECT_FALSE(a.IsDestroyed());
}

}  // namespace
}  // namespace brickyard
