#pragma once

#include "framework/GameEntry.h"

namespace brickyard {

// The merged game's folder entry: the game and its waiting group.
GameEntry MergedEntry();

}  // namespace brickyard
