#pragma once

#include "framework/GameEntry.h"

namespace brickyard {

// The Make-10 folder's entry: the game and its waiting figures with their numbers.
GameEntry Make10Entry();

}  // namespace brickyard
