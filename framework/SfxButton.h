#pragma once

#include <string>

#include "platform/AudioMixerSnapshot.h"
#include "platform/Component.h"
#include "platform/Image.h"
#include "platform/Ref.h"

namespace brickyard {

// The sound switch: mutes or restores all sound at once through the mixer snapshots and
// remembers the choice in the preference store.
class SfxButton : public Component {
public:
    static constexpr const char* kKey = "Sfx";

    struct State {
        AudioMixerSnapshot snapshot;
        std::string sprite;  // the icon picture for this state
    };

    Ref<Image> icon;
    State sfxOn{{"SfxOn", 1.0f}, "SoundOn"};
    State sfxOff{{"SfxOff", 0.0f}, "SoundOff"};

    // On unless an integer other than 1 is stored under "Sfx". Text there is damaged: kept
    // under "Sfx.damaged", logged, and the switch stored on again.
    static bool IsOn();
    static void SetIsOn(bool on);

    // Switches the mixer to the state's snapshot at once and shows its icon.
    void UpdateState();
    // The button's tap.
    void ChangeState();

protected:
    void Start() override;
};

}  // namespace brickyard
