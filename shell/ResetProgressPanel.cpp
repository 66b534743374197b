/*
 * Wires both answers once on waking; confirming only files a request, so this scene keeps running
 * until its reload.
 */
#include "shell/ResetProgressPanel.h"

#include "platform/Button.h"
#include "platform/GameObject.h"
#include "shell/ProgressReset.h"

namespace brickyard {

void ResetProgressPanel::Awake() {
    if (Button* reset = resetButton.Get()) reset->onClick.Subscribe([this] { OnReset(); }, *this);
    if (Button* cancel = cancelButton.Get()) cancel->onClick.Subscribe([this] { Close(); }, *this);
}

void ResetProgressPanel::Open() {
    if (GameObject* shown = content.Get()) shown->SetActive(true);
}

void ResetProgressPanel::Close() {
    if (GameObject* shown = content.Get()) shown->SetActive(false);
}

// The content is not closed here, since the requested reload rebuilds the whole scene anyway.
void ResetProgressPanel::OnReset() {
    ProgressReset::Request(scene());
}

}  // namespace brickyard
