#pragma once

#include "framework/GameState.h"
#include "platform/Coords.h"

namespace brickyard {

// What a Get-11 record can hold on a board of `size`. A number above the dealt ones is
// made of two of the number below it, one of them held on the board while the other is
// made, so each step up holds one more brick: a board of C cells, dealt numbers up to 5,
// makes no number above C + 4. Stored boards are taken up to 2C + 4, so that boards set
// by hand for trials still play, and 0 or less is a hole that the game fills.
class Get11Range {
public:
    static GameState::Range Of(Coords size);
};

}  // namespace brickyard
