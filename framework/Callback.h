#pragma once

#include <functional>

namespace brickyard {

// A completion callback without arguments; an empty one is simply not called.
using Callback = std::function<void()>;

}  // namespace brickyard
