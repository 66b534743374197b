#pragma once

#include "framework/SortingOrderApplier.h"

namespace brickyard {

// The same lift under the second name that objects set up by hand carry. Being a
// SortingOrderApplier, it is the one the board finds on such an object, so the object
// never ends up with two layers.
class SortingOrderApplyer final : public SortingOrderApplier {};

}  // namespace brickyard
