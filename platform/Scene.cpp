/*
 * Runs the life of a scene: it owns the object tree, steps components and routines frame by frame,
 * and takes objects down in stages. A frame handles input, starts and updates, routines and due
 * destroys, then a requested load and the freeing of memory. Destroying an object runs its
 * callbacks, makes weak references to it read null and moves it to a graveyard, so code still on
 * the call stack keeps valid memory until CollectGarbage. Callbacks may change the scene while it
 * is being walked, which is why lists are copied, flagged or moved out first.
 */
#include "platform/Scene.h"

#include <algorithm>
#include <stdexcept>

#include "platform/LayoutRevision.h"
#include "platform/Log.h"
#include "platform/RectTransform.h"
#include "platform/Time.h"

namespace brickyard {
namespace {

Scene*& CurrentScene() {
    static Scene* scene = nullptr;
    return scene;
}

// Built on first use, so a builder registered during static initialization finds the map already
// constructed.
std::map<std::string, Scene::Builder>& Builders() {
    static std::map<std::string, Scene::Builder> builders;
    return builders;
}

}  // namespace

Scene::Scene() {
    CurrentScene() = this;
    LayoutRevision::Note();
}

Scene::~Scene() {
    // Tear down as a scene unload does: every object gets its destroy callbacks.
    for (const auto& root : Roots()) {
        if (GameObject* object = root.Get()) DestroyObject(*object);
    }
    roots_.clear();
    // Moved out first: a routine frame's locals may call back in while they are destroyed.
    auto routines = std::move(routines_);
    routines.clear();
    // Freed after the routines, so locals destroyed with a routine frame still find the memory of
    // the objects torn down above.
    graveyard_.clear();
    componentGraveyard_.clear();
    // A scene created later may have taken over as current; its claim must stay.
    if (CurrentScene() == this) CurrentScene() = nullptr;
    LayoutRevision::Note();
}

Scene& Scene::Current() {
    if (!CurrentScene()) throw std::logic_error("no scene is loaded");
    return *CurrentScene();
}

bool Scene::HasCurrent() { return CurrentScene() != nullptr; }

void Scene::LogHookError(const char* what, const char* message) {
    Log::Error(std::string(what) + ": " + message);
}

GameObject& Scene::CreateGameObject(std::string name, GameObject* parent) {
    // Its memory lasts to the end of the frame, but a child made there would never be torn down.
    if (parent && parent->IsDestroyed()) {
        throw MissingReferenceError("cannot create '" + name + "' under a destroyed object");
    }
    std::unique_ptr<GameObject> object(new GameObject(*this, std::move(name)));
    // Taken before the pointer is moved into a list; the object itself stays at the same heap
    // address.
    GameObject& created = *object;
    created.parent_ = parent;
    LayoutRevision::Note();
    if (parent) {
        parent->children_.push_back(std::move(object));
    } else {
        roots_.push_back(std::move(object));
    }
    created.RefreshSubtree();
    return created;
}

// Hands out weak references, so a caller can destroy roots while walking the copy: those already
// gone read as null.
std::vector<Ref<GameObject>> Scene::Roots() const {
    std::vector<Ref<GameObject>> list;
    for (const auto& root : roots_) list.emplace_back(root.get());
    return list;
}

GameObject& Scene::GetRoot(int index) const {
    if (index < 0 || index >= rootCount()) {
        throw std::out_of_range("root index " + std::to_string(index) + " out of range");
    }
    return *roots_[static_cast<std::size_t>(index)];
}

int Scene::RootIndexOf(const GameObject& object) const {
    for (std::size_t i = 0; i < roots_.size(); ++i) {
        if (roots_[i].get() == &object) return static_cast<int>(i);
    }
    return -1;
}

GameObject* Scene::Find(const std::string& path) const {
    const std::size_t slash = path.find('/');
    const std::string first = path.substr(0, slash);
    for (const auto& root : roots_) {
        if (root->IsDestroyed() || root->name() != first) continue;
        if (slash == std::string::npos) return root.get();
        // For "Board/Top" the root must be named "Board" and the rest, "Top", is looked up below
        // it. A root that lacks it does not end the search, as a later root may share the name.
        if (GameObject* found = root->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

std::size_t Scene::ObjectCount() const {
    std::size_t count = 0;
    std::function<void(const GameObject&)> visit = [&](const GameObject& object) {
        ++count;
        for (const auto& child : object.children_) visit(*child);
    };
    for (const auto& root : roots_) visit(*root);
    return count;
}

std::unique_ptr<GameObject> Scene::TakeRoot(GameObject& object) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](const auto& r) { return r.get() == &object; });
    if (it == roots_.end()) throw std::logic_error("'" + object.name() + "' is not a root");
    // Moved out before the erase, which would otherwise free the object. Ownership passes to the
    // caller, and the order of the other roots is kept.
    auto taken = std::move(*it);
    roots_.erase(it);
    return taken;
}

// ---- frame -------------------------------------------------------------------------

void Scene::Frame(double unscaledDelta) {
    Scene* previous = CurrentScene();
    CurrentScene() = this;
    // While this is set, LoadScene just notes the name and CollectGarbage returns at once, so the
    // passes below do not lose objects they are using.
    inFrame_ = true;
    Time::BeginFrame(unscaledDelta);
    if (inputStage_) Guard("input", inputStage_);
    RunUpdatePass();
    RunRoutines();
    RunPendingDestroy();
    // Must be cleared before the two calls that follow: both the load and the final collection
    // rely on CollectGarbage doing its work.
    inFrame_ = false;
    RunPendingLoad();
    CollectGarbage();
    // Gives the place back to the scene that was current before; if there was none, this one stays
    // current.
    if (previous) CurrentScene() = previous;
}

void Scene::RunUpdatePass() {
    // Only components that existed when the pass began take part; the ones created
    // during it start next frame.
    inUpdatePass_ = true;
    // The end and the cursor are members rather than locals because Relist shifts them when it
    // inserts into the list during the pass. New components are appended beyond this end.
    passEnd_ = components_.size();
    for (passCursor_ = 0; passCursor_ < passEnd_; ++passCursor_) {
        Component* c = components_[passCursor_].component.Get();
        if (c && c->on_ && !c->started_) c->RunStart();
    }
    // A second loop, so the starts due in this pass have run before the first Update. A component
    // switched on too late for the start loop is still unstarted here and is passed over.
    for (passCursor_ = 0; passCursor_ < passEnd_; ++passCursor_) {
        Component* c = components_[passCursor_].component.Get();
        if (c && c->on_ && c->started_) c->RunUpdate();
    }
    inUpdatePass_ = false;
    // Most components (images, texts, bricks) have no Update of their own: once started
    // and found so, they leave the pass for good. Those switched off or asleep leave
    // until they are switched on or woken.
    std::erase_if(components_, [](const UpdateEntry& entry) {
        Component* c = entry.component.Get();
        if (c && c->on_ && !c->asleep_ && (c->updates_ || !c->started_)) return false;
        // Clearing the flag lets Relist put the component back later.
        if (c) c->listed_ = false;
        return true;
    });
}

// Returns 0 when nothing was stored: the routine is empty, has already finished in its first
// stretch, or its owner cannot run it.
RoutineId Scene::AddRoutine(Component& owner, Routine routine, bool steady) {
    if (!routine.Valid()) return 0;
    if (routine.Done()) {
        if (auto error = routine.Error()) {
            // The body ran before this call and kept its exception; throwing it again inside Guard
            // reports it like an error from a later step.
            Guard("routine", [&] { std::rethrow_exception(error); });
        }
        return 0;
    }
    if (owner.IsDestroyed() || !owner.gameObject().activeInHierarchy()) {
        Log::Error("routine could not be started: '" + owner.name() + "' is inactive");
        return 0;
    }
    const RoutineId id = ++nextRoutineId_;
    // The current frame is recorded as the last step, because the body has already run up to its
    // first wait in this frame.
    routines_.push_back(std::make_unique<RoutineEntry>(
        RoutineEntry{id, Ref<Component>(owner), std::move(routine), Time::frameCount(), steady}));
    return id;
}

void Scene::RunRoutines() {
    // While the depth is above zero SweepRoutines leaves the list alone, so the indices below stay
    // valid even if a step stops other routines.
    ++routinePassDepth_;
    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Entries live on the heap, so this reference survives the list growing when a step starts
        // another routine. The newcomer lies beyond count and is not visited in this pass.
        RoutineEntry& entry = *routines_[i];
        if (entry.stopped || entry.owner.IsNull()) {
            entry.stopped = true;
            continue;
        }
        // A routine started or resumed this frame waits for the next one.
        if (entry.lastStepFrame >= Time::frameCount()) continue;
        entry.running = true;
        const bool more = StepRoutine(entry);
        entry.running = false;
        if (!more) entry.stopped = true;
    }
    --routinePassDepth_;
    SweepRoutines();
}

