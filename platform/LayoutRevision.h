#pragma once

#include <atomic>
#include <cstdint>

namespace brickyard {

// A count of the edits that can change which graphic a tap reaches: an object created,
// destroyed, moved in the tree, activated or deactivated, a component added, destroyed,
// enabled or disabled, and every layout, pose, sorting and tap switch a hit test reads.
// A cache of placements is true while the count it was made at is still the count.
// Process-wide, so that a scene made where another one was never passes for it.
class LayoutRevision {
public:
    static std::uint64_t Current() { return count_.load(std::memory_order_relaxed); }
    static void Note() { count_.fetch_add(1, std::memory_order_relaxed); }

private:
    static inline std::atomic<std::uint64_t> count_{1};
};

}  // namespace brickyard
