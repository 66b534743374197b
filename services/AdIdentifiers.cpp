/*
 * Checks the form of ad settings, length first and then character by character. A value that
 * passes has the right shape, which does not prove that a service knows it.
 */
#include "services/AdIdentifiers.h"

#include <algorithm>
#include <cctype>

#include "platform/Log.h"

namespace brickyard {
namespace {

// The cast to unsigned char is needed because the cctype tests are undefined for negative values
// other than EOF, and a non-ASCII byte can be negative.
bool All(std::string_view text, int (*test)(int)) {
    return std::all_of(text.begin(), text.end(),
                       [test](char c) { return test(static_cast<unsigned char>(c)) != 0; });
}

int IsKeyCharacter(int c) {
    return std::isalnum(c) || c == '-' || c == '_';
}

}  // namespace

bool AdIdentifiers::IsAdUnitId(std::string_view text) {
    return text.size() == 16 && All(text, std::isxdigit);
}

bool AdIdentifiers::IsMRecServiceKey(std::string_view text) {
    return text.size() == 86 && All(text, IsKeyCharacter);
}

bool AdIdentifiers::IsSdkKey(std::string_view text) {
    return !text.empty() && text.size() <= 128 && All(text, IsKeyCharacter);
}

bool AdIdentifiers::IsVideoGameId(std::string_view text) {
    return text.size() == 7 && All(text, std::isdigit);
}

void AdIdentifiers::LogMalformed(const std::string& setting, const std::string& consequence) {
    Log::Error("services: the setting '" + setting + "' is malformed; " + consequence);
}

}  // namespace brickyard
