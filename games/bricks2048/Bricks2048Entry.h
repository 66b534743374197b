#pragma once

#include "framework/GameEntry.h"

namespace brickyard {

// The 2048-bricks folder's entry: the game, its next number and its falling brick.
GameEntry Bricks2048Entry();

}  // namespace brickyard
