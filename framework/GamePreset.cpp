/*
 * Resolves the template name at call time and caches nothing.
 */
#include "framework/GamePreset.h"

#include "platform/Resources.h"

namespace brickyard {

const Template* GamePreset::GamePrefab() const {
    return Resources::LoadTemplate(gamePrefab);
}

}  // namespace brickyard
