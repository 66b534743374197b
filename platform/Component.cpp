/*
 * Moves a component through its hooks by comparing the state it should be in with flags recording
 * what has already run. Refresh acts only on a difference, so repeating it is harmless. Flags
 * change before their hooks run, so a hook that re-enters Refresh does not trigger itself again.
 * Routines and the update list belong to the scene.
 */
#include "platform/Component.h"

#include "platform/GameObject.h"
#include "platform/LayoutRevision.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"

namespace brickyard {

RectTransform& Component::transform() const { return gameObject_->rectTransform(); }

Scene& Component::scene() const { return gameObject_->scene(); }

const std::string& Component::name() const { return gameObject_->name(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    LayoutRevision::Note();
    Refresh();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !IsDestroyed() && gameObject_->activeInHierarchy();
}

RoutineId Component::StartCoroutine(Routine routine, bool steady) {
    return scene().AddRoutine(*this, std::move(routine), steady);
}

void Component::StopCoroutine(RoutineId id) { scene().StopRoutine(id); }

void Component::StopAllCoroutines() { scene().StopRoutines(*this); }

// While the component is off, only the flag is cleared; Refresh relists it when it comes on.
void Component::Wake() {
    asleep_ = false;
    if (on_) scene().Relist(*this);
}

void Component::Refresh() {
    if (destroying_ || IsDestroyed()) return;
    if (deferred_) return;  // its build scope brings it up when the whole tree exists
    const bool active = gameObject_->activeInHierarchy();
    if (active && !awoken_) {
        awoken_ = true;
        Scene::Guard("Awake", [this] { Awake(); });
        // Awake may have destroyed this component, in which case OnEnable must not follow.
        if (destroying_ || IsDestroyed()) return;
    }
    // Reads enabled_ after Awake: if Awake calls SetEnabled(false), this is false and OnEnable is
    // skipped.
    const bool shouldBeOn = active && enabled_ && awoken_;
    if (shouldBeOn && !on_) {
        on_ = true;
        // The update pass leaves out what is switched off; it takes part again from here.
        scene().Relist(*this);
        Scene::Guard("OnEnable", [this] { OnEnable(); });
    } else if (!shouldBeOn && on_) {
        on_ = false;
        Scene::Guard("OnDisable", [this] { OnDisable(); });
    }
}

void Component::RunStart() {
    started_ = true;
    Scene::Guard("Start", [this] { Start(); });
}

void Component::RunUpdate() {
    Scene::Guard("Update", [this] { Update(); });
}

void Component::RunDestroy() {
    if (on_) {
        on_ = false;
        Scene::Guard("OnDisable", [this] { OnDisable(); });
    }
    // A component that was never active gets no OnDestroy.
    if (awoken_) Scene::Guard("OnDestroy", [this] { OnDestroy(); });
}

}  // namespace brickyard
