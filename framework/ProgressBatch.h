#pragma once

#include "framework/UserProgress.h"

namespace brickyard {

// Holds the progress writes made while it lives and stores them in one transaction when
// it ends: a turn's board and its lost mark, written by two steps, reach the store
// together, so a process killed between the steps never leaves a lost board stored as
// one still in play. Changes made inside are announced before they are stored.
class ProgressBatch {
public:
    ProgressBatch() : progress_(UserProgress::Current()) { progress_.HoldWrites(); }
    ~ProgressBatch() { progress_.ReleaseWrites(); }
    ProgressBatch(const ProgressBatch&) = delete;
    ProgressBatch& operator=(const ProgressBatch&) = delete;

private:
    UserProgress& progress_;
};

}  // namespace brickyard
