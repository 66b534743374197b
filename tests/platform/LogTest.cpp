// What a log line may quote of outside text.
#include <gtest/gtest.h>

#include "platform/Log.h"

namespace brickyard {
namespace {

struct QuoteCase {
    const char* name;
    std::string text;
    std::size_t longest;
    std::string quoted;
};

void PrintTo(const QuoteCase& c, std::ostream* out) {
    *out << c.name;
}

class LogQuoteTest : public ::testing::TestWithParam<QuoteCase> {};

TEST_P(LogQuoteTest, CutsLongTextOnACharacterAndSaysHowLongItWas) {
    EXPECT_EQ(Log::Quote(GetParam().text, GetParam().longest), GetParam().quoted);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, LogQuoteTest,
    ::testing::Values(
        QuoteCase{"Short", "abc", 5, "abc"}, QuoteCase{"Exactly", "abcde", 5, "abcde"},
        QuoteCase{"Long", "abcdefgh", 5, "abcde... (8 bytes in all)"},
        // "é" is two bytes: a cut inside it keeps neither.
        QuoteCase{"InsideACharacter", "abcd\xC3\xA9xyz", 5, "abcd... (9 bytes in all)"},
        QuoteCase{"AfterACharacter", "abc\xC3\xA9xyz", 5, "abc\xC3\xA9... (8 bytes in all)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LogTest, TheDefaultQuoteOfAHugeTextIsAFewHundredCharacters) {
    const std::string quoted = Log::Quote(std::string(200 * 1024, 'x'));
    EXPECT_LE(quoted.size(), Log::kLongestQuote + 40);
    EXPECT_NE(quoted.find("(204800 bytes in all)"), std::string::npos);
}

}  // namespace
}  // namespace brickyard
