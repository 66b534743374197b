#include "shell/ProgressReset.h"

#include <string>

#include "framework/ProcessState.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/Scene.h"

namespace brickyard {
namespace {

bool requested = false;

}  // namespace

void ProgressReset::Request(Scene& scene) {
    requested = true;
    scene.LoadScene(scene.sceneName());
}

bool ProgressReset::RunRequested() {
    if (!requested) return false;
    requested = false;
    try {
        PreferenceStore::Instance().DeleteAll();
    } catch (const PreferenceStoreError& error) {
        Log::Error(std::string("The progress could not be reset (") + error.what() +
                   "); it is kept");
        return false;
    }
    // Nothing of the old progress is left to write: its waiting and refused writes go
    // with the records.
    ProcessState::Reset();
    Log::Info("The progress was reset: every stored key removed");
    return true;
}

}  // namespace brickyard
