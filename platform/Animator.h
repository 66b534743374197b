#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/AnimationClip.h"
#include "platform/UiBehaviour.h"

namespace brickyard {

// Named triggers that play short clips on the object's look (see AnimationPose): a
// trigger set with SetTrigger is taken in the animator's next Update and starts the clip
// of that name, replacing whatever played. A trigger with no clip of its name stays set
// until ResetTrigger, as an unused trigger does in the engine. The pose applies to the
// object and everything below it when drawn and hit-tested; layout queries (world
// corners, positions) are unaffected. Game logic never waits on a clip: completions
// run on their own timers.
class Animator final : public UiBehaviour {
public:
    enum class UpdateMode { Normal, UnscaledTime };

    Animator();

    // Normal clips advance in game time and stand still while the time scale is 0.
    UpdateMode updateMode = UpdateMode::Normal;
    // Played whenever the animator is enabled (the controller's default state).
    std::string entryState;

    // The clip table; by default the shared AnimationClips::Standard table.
    void SetClips(AnimationClipTable clips);
    void SetClips(std::shared_ptr<const AnimationClipTable> clips);
    // Adds or replaces one clip (copies a shared table first).
    Animator& SetClip(const std::string& name, AnimationClip clip);
    const AnimationClipTable& clips() const { return *clips_; }

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool IsTriggerSet(const std::string& name) const;
    // Starts a clip at once, without a trigger. Unknown names are ignored.
    void Play(const std::string& name);

    // The clip that plays or whose last pose is held; empty at rest.
    const std::string& currentState() const { return state_; }
    bool IsPlaying() const { return playing_; }
    float stateTime() const { return time_; }
    const AnimationPose& pose() const { return pose_; }

protected:
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    void Begin(const std::string& name, const AnimationClip& clip);
    void Advance(float delta);
    void Finish(const AnimationClip& clip);
    void Rest();
    void SetPose(const AnimationPose& pose);
    const AnimationClip* Find(const std::string& name) const;

    std::shared_ptr<const AnimationClipTable> clips_;
    std::vector<std::string> triggers_;
    std::string state_;
    AnimationPose startPose_;
    AnimationPose pose_;
    float time_ = 0.0f;
    bool playing_ = false;
};

}  // namespace brickyard
