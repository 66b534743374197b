#include "framework/ProcessState.h"

#include "framework/BoostersController.h"
#include "framework/ThemeController.h"
#include "framework/UserProgress.h"

namespace brickyard {

void ProcessState::Reset() {
    // The controllers unsubscribe from the progress as they go, so they go first.
    ThemeController::Slot().reset();
    BoostersController::Slot().reset();
    UserProgress::Slot().reset();
}

}  // namespace brickyard
