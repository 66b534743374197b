#include "framework/ProcessState.h"

#include "framework/BoostersController.h"
#include "framework/ThemeController.h"
#include "framework/UserProgress.h"
#include "platform/PreferenceStore.h"

namespace brickyard {
namespace {

// Plain pointer with constant initialisation: it stays readable while statics are
// being destroyed at exit.
ProcessState* installed = nullptr;

}  // namespace

ProcessState::ProcessState(std::unique_ptr<PreferenceStore> store) : previous_(installed) {
    if (store) {
        ownsStore_ = true;
        previousStore_ = PreferenceStore::SetInstance(std::move(store));
    }
    installed = this;
}

ProcessState::~ProcessState() {
    Clear();
    if (ownsStore_) PreferenceStore::SetInstance(std::move(previousStore_));
    if (installed == this) installed = previous_;
}

void ProcessState::Clear() {
    // The controllers unsubscribe from the progress as they go, so they go first.
    themes_.reset();
    boosters_.reset();
    progress_.reset();
}

ProcessState* ProcessState::Installed() {
    return installed;
}

ProcessState& ProcessState::Current() {
    if (!installed) {
        // Lives until exit; being the only one, its records still go in their order.
        static ProcessState fallback;
        installed = &fallback;
    }
    return *installed;
}

void ProcessState::Reset() {
    if (installed) installed->Clear();
}

}  // namespace brickyard
