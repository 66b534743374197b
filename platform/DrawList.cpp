/*
 * Compares two frames for equality, testing background and count before going through the commands
 * in pairs, so the same primitives in another order make a different frame.
 */
#include "platform/DrawList.h"

namespace brickyard {
namespace {

bool Same(const DrawCommand& a, const DrawCommand& b) {
    // Floats are compared exactly, without tolerance: widths of 10 and 10.5 differ.
    return a.kind == b.kind && a.center == b.center && a.size == b.size && a.rotation == b.rotation &&
           a.color == b.color && a.cornerRadius == b.cornerRadius && a.sprite == b.sprite &&
           a.text == b.text && a.fontSize == b.fontSize && a.align == b.align && a.bold == b.bold &&
           a.clip == b.clip;
}

}  // namespace

bool DrawList::operator==(const DrawList& other) const {
    if (!(background == other.background) || commands.size() != other.commands.size()) return false;
    for (std::size_t i = 0; i < commands.size(); ++i) {
        if (!Same(commands[i], other.commands[i])) return false;
    }
    return true;
}

}  // namespace brickyard
