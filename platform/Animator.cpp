#include "platform/Animator.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/AnimationClips.h"
#include "platform/LayoutRevision.h"
#include "platform/Motion.h"
#include "platform/Time.h"

namespace brickyard {

Animator::Animator() : UiBehaviour(Role::Animator), clips_(AnimationClips::Standard()) {}

void Animator::SetClips(AnimationClipTable clips) {
    clips_ = std::make_shared<const AnimationClipTable>(std::move(clips));
}

void Animator::SetClips(std::shared_ptr<const AnimationClipTable> clips) {
    // A null table becomes an empty one because Find and clips() dereference the pointer
    // unchecked.
    clips_ = clips ? std::move(clips) : std::make_shared<const AnimationClipTable>();
}

Animator& Animator::SetClip(const std::string& name, AnimationClip clip) {
    // Other animators may share the table, so the change goes into a copy. If the named clip is
    // running, its new version takes over at the next advance, at the time already reached.
    auto copy = std::make_shared<AnimationClipTable>(*clips_);
    (*copy)[name] = std::move(clip);
    clips_ = std::move(copy);
    return *this;
}

void Animator::SetTrigger(const std::string& name) {
    if (!IsTriggerSet(name)) triggers_.push_back(name);
    Wake();
}

void Animator::ResetTrigger(const std::string& name) {
    std::erase(triggers_, name);
}

bool Animator::IsTriggerSet(const std::string& name) const {
    return std::find(triggers_.begin(), triggers_.end(), name) != triggers_.end();
}

void Animator::Play(const std::string& name) {
    if (const AnimationClip* clip = Find(name)) Begin(name, *clip);
}

const AnimationClip* Animator::Find(const std::string& name) const {
    const auto it = clips_->find(name);
    return it == clips_->end() ? nullptr : &it->second;
}

void Animator::OnEnable() {
    if (!entryState.empty()) Play(entryState);
}

void Animator::OnDisable() {
    // The engine rewinds an animator that is switched off; it wakes at rest.
    Rest();
}

void Animator::Update() {
    // Triggers are taken in the order they were set; the last one's clip is what shows.
    bool started = false;
    std::vector<std::string> kept;
    for (const std::string& name : std::exchange(triggers_, {})) {
        if (const AnimationClip* clip = Find(name)) {
            Begin(name, *clip);
            started = true;
        } else {
            kept.push_back(name);
        }
    }
    triggers_ = std::move(kept);
    // A new clip shows its first frame before it advances.
    if (!started) {
        Advance(updateMode == UpdateMode::Normal ? Time::deltaTime() : Time::unscaledDeltaTime());
    }
    // At rest with no trigger waiting, frames change nothing until the next trigger or clip.
    if (!playing_ && triggers_.empty()) Sleep();
}

void Animator::Begin(const std::string& name, const AnimationClip& clip) {
    Wake();
    if (Motion::IsReduced() && clip.loop) {
        // Nothing pulses while motion is reduced: the object stays at rest.
        Rest();
        return;
    }
    state_ = name;
    startPose_ = pose_;
    time_ = 0.0f;
    playing_ = true;
    SetPose(clip.Sample(0.0f, startPose_));
    // A held state (a board's size) is taken at once while motion is reduced.
    if ((clip.duration <= 0.0f || (clip.hold && Motion::IsReduced())) && !clip.loop) Finish(clip);
}

void Animator::Advance(float delta) {
    if (!playing_) return;
    const AnimationClip* clip = Find(state_);
    if (!clip) {  // the table was replaced under a running clip
        Rest();
        return;
    }
    // Reduced, a clip plays through within Motion's short duration.
    const float played = Motion::Duration(clip->duration);
    time_ += played > 0.0f ? delta * clip->duration / played : delta;
    if (clip->loop) {
        if (clip->duration > 0.0f) time_ = std::fmod(time_, clip->duration);
    } else if (time_ >= clip->duration - 1e-6f) {
        Finish(*clip);
        return;
    }
    SetPose(clip->Sample(time_, startPose_));
}

void Animator::Finish(const AnimationClip& clip) {
    if (!clip.hold) {
        Rest();
        return;
    }
    time_ = clip.duration;
    playing_ = false;
    SetPose(clip.Sample(clip.duration, startPose_));
}

void Animator::SetPose(const AnimationPose& pose) {
    // Offset and scale move what the object's graphics cover; fades and tints do not.
    if (!(pose.offset == pose_.offset && pose.scale == pose_.scale)) LayoutRevision::Note();
    pose_ = pose;
}

void Animator::Rest() {
    state_.clear();
    SetPose(AnimationPose{});
    time_ = 0.0f;
    playing_ = false;
}

}  // namespace brickyard
