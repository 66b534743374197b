#pragma once

#include "framework/GameEntry.h"

namespace brickyard {

// The Get-11 folder's entry: the game, its templates and its model; its report is the
// common one.
GameEntry Get11Entry();

}  // namespace brickyard