bool Scene::StepRoutine(RoutineEntry& entry) {
    // A wait condition may throw as the body may (it often reads another object, which
    // can be gone); either way the routine ends with a logged error.
    bool more = false;
    // If the condition or the body throws, more ends up false and RunRoutines marks the entry
    // stopped.
    Guard("routine", [&] {
        if (!entry.routine.Ready()) {
            // Still waiting: the routine is kept and its condition is asked again in the next
            // pass.
            more = true;
            return;
        }
        entry.lastStepFrame = Time::frameCount();
        more = entry.routine.Resume();
        if (auto error = entry.routine.Error()) std::rethrow_exception(error);
    });
    return more;
}

// Marks first and sweeps afterwards. Inside a routine pass the sweep does nothing, but the mark is
// enough: a routine stopped before its turn is skipped.
template <class Which>
void Scene::StopRoutinesWhere(Which which) {
    for (auto& entry : routines_) {
        if (which(*entry)) entry->stopped = true;
    }
    SweepRoutines();
}

void Scene::StopRoutines(const Component& owner) {
    StopRoutinesWhere([&](const RoutineEntry& entry) { return entry.owner.Get() == &owner; });
}

void Scene::StopRoutinesIn(const GameObject& object) {
    // Routines owned by components on objects further down the tree are stopped too.
    StopRoutinesWhere([&](const RoutineEntry& entry) {
        const Component* owner = entry.owner.Get();
        return owner && (&owner->gameObject() == &object || owner->gameObject().IsChildOf(object));
    });
}

