#pragma once

#include <cstdint>
#include <string>

#include "platform/Object.h"
#include "platform/Routine.h"

namespace brickyard {

class GameObject;
class RectTransform;
class Scene;

// Identifies a running routine so that it can be stopped on its own.
using RoutineId = std::uint64_t;

// A behaviour attached to a game object. The scene calls the hooks:
//   Awake      once, when the object is first active in the hierarchy (after a
//              template has been fully built, so authored fields are set);
//   OnEnable   each time the component becomes enabled and active;
//   Start      once, before its first Update; a component created during a frame
//              starts in the next frame's update pass;
//   Update     every frame while enabled and active;
//   OnDisable  when it stops being enabled and active (also before OnDestroy);
//   OnDestroy  when it or its object is destroyed (only if it had awoken).
class Component : public Object {
public:
    ~Component() override = default;

    GameObject& gameObject() const { return *gameObject_; }
    RectTransform& transform() const;
    Scene& scene() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    // Whether Start has run (it runs before the first Update).
    bool started() const { return started_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Starts a routine owned by this component (its first step has already run).
    // A `steady` routine never ends by itself (a falling brick); waiting for the board
    // to settle does not wait for it.
    RoutineId StartCoroutine(Routine routine, bool steady = false);
    void StopCoroutine(RoutineId id);
    void StopAllCoroutines();

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // Not overridden, it marks the component as one the frame's update pass can skip.
    virtual void Update() { updates_ = false; }
    // A component whose Update has nothing to do until something calls Wake leaves the
    // update pass at the end of this frame's; Wake brings it back in its place, so the
    // order of updates stays that of creation.
    void Sleep() { asleep_ = true; }
    void Wake();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class Scene;

    // Brings the hook state in line with enabled and active-in-hierarchy.
    void Refresh();
    void RunStart();
    void RunUpdate();
    void RunDestroy();

    GameObject* gameObject_ = nullptr;  // the owner; a component never outlives it
    bool enabled_ = true;
    bool awoken_ = false;
    bool on_ = false;
    bool started_ = false;
    bool destroying_ = false;
    bool deferred_ = false;
    bool updates_ = true;  // false once the empty base Update has run
    bool asleep_ = false;
    bool listed_ = false;            // in the scene's update pass
    std::uint64_t updateOrder_ = 0;  // its place in the pass: the order of creation
};

}  // namespace brickyard
