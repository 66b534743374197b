// Log levels, what standard error shows of them, and what a log line may quote of
// outside text.
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

#include "platform/Log.h"

namespace brickyard {
namespace {

// The name becomes the last part of the generated test's name, so it may hold nothing but letters
// and digits. The limit counts bytes of the text itself; the note about the full length comes on
// top of it.
struct QuoteCase {
    const char* name;
    std::string text;
    std::size_t longest;
    std::string quoted;
};

// GoogleTest finds this by argument-dependent lookup and shows the case's name on a failure
// instead of dumping the struct.
void PrintTo(const QuoteCase& c, std::ostream* out) {
    *out << c.name;
}

class LogQuoteTest : public ::testing::TestWithParam<QuoteCase> {};

TEST_P(LogQuoteTest, CutsLongTextOnACharacterAndSaysHowLongItWas) {
    EXPECT_EQ(Log::Quote(GetParam().text, GetParam().longest), GetParam().quoted);
}

// In InsideACharacter the text has 4 + 2 + 3 = 9 bytes and a cut at 5 would fall between the two
// bytes of the accented letter, so it moves back to 4. In AfterACharacter the letter ends exactly
// at 3 + 2 = 5 and stays.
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
    // The 40 spare bytes are for the tail: "... (204800 bytes in all)" takes 25, where 204800 is
    // 200 * 1024.
    EXPECT_LE(quoted.size(), Log::kLongestQuote + 40);
    EXPECT_NE(quoted.find("(204800 bytes in all)"), std::string::npos);
}

// Standard error and the threshold as a test found them, put back afterwards.
class LogLevelTest : public ::testing::Test {
protected:
    // The members are initialised in the order they are declared, so printed_ has to stay above
    // saved_: its buffer must exist before standard error is pointed at it.
    LogLevelTest() : saved_(std::cerr.rdbuf(printed_.rdbuf())), threshold_(Log::Threshold()) {}
    // Standard error gets its own buffer back before printed_ is destroyed; otherwise the next
    // write to it would use a dead buffer.
    ~LogLevelTest() override {
        std::cerr.rdbuf(saved_);
        Log::SetThreshold(threshold_);
    }

    static void WriteOneOfEach() {
        Log::Error("e");
        Log::Warning("w");
        Log::Info("i");
        Log::Debug("d");
    }
    std::string Printed() const { return printed_.str(); }

private:
    std::ostringstream printed_;
    std::streambuf* saved_;
    LogLevel threshold_;
};

TEST_F(LogLevelTest, AProcessShowsWarningsAndErrorsUnlessToldOtherwise) {
    // This holds just as long as whoever changes the threshold earlier in the process restores it,
    // as this fixture does.
    EXPECT_EQ(Log::Threshold(), LogLevel::Warning);
    WriteOneOfEach();
    EXPECT_EQ(Printed(), "[error] e\n[warning] w\n");
}

TEST_F(LogLevelTest, EachThresholdShowsItsLevelAndTheMoreSevereOnes) {
    const struct {
        LogLevel threshold;
        const char* printed;
    } cases[] = {
        {LogLevel::Error, "[error] e\n"},
        {LogLevel::Warning, "[error] e\n[warning] w\n"},
        {LogLevel::Info, "[error] e\n[warning] w\n[info] i\n"},
        {LogLevel::Debug, "[error] e\n[warning] w\n[info] i\n[debug] d\n"},
    };
    // Every row prints into a stream of its own, laid over the fixture's, so the output of one
    // threshold does not run into the next. The buffer saved here is the fixture's.
    for (const auto& c : cases) {
        std::ostringstream printed;
        std::streambuf* saved = std::cerr.rdbuf(printed.rdbuf());
        Log::SetThreshold(c.threshold);
        WriteOneOfEach();
        std::cerr.rdbuf(saved);
        EXPECT_EQ(printed.str(), c.printed) << Log::NameOf(c.threshold);
    }
}

// The driver's `log` answers every line, whatever a player's terminal is shown; what it
// forwards to standard error is what a player would see.
TEST_F(LogLevelTest, ACaptureSeesEveryLevelAndForwardsOnlyWhatTheThresholdShows) {
    Log::SetThreshold(LogLevel::Error);
    LogCapture capture;
    capture.SetForward(true);
    WriteOneOfEach();
    ASSERT_EQ(capture.Lines().size(), 4u);
    // The captured lines keep the order of writing, so index 1 is the warning and index 3 the
    // debug line, though the threshold lets neither through.
    EXPECT_EQ(capture.Lines()[1].level, LogLevel::Warning);
    EXPECT_EQ(capture.Lines()[3].level, LogLevel::Debug);
    EXPECT_EQ(capture.Texts(), (std::vector<std::string>{"e", "w", "i", "d"}));
    EXPECT_EQ(capture.Errors(), std::vector<std::string>{"e"});
    EXPECT_EQ(Printed(), "[error] e\n");
}

// A sink of its own (a browser console) gets every line with its level.
TEST_F(LogLevelTest, AnInstalledSinkGetsEveryLineWithItsLevel) {
    Log::SetThreshold(LogLevel::Error);
    std::vector<std::string> seen;
    // The sink holds a reference to seen, so the previous sink has to be back in place before seen
    // goes out of scope. The text is a view and is copied to outlast the call.
    const auto previous = Log::SetSink([&](LogLevel level, std::string_view text) {
        seen.push_back(std::string(Log::NameOf(level)) + ":" + std::string(text));
    });
    WriteOneOfEach();
    Log::SetSink(previous);
    EXPECT_EQ(seen, (std::vector<std::string>{"error:e", "warning:w", "info:i", "debug:d"}));
    // Not even the error, which the threshold would let through, reaches standard error while
    // another sink is installed.
    EXPECT_EQ(Printed(), "");
}

// The whole word has to match: a shortened name, a longer one, a trailing space or a number gives
// no level, and so does the empty text.
TEST(LogTest, LevelNamesReadInAnyCaseAndNothingElseIsALevel) {
    const struct {
        const char* name;
        std::optional<LogLevel> level;
    } cases[] = {
        {"error", LogLevel::Error}, {"warning", LogLevel::Warning}, {"info", LogLevel::Info},
        {"debug", LogLevel::Debug}, {"DEBUG", LogLevel::Debug},     {"Warning", LogLevel::Warning},
        {"", std::nullopt},         {"warn", std::nullopt},         {"verbose", std::nullopt},
        {"errors", std::nullopt},   {"info ", std::nullopt},        {"3", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(Log::ParseLevel(c.name), c.level) << '"' << c.name << '"';
    for (const auto name : Log::kLevelNames) {
        // The ASSERT guards the dereference below it, which checks that a name survives the way to
        // a level and back.
        ASSERT_TRUE(Log::ParseLevel(name)) << name;
        EXPECT_EQ(Log::NameOf(*Log::ParseLevel(name)), name);
    }
}

}  // namespace
}  // namespace brickyard
