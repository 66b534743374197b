#pragma once

#include <vector>

#include "framework/PlaySfx.h"
#include "framework/SoundId.h"
#include "framework/SoundItem.h"
#include "platform/Component.h"
#include "platform/Ref.h"

namespace brickyard {

// A board's sound effects by identifier; every game's collection holds all four.
class SoundCollection : public Component {
public:
    std::vector<SoundItem> collection;

    // The effect of the first item with this identifier, or a null reference when there
    // is none; playing a null reference raises the missing-reference error, so a lacking
    // sound abandons the caller's step with a logged error instead of crashing.
    Ref<PlaySfx> GetSfx(SoundId id) const;
};

}  // namespace brickyard
