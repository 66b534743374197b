#pragma once

#include "framework/GameEntry.h"

namespace brickyard {

// The rings folder's entry: the game, its three-slot cells and its waiting set.
GameEntry RingsEntry();

}  // namespace brickyard
