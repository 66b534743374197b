#pragma once

#include "framework/PlaySfx.h"
#include "framework/SoundId.h"
#include "platform/Ref.h"

namespace brickyard {

// One entry of a sound collection: which effect plays for an identifier.
struct SoundItem {
    SoundId soundId = SoundId::Click;
    Ref<PlaySfx> source;
};

}  // namespace brickyard