void Scene::StopRoutine(RoutineId id) {
    StopRoutinesWhere([&](const RoutineEntry& entry) { return entry.id == id; });
}

void Scene::SweepRoutines() {
    // Entries are dropped only when no routine pass walks the list and the routine is not
    // the one currently running (a routine may stop itself).
    if (routinePassDepth_ > 0) return;
    const auto droppable = [](const std::unique_ptr<RoutineEntry>& entry) {
        return (entry->stopped || entry->owner.IsNull()) && !entry->running;
    };
    // Runs after every routine pass: most frames have nothing to drop and allocate nothing.
    if (std::none_of(routines_.begin(), routines_.end(), droppable)) return;
    std::vector<std::unique_ptr<RoutineEntry>> dropped;
    // Closes the gaps in place and keeps the order. With A, B, C and B droppable, A stays, B goes
    // to dropped, C moves to slot 1, and the resize to 2 trims the tail.
    std::size_t kept = 0;
    for (auto& entry : routines_) {
        if (droppable(entry)) {
            dropped.push_back(std::move(entry));
        } else {
            if (&routines_[kept] != &entry) routines_[kept] = std::move(entry);
            ++kept;
        }
    }
    routines_.resize(kept);
    // Destroying a routine frame runs its locals' destructors, which may call back in.
    dropped.clear();
}

std::size_t Scene::PendingRoutineCount(bool includeSteady) const {
    std::size_t count = 0;
    for (const auto& entry : routines_) {
        if (!entry->stopped && !entry->owner.IsNull() && (includeSteady || !entry->steady)) ++count;
    }
    return count;
}

// ---- destruction ---------------------------------------------------------------------

void Scene::Destroy(Object& object, float delay) {
    if (object.IsDestroyed()) return;
    // A negative delay counts as zero. The object stays live until RunPendingDestroy finds the
    // entry due, which for a zero delay during Update or a routine is the end of the same frame.
    // Delays are measured in game time.
    pendingDestroy_.push_back({Ref<Object>(object), Time::time() + std::max(0.0f, delay)});
}

void Scene::RunPendingDestroy() {
    // Due entries are taken first; destroy callbacks may queue more for a later frame.
    std::vector<Ref<Object>> due;
    std::erase_if(pendingDestroy_, [&](const PendingDestroy& p) {
        if (p.target.IsNull()) return true;
        // The tolerance lets a sum of frame times that rounds to just under the due time still
        // count, as in the routine waits.
        if (p.due > Time::time() + routine_detail::kTimeEpsilon) return false;
        due.push_back(p.target);
        return true;
    });
    for (const auto& target : due) {
        // Looked up again for each target: an earlier one may have taken it down as its child, or
        // the same object may have been queued twice.
        if (Object* object = target.Get()) DestroyImmediate(*object);
    }
}

