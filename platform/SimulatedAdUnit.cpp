/*
 * Moves one advertisement through its states and raises the matching events. A full-screen one
 * goes from Empty through Loading, Loaded, Opening and Showing back to Empty, and needs a new Load
 * each time. A view stays Loaded, and RefreshView shows it while it is also wanted.
 */
#include "platform/SimulatedAdUnit.h"

#include <cmath>

#include "platform/GameObject.h"
#include "platform/SimulatedAdNetwork.h"
#include "platform/Text.h"
#include "platform/Time.h"

namespace brickyard {

SimulatedAdUnit::SimulatedAdUnit(SimulatedAdNetwork& network, AdFormat format, GameObject& overlay,
                                 Text* countdown)
    : network_(network), format_(format), overlay_(overlay), countdown_(countdown) {
    // A banner shows itself once loaded; nothing else asks it to.
    wanted_ = format == AdFormat::Banner;
}

SimulatedAdUnit::~SimulatedAdUnit() {
    if (GameObject* overlay = overlay_.Get()) overlay->SetActive(false);
}

bool SimulatedAdUnit::IsFullScreen() const {
    return format_ == AdFormat::Interstitial || format_ == AdFormat::Rewarded ||
           format_ == AdFormat::AppOpen;
}

RoutineId SimulatedAdUnit::Later(float seconds, std::function<void()> action) {
    // The actions capture a raw this, so the reference is tested before they run.
    const Ref<AdUnit> self(this);
    return network_.After(seconds, [self, action = std::move(action)] {
        if (self) action();
    });
}

void SimulatedAdUnit::Load() {
    network_.CheckThread();
    if (state_ != State::Empty) return;  // loading, loaded or on screen already
    state_ = State::Loading;
    Later(network_.simulation.Of(format_).loadSeconds, [this] { FinishLoad(); });
}

void SimulatedAdUnit::FinishLoad() {
    if (network_.Chance(network_.simulation.Of(format_).fill)) {
        // The state changes before the event in both branches, so a handler can call Show or Load
        // straight away.
        state_ = State::Loaded;
        RefreshView();
        Loaded.Raise();
    } else {
        state_ = State::Empty;
        LoadFailed.Raise("no fill");
    }
}

void SimulatedAdUnit::Show() {
    network_.CheckThread();
    if (!IsFullScreen()) {
        // Remembered even before loading ends; FinishLoad then makes the view visible.
        wanted_ = true;
        RefreshView();
        return;
    }
    if (state_ != State::Loaded) {
        Later(0.0f, [this] { OpenFailed.Raise("no advertisement is loaded"); });
        return;
    }
    state_ = State::Opening;  // used up: a second show fails to open
    Later(0.0f, [this] { Open(); });
}

void SimulatedAdUnit::Hide() {
    if (IsFullScreen()) return;
    wanted_ = false;
    RefreshView();
}

void SimulatedAdUnit::Open() {
    if (network_.Chance(network_.simulation.Of(format_).openFailure)) {
        state_ = State::Empty;
        OpenFailed.Raise("the advertisement failed to open");
        return;
    }
    state_ = State::Showing;
    if (GameObject* overlay = overlay_.Get()) overlay->SetActive(true);
    Opened.Raise();
    // Paid on opening, so closing early does not withhold it.
    RevenuePaid.Raise();
    playing_ = network_.StartCoroutine(Play(network_.simulation.Of(format_).showSeconds));
}

Routine SimulatedAdUnit::Play(float seconds) {
    const Ref<AdUnit> self(this);
    double remaining = seconds;
    while (remaining > 0.0) {
        if (Text* label = countdown_.Get()) {
            // Rounds up, so 4.2 seconds left reads 5. The small subtraction keeps a rounding
            // residue such as 3.0000000001 from reading 4.
            const int left = static_cast<int>(std::ceil(remaining - 1e-6));
            label->text = (format_ == AdFormat::Rewarded ? "Reward in " : "Closes in ") +
                          std::to_string(left) + " s";
        }
        co_await NextFrame{};
        // The unit may have been destroyed during the wait, so no member is touched before this
        // test.
        if (!self) co_return;
        remaining -= Time::unscaledDeltaTime();
    }
    playing_ = 0;
    Finish(true);
}

void SimulatedAdUnit::Close() {
    if (state_ != State::Showing) return;
    // Stopped before finishing, or Play would later finish the advertisement a second time.
    if (playing_ != 0) network_.StopCoroutine(std::exchange(playing_, 0));
    Finish(false);
}

void SimulatedAdUnit::Finish(bool watched) {
    // Emptied and hidden before any event, so a Closed handler can load again at once; the reward
    // comes before Closed.
    state_ = State::Empty;
    if (GameObject* overlay = overlay_.Get()) overlay->SetActive(false);
    if (watched && format_ == AdFormat::Rewarded) RewardEarned.Raise();
    Closed.Raise();
}

void SimulatedAdUnit::RefreshView() {
    if (IsFullScreen()) return;
    if (GameObject* overlay = overlay_.Get())
        overlay->SetActive(wanted_ && state_ == State::Loaded);
}

}  // namespace brickyard
