/*
 * Finds an effect by scanning the collection in order, building no index first.
 */
#include "framework/SoundCollection.h"

namespace brickyard {

Ref<PlaySfx> SoundCollection::GetSfx(SoundId id) const {
    for (const SoundItem& item : collection) {
        if (item.soundId == id) return item.source;
    }
    return nullptr;
}

}  // namespace brickyard
