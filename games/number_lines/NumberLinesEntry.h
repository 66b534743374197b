#pragma once

#include "framework/GameEntry.h"

namespace brickyard {

// The number-lines folder's entry: both boards, and their previews in the report.
GameEntry NumberLinesEntry();

}  // namespace brickyard
