#include "shell/LinkFailedNotice.h"

#include "platform/Application.h"
#include "platform/GameObject.h"
#include "platform/Time.h"

namespace brickyard {

void LinkFailedNotice::Awake() {
    // Failures from before this screen was built (a restart reloads it) are old news.
    seen_ = Application::OpenFailures();
}

void LinkFailedNotice::Update() {
    GameObject* shown = line.Get();
    if (!shown) return;
    const double now = Time::realtimeSinceStartup();
    if (const std::uint64_t failures = Application::OpenFailures(); failures != seen_) {
        seen_ = failures;
        hideAt_ = now + kShowSeconds;
    }
    const bool show = now < hideAt_;
    if (shown->activeSelf() != show) shown->SetActive(show);
}

}  // namespace brickyard
