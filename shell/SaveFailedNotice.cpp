/*
 * Polls the save state every frame and derives both the retry timer and the line's visibility from
 * it.
 */
#include "shell/SaveFailedNotice.h"

#include "framework/UserProgress.h"
#include "platform/GameObject.h"
#include "platform/Time.h"

namespace brickyard {

void SaveFailedNotice::Update() {
    bool failing = UserProgress::HasCurrent() && UserProgress::Current().IsSaveFailing();
    const double now = Time::realtimeSinceStartup();
    if (!failing) {
        nextRetry_ = -1;
    } else if (nextRetry_ < 0) {
        // The first failing frame only sets the timer: a failure seen at 10.0 is retried from
        // 10.5.
        nextRetry_ = now + kRetrySeconds;
    } else if (now >= nextRetry_) {
        nextRetry_ = now + kRetrySeconds;
        UserProgress::Current().RetryRefusedWrites();
        // Read again so that a successful retry hides the line in this same frame.
        failing = UserProgress::Current().IsSaveFailing();
    }
    GameObject* shown = line.Get();
    if (shown && shown->activeSelf() != failing) shown->SetActive(failing);
}

}  // namespace brickyard
