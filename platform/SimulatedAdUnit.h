#pragma once

#include <functional>

#include "platform/AdFormat.h"
#include "platform/AdUnit.h"
#include "platform/Component.h"
#include "platform/Ref.h"

namespace brickyard {

class GameObject;
class SimulatedAdNetwork;
class Text;

// One advertisement of the local ad network, shown as an overlay object. Full-screen
// formats load, show once (the show uses the advertisement up), play for their show
// time of real time, pay when rewarded and close themselves; views (banner, native,
// medium rectangle) are visible while loaded and wanted.
class SimulatedAdUnit final : public AdUnit {
public:
    SimulatedAdUnit(SimulatedAdNetwork& network, AdFormat format, GameObject& overlay,
                    Text* countdown);
    ~SimulatedAdUnit() override;

    void Load() override;
    bool IsLoaded() const override { return state_ == State::Loaded; }
    void Show() override;
    void Hide() override;

    // Ends a playing full-screen advertisement early, without its reward.
    void Close();
    AdFormat format() const { return format_; }
    bool IsFullScreen() const;
    bool IsShowing() const { return state_ == State::Showing; }

private:
    enum class State { Empty, Loading, Loaded, Opening, Showing };

    // Runs `action` on a later frame, unless this unit is gone by then.
    RoutineId Later(float seconds, std::function<void()> action);
    void FinishLoad();
    void Open();
    Routine Play(float seconds);
    void Finish(bool watched);
    void RefreshView();

    SimulatedAdNetwork& network_;
    AdFormat format_;
    Ref<GameObject> overlay_;
    Ref<Text> countdown_;
    State state_ = State::Empty;
    bool wanted_ = false;
    RoutineId playing_ = 0;
};

}  // namespace brickyard
