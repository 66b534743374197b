#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

namespace brickyard {

// The scene: owns the root objects and runs the frame.
//
// Frame order: input stage (pointer and key notifications), Start of components that
// have not started, Update, routines, delayed and end-of-frame destruction, a pending
// scene load. Drawing happens after Frame returns.
//
// Destruction runs OnDisable and then OnDestroy on every component of the object and
// its descendants, parent before children, and stops their routines; references to them
// read as null at once. Memory is reclaimed at the end of the frame, so an object may
// destroy itself from inside its own callback or routine.
class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The scene whose frame is running, or the last one created.
    static Scene& Current();
    static bool HasCurrent();

    GameObject& CreateGameObject(std::string name, GameObject* parent = nullptr);
    // A stable copy of the root list, safe to walk while objects come and go.
    std::vector<Ref<GameObject>> Roots() const;
    // The roots in place, for walks that change nothing (drawing, hit-testing).
    int rootCount() const { return static_cast<int>(roots_.size()); }
    GameObject& GetRoot(int index) const;
    int RootIndexOf(const GameObject& object) const;
    // An object by its path of names from a root ("Canvas/Boosters/0").
    GameObject* Find(const std::string& path) const;

    void Frame(double unscaledDelta);
    bool InFrame() const { return inFrame_; }
    // Called first in every frame (the front end's input routing lives here).
    void SetInputStage(std::function<void()> stage) { inputStage_ = std::move(stage); }

    // Destroys at the end of the frame, or `delay` seconds of game time later.
    void Destroy(Object& object, float delay = 0.0f);
    void DestroyImmediate(Object& object);
    void DontDestroyOnLoad(GameObject& object);

    // Scene loading: builders registered by name rebuild the scene; kept objects survive.
    using Builder = std::function<void(Scene&)>;
    static void RegisterBuilder(const std::string& name, Builder builder);
    // Reloads at the end of the current frame, or at once outside a frame.
    void LoadScene(const std::string& name);
    const std::string& sceneName() const { return sceneName_; }

    // Templates build their whole tree before any Awake runs, as authored fields are
    // set by then. Awake and OnEnable of components added inside a scope are deferred
    // to the end of the outermost scope.
    class BuildScope {
    public:
        explicit BuildScope(Scene& scene);
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        Scene& scene_;
    };

    // Work still pending: routines (other than steady ones) and delayed destruction.
    std::size_t PendingRoutineCount(bool includeSteady = false) const;
    std::size_t PendingDestroyCount() const { return pendingDestroy_.size(); }
    std::size_t ObjectCount() const;

    // Frees what destruction left behind; safe only outside any hook.
    void CollectGarbage();

    // Runs a hook, logging an exception at error level instead of letting it escape.
    // A template, so the per-frame hooks of thousands of components wrap nothing.
    template <class Step>
    static void Guard(const char* what, Step&& step) {
        try {
            step();
        } catch (const std::exception& e) {
            LogHookError(what, e.what());
        }
    }

private:
    friend class Component;
    friend class GameObject;

    static void LogHookError(const char* what, const char* message);

    struct RoutineEntry {
        RoutineId id;
        Ref<Component> owner;
        Routine routine;
        std::int64_t lastStepFrame;
        bool steady;
        bool stopped = false;
        bool running = false;
    };
    // A component in the update pass, under its order of creation.
    struct UpdateEntry {
        std::uint64_t order;
        Ref<Component> component;
    };
    struct PendingDestroy {
        Ref<Object> target;
        double due;
    };

    void Register(Component& component);
    // Puts a component that was left out of the update pass back in its place.
    void Relist(Component& component);
    void Unlink(GameObject& object);
    std::unique_ptr<GameObject> TakeRoot(GameObject& object);
    void DestroyObject(GameObject& object);
    void DestroyComponent(Component& component);
    void RunUpdatePass();
    void RunRoutines();
    // Takes the routine's next step if its wait is over; false once it has ended.
    bool StepRoutine(RoutineEntry& entry);
    void RunPendingDestroy();
    void RunPendingLoad();
    void DoLoadScene(const std::string& name);
    RoutineId AddRoutine(Component& owner, Routine routine, bool steady);
    template <class Which>
    void StopRoutinesWhere(Which which);
    void StopRoutines(const Component& owner);
    // Every routine of the object's components and of its descendants'.
    void StopRoutinesIn(const GameObject& object);
    void StopRoutine(RoutineId id);
    void SweepRoutines();
    void FlushAwake();

    std::vector<std::unique_ptr<GameObject>> roots_;
    // Components that may update or start, in order of creation: those with nothing to
    // do (no Update of their own, switched off, asleep) leave at the end of a pass.
    std::vector<UpdateEntry> components_;
    std::uint64_t nextUpdateOrder_ = 0;
    // The update pass's position and end while it runs, moved on by a component that
    // rejoins the pass before them.
    std::size_t passCursor_ = 0;
    std::size_t passEnd_ = 0;
    bool inUpdatePass_ = false;
    std::vector<std::unique_ptr<RoutineEntry>> routines_;
    std::vector<PendingDestroy> pendingDestroy_;
    std::vector<std::unique_ptr<GameObject>> graveyard_;
    std::vector<std::unique_ptr<Component>> componentGraveyard_;
    std::vector<Ref<Component>> pendingAwake_;
    std::function<void()> inputStage_;
    std::string sceneName_;
    std::string pendingLoad_;
    RoutineId nextRoutineId_ = 0;
    int buildDepth_ = 0;
    int routinePassDepth_ = 0;
    bool inFrame_ = false;
};

// Engine-style free functions.
void Destroy(Object& object, float delay = 0.0f);
void DestroyImmediate(Object& object);
void DontDestroyOnLoad(GameObject& object);

}  // namespace brickyard
