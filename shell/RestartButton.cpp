#include "shell/RestartButton.h"

#include "framework/UserProgress.h"
#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "services/AdsManager.h"

namespace brickyard {

void RestartButton::Awake() {
    // Heard from its first activation, not its first update: shown by a routine (the
    // game-over panel's restart controls), it may be tapped before it has updated once.
    if (Button* button = gameObject().GetComponent<Button>()) {
        button->onClick.Subscribe([this] { OnClick(); }, *this);
    } else {
        Log::Error("RestartButton: '" + gameObject().Path() + "' has no button");
    }
}

void RestartButton::OnClick() {
    if (AdsManager* manager = AdsManager::Instance()) manager->ShowInterstitial(true);
    UserProgress& progress = UserProgress::Current();
    const std::string id = progress.CurrentGameId();
    // A game without a record has nothing to mark, but the save and the reload still follow.
    if (const auto state = progress.GetGameState(id)) {
        state->SetIsGameOver(true);
        state->ClearSave();
    }
    progress.SaveGameState(id);
    progress.Save();
    scene().LoadScene(scene().sceneName());
}

}  // namespace brickyard