void Scene::DestroyImmediate(Object& object) {
    if (object.IsDestroyed()) return;
    if (auto* gameObject = dynamic_cast<GameObject*>(&object)) {
        DestroyObject(*gameObject);
    } else if (auto* component = dynamic_cast<Component*>(&object)) {
        DestroyComponent(*component);
    }
}

void Scene::DestroyObject(GameObject& object) {
    // Ends the recursion when a destroy callback destroys its own object or one below it, since
    // the whole subtree is flagged before callbacks run.
    if (object.destroying_) return;
    std::vector<GameObject*> subtree;
    std::function<void(GameObject&)> collect = [&](GameObject& o) {
        o.destroying_ = true;
        subtree.push_back(&o);
        for (const auto& child : o.children_) collect(*child);
    };
    collect(object);
    StopRoutinesIn(object);
    // Callbacks run for the whole subtree before anything is marked destroyed, so a callback can
    // still reach its siblings and children through weak references. The component list is copied
    // because callbacks may change it.
    for (GameObject* o : subtree) {
        for (const auto& component : o->ComponentSnapshot()) {
            if (Component* c = component.Get()) {
                c->RunDestroy();
                c->destroying_ = true;
            }
        }
    }
    for (GameObject* o : subtree) {
        for (const auto& component : o->components_) component->MarkDestroyed();
        o->MarkDestroyed();
    }
    // Just the top object is unlinked; the objects below go along, still owned by their parents.
    Unlink(object);
    // Counted once the object is gone: a hit test made from a destroy hook saw it still there.
    LayoutRevision::Note();
}

void Scene::Unlink(GameObject& object) {
    if (GameObject* parent = object.parent_) {
        auto& siblings = parent->children_;
        auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& c) { return c.get() == &object; });
        if (it != siblings.end()) {
            // Moved rather than freed, because the call that led here may have come from a method
            // of this very object.
            graveyard_.push_back(std::move(*it));
            siblings.erase(it);
        }
    } else {
        auto it = std::find_if(roots_.begin(), roots_.end(), [&](const auto& r) { return r.get() == &object; });
        if (it != roots_.end()) {
            graveyard_.push_back(std::move(*it));
            roots_.erase(it);
        }
    }
}

void Scene::DestroyComponent(Component& component) {
    GameObject& owner = component.gameObject();
    if (&component == owner.rect_) {
        Log::Error("a RectTransform cannot be destroyed; destroy its object instead");
        return;
    }
    StopRoutines(component);
    component.RunDestroy();
    component.destroying_ = true;
    component.MarkDestroyed();
    LayoutRevision::Note();
    auto& list = owner.components_;
    // Searched for after the callback, which may have changed the list and made an earlier
    // position stale.
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == &component; });
    if (it != list.end()) {
        componentGraveyard_.push_back(std::move(*it));
        list.erase(it);
    }
}

void Scene::CollectGarbage() {
    if (inFrame_) return;
    SweepRoutines();
    // Freeing may destroy routine frames or handlers that queue more; loop until quiet.
    while (!graveyard_.empty() || !componentGraveyard_.empty()) {
        // The locals are freed at the end of each turn, while the members are already empty and
        // ready to take whatever the destructors queue; the loop then goes round again.
        auto objects = std::move(graveyard_);
        auto components = std::move(componentGraveyard_);
        graveyard_.clear();
        componentGraveyard_.clear();
    }
}

void Scene::DontDestroyOnLoad(GameObject& object) {
    GameObject* root = &object;
    while (root->parent_) root = root->parent_;
    // The mark goes on the topmost ancestor because DoLoadScene looks at roots alone; the whole
    // tree under it is kept.
    root->dontDestroyOnLoad_ = true;
}

// ---- components ----------------------------------------------------------------------

void Scene::Register(Component& component) {
    // Numbers rise and entries are appended, so the list stays sorted by order. Relist depends on
    // that for its binary search.
    component.updateOrder_ = ++nextUpdateOrder_;
    component.listed_ = true;
    components_.push_back({component.updateOrder_, Ref<Component>(component)});
    if (buildDepth_ > 0) {
        // Inside a BuildScope the component waits for FlushAwake instead of being refreshed while
        // its tree is half built.
        component.deferred_ = true;
        pendingAwake_.emplace_back(component);
    } else {
        component.Refresh();
    }
}

