#pragma once

#include <memory>

namespace brickyard {

class BoostersController;
class PreferenceStore;
class ThemeController;
class UserProgress;

// The owner of the process-wide records: the preference store, the progress record
// (with its cache of game records), the booster inventory and the theme controller.
// The records are built on first use, each after the ones it reads, and torn down in
// the reverse order when the owner goes, so no record outlives one that it reaches
// (exit used to destroy them in an order nothing stated). The game's classes keep
// reaching them through UserProgress::Current(), BoostersController::Instance(), ...
//
// GameApp owns one for the whole run. An owner made while another one is in place
// stands in for it until it goes. Without any, a process-wide one is made on first use,
// for tests that build no GameApp.
class ProcessState {
public:
    // Installs `store` (when given) as PreferenceStore::Instance() for the owner's life.
    explicit ProcessState(std::unique_ptr<PreferenceStore> store = nullptr);
    ~ProcessState();
    ProcessState(const ProcessState&) = delete;
    ProcessState& operator=(const ProcessState&) = delete;

    // Drops the records of the owner in place, in reverse dependency order, so that their
    // next use reads PreferenceStore::Instance() afresh, as in a new process. Tests and the
    // headless driver call it (to start a case or a session on another data directory),
    // and the game when the player resets the progress, between two scenes. References to
    // the old records must not be used afterwards.
    static void Reset();

private:
    friend class UserProgress;
    friend class BoostersController;
    friend class ThemeController;

    // The owner in place, made when there is none.
    static ProcessState& Current();
    // The owner in place, or null; never makes one (destructors ask during teardown).
    static ProcessState* Installed();
    void Clear();

    ProcessState* previous_ = nullptr;
    bool ownsStore_ = false;
    std::unique_ptr<PreferenceStore> previousStore_;
    // In dependency order; Clear() drops them from the last one back.
    std::unique_ptr<UserProgress> progress_;
    std::unique_ptr<BoostersController> boosters_;
    std::unique_ptr<ThemeController> themes_;
};

}  // namespace brickyard
