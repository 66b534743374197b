#include "app/GameCatalog.h"

#include "framework/BrickTemplates.h"
#include "framework/EffectTemplates.h"
#include "games/block1010/Block1010Scene.h"
#include "games/number_lines/NumberLinesTemplates.h"

namespace brickyard {

void GameCatalog::RegisterTemplates() {
    BrickTemplates::Register();
    EffectTemplates::Register();
    NumberLinesTemplates::Register();
    Block1010Scene::Register();
}

}  // namespace brickyard
