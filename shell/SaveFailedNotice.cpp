/*
 * Polls the save state every frame but switches the line only on a change, checking HasCurrent
 * before it touches Current.
 */
#include "shell/SaveFailedNotice.h"

#include "framework/UserProgress.h"
#include "platform/GameObject.h"

namespace brickyard {

void SaveFailedNotice::Update() {
    GameObject* shown = line.Get();
    if (!shown) return;
    const bool failing = UserProgress::HasCurrent() && UserProgress::Current().IsSaveFailing();
    if (shown->activeSelf() != failing) shown->SetActive(failing);
}

}  // namespace brickyard
