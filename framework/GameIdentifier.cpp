/*
 * Compares against explicit ASCII ranges, so the result does not depend on the locale and the
 * bytes of accented letters are refused.
 */
#include "framework/GameIdentifier.h"

namespace brickyard {

bool GameIdentifier::IsValid(std::string_view identifier) {
    if (identifier.empty() || identifier.size() > kMaxLength) return false;
    for (const char ch : identifier) {
        const bool letter = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
        const bool digit = ch >= '0' && ch <= '9';
        if (!letter && !digit && ch != '_' && ch != '-') return false;
    }
    return true;
}

}  // namespace brickyard
