/*
 * Keeps one process-wide switch, off at first, that caps durations: reduced, 0.5 s becomes 1/30 s,
 * while 0.01 s stays.
 */
#include "platform/Motion.h"

#include <algorithm>

namespace brickyard {
namespace {

bool& Reduced() {
    static bool reduced = false;
    return reduced;
}

}  // namespace

bool Motion::IsReduced() {
    return Reduced();
}

void Motion::SetReduced(bool reduced) {
    Reduced() = reduced;
}

float Motion::Duration(float seconds) {
    return Reduced() ? std::min(seconds, kReducedSeconds) : seconds;
}

}  // namespace brickyard
