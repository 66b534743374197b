#include "app/GameCatalog.h"

#include "framework/BrickTemplates.h"

namespace brickyard {

void GameCatalog::RegisterTemplates() { BrickTemplates::Register(); }

}  // namespace brickyard