void Scene::Relist(Component& component) {
    if (component.listed_ || component.asleep_ || component.destroying_ ||
        component.IsDestroyed() || (component.started_ && !component.updates_)) {
        return;
    }
    component.listed_ = true;
    // Finds the place that belongs to the component's original number, so leaving the list and
    // returning does not change the update order.
    const auto at = std::lower_bound(
        components_.begin(), components_.end(), component.updateOrder_,
        [](const UpdateEntry& entry, std::uint64_t order) { return entry.order < order; });
    const auto index = static_cast<std::size_t>(at - components_.begin());
    components_.insert(at, {component.updateOrder_, Ref<Component>(component)});
    // It existed when the running pass began, so it takes part as if it had never left:
    // reached later when it sits after the pass's position, not this time when before.
    if (inUpdatePass_) {
        // With the cursor at 3 and the end at 10, an insert at 1 moves them to 4 and 11, so the
        // current component is not run twice. An insert at 5 moves just the end, and the component
        // is reached later in the loop.
        if (index <= passCursor_) ++passCursor_;
        if (index <= passEnd_) ++passEnd_;
    }
}

Scene::BuildScope::BuildScope(Scene& scene) : scene_(scene) { ++scene_.buildDepth_; }

Scene::BuildScope::~BuildScope() {
    // Scopes may nest; the outermost one triggers the flush, when the whole build is in place.
    if (--scene_.buildDepth_ == 0) scene_.FlushAwake();
}

void Scene::FlushAwake() {
    // Moved out first, so components registered by a callback during the flush do not disturb the
    // list being walked.
    auto pending = std::move(pendingAwake_);
    pendingAwake_.clear();
    // All flags are cleared before the first Refresh, so a callback that touches another component
    // of the same build does not find it still deferred.
    for (const auto& component : pending) {
        if (Component* c = component.Get()) c->deferred_ = false;
    }
    for (const auto& component : pending) {
        if (Component* c = component.Get()) c->Refresh();
    }
}

// ---- scene loading -------------------------------------------------------------------

void Scene::RegisterBuilder(const std::string& name, Builder builder) { Builders()[name] = std::move(builder); }

void Scene::LoadScene(const std::string& name) {
    if (inFrame_) {
        // A second request in the same frame replaces the first.
        pendingLoad_ = name;
    } else {
        DoLoadScene(name);
    }
}

void Scene::RunPendingLoad() {
    if (pendingLoad_.empty()) return;
    const std::string name = std::exchange(pendingLoad_, {});
    DoLoadScene(name);
}

void Scene::DoLoadScene(const std::string& name) {
    const auto it = Builders().find(name);
    // Checked before anything is torn down, so an unknown name leaves the running scene as it is.
    if (it == Builders().end()) {
        Log::Error("scene '" + name + "' is not registered");
        return;
    }
    for (const auto& root : Roots()) {
        if (GameObject* object = root.Get(); object && !object->dontDestroyOnLoad_) DestroyObject(*object);
    }
    // Requests queued by the old scene, including those its destroy callbacks have just added, are
    // not carried into the new one.
    pendingDestroy_.clear();
    // Frees the old objects before the builder runs, which works because no frame is in progress
    // here.
    CollectGarbage();
    sceneName_ = name;
    Guard("scene builder", [&] { it->second(*this); });
}

// ---- free functions ------------------------------------------------------------------

namespace {

// The scene is reached through the object's real type; an Object that is neither a GameObject nor
// a Component throws.
Scene& SceneOf(Object& object) {
    if (auto* gameObject = dynamic_cast<GameObject*>(&object)) return gameObject->scene();
    if (auto* component = dynamic_cast<Component*>(&object)) return component->scene();
    throw std::logic_error("object belongs to no scene");
}

}  // namespace

void Destroy(Object& object, float delay) {
    // Tested before SceneOf, so a destroyed object is not asked for its scene and a repeated call
    // does nothing.
    if (!object.IsDestroyed()) SceneOf(object).Destroy(object, delay);
}

void DestroyImmediate(Object& object) {
    if (!object.IsDestroyed()) SceneOf(object).DestroyImmediate(object);
}

void DontDestroyOnLoad(GameObject& object) { object.scene().DontDestroyOnLoad(object); }

}  // namespace brickyard
