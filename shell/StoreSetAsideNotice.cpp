/*
 * Decides once at the start whether the line shows, then leaves hiding it to a tap or the
 * countdown in the updates.
 */
#include "shell/StoreSetAsideNotice.h"

#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/PreferenceStore.h"
#include "platform/Time.h"

namespace brickyard {

void StoreSetAsideNotice::Start() {
    GameObject* shown = line.Get();
    // Leaving before the notice is taken keeps it untaken when there is no line to show it.
    if (!shown) return;
    if (Button* button = shown->GetComponent<Button>())
        button->onClick.Subscribe([this] { Hide(); }, *this);
    const bool tell =
        PreferenceStore::HasInstance() && PreferenceStore::Instance().TakeSetAsideNotice();
    shown->SetActive(tell);
    if (tell) hideAt_ = Time::realtimeSinceStartup() + kShowSeconds;
}

void StoreSetAsideNotice::Update() {
    // Negative means no countdown is running: there was nothing to tell, or the line is already
    // hidden.
    if (hideAt_ < 0) {
        Sleep();
        return;
    }
    if (Time::realtimeSinceStartup() >= hideAt_) Hide();
}

void StoreSetAsideNotice::Hide() {
    hideAt_ = -1;
    if (GameObject* shown = line.Get()) shown->SetActive(false);
}

}  // namespace brickyard
