#pragma once

#include <string_view>

namespace brickyard {

// Game identifiers are preset asset names; they key stored records and are part of
// resource names, and a stored one may have been edited. A valid one is 1 to 64
// letters, digits, '_' or '-', so it can never leave a folder or reach another key.
class GameIdentifier {
public:
    static constexpr std::size_t kMaxLength = 64;

    static bool IsValid(std::string_view identifier);
};

}  // namespace brickyard
