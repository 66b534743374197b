#pragma once

#include "framework/GameEntry.h"

namespace brickyard {

// The 1010 folder's entry: the game, its colour-only cells and its waiting figures.
GameEntry Block1010Entry();

}  // namespace brickyard
