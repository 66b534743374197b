/*
 * Drives the preference command in-process on a store in a temporary directory and checks its exit
 * code, both output streams and what is left on disk. A test plants the file through
 * PreferenceStore or as raw bytes, calls the fixture's Run with a request and the text to be
 * typed, then reads the file again. The stores opened for planting and looking are short-lived, so
 * none of them is open while the command works. The exit codes seen here are 0 for done, 1 for
 * failed or declined and 2 for refused.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/InstanceLock.h"
#include "app/PrefsCommand.h"
#include "platform/PreferenceStore.h"
#include "support/TempDir.h"

namespace brickyard {
namespace {

// Binary mode keeps the comparison exact. A missing file reads as an empty string, so comparing
// with earlier non-empty contents also catches a removal.
std::string Contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class PrefsCommandTest : public ::testing::Test {
protected:
    struct Result {
        int code;
        std::string out;
        std::string err;
    };
    // Takes the request by value and moves from that copy, so a test can loop over a const list of
    // requests more than once.
    Result Run(PrefsCommand::Request request, const std::string& input = "") {
        std::istringstream in(input);
        std::ostringstream out, err;
        const int code = PrefsCommand::Run(file, std::move(request), in, out, err);
        return {code, out.str(), err.str()};
    }

    test::TempDir dir;
    // Built from dir, so it must stay declared after it: members are initialised in declaration
    // order.
    std::filesystem::path file = dir / PreferenceStore::kFileName;
};

// A key or value holding a newline cannot fake another entry, nor reach the terminal
// with an escape sequence; `get` still gives the exact bytes.
TEST_F(PrefsCommandTest, ListPrintsControlCharactersEscaped) {
    struct Case {
        std::string stored;
        std::string listed;
    };
    // A backslash is doubled so that a stored backslash and n cannot be mistaken for an escaped
    // newline. The control 0x9b is escaped both as UTF-8 (c2 9b) and as a lone byte, while other
    // bytes that are not valid UTF-8 pass unchanged. The nul row passes its length, 8, because a
    // string made from the bare literal would end at the nul.
    const std::vector<Case> cases = {
        {"two\nlines", "two\\nlines"},
        {"tab\there\r", "tab\\there\\r"},
        {"\x1b[2J\x07", "\\x1b[2J\\x07"},
        {std::string("nul\0del\x7f", 8), "nul\\x00del\\x7f"},
        {"back\\slash", "back\\\\slash"},
        {"c1 \xc2\x9b and \x9b", "c1 \\xc2\\x9b and \\x9b"},
        {"caf\xc3\xa9 \xe2\x9c\x93 \xf0\x9f\xa7\xb1", "caf\xc3\xa9 \xe2\x9c\x93 \xf0\x9f\xa7\xb1"},
        {"not utf-8 \xff\xc3\x28", "not utf-8 \xff\xc3\x28"},
        {R"({"score":8,"label":"a b"})", R"({"score":8,"label":"a b"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.listed);
        std::filesystem::remove(file);
        // The text is also the tail of the key, so one entry tests both columns. The old file is
        // removed first because the whole listing is compared.
        PreferenceStore(file).SetString("key\n" + c.stored, c.stored);
        const Result listed = Run({"list", "", "", PrefsCommand::ValueKind::Auto});
        EXPECT_EQ(listed.code, 0);
        EXPECT_EQ(listed.out, "key\\n" + c.listed + "\t" + c.listed + "\n");
        const Result got = Run({"get", "key\n" + c.stored, "", PrefsCommand::ValueKind::Auto});
        EXPECT_EQ(got.out, c.stored + "\n");
    }
}

TEST_F(PrefsCommandTest, AnIntegerOutOfRangeIsSaidToBeSo) {
    struct Case {
        std::string value;
        const char* says;
    };
    // The first two values lie one step outside the range; the third, with 23 digits, overflows 64
    // bits too and must still get the range message. 12x shows that a leading number is not
    // enough.
    for (const Case& c : {Case{"2147483648", "is out of the 32-bit integer range"},
                          Case{"-2147483649", "is out of the 32-bit integer range"},
                          Case{"99999999999999999999999", "is out of the 32-bit integer range"},
                          Case{"12x", "not an integer"}, Case{"", "not an integer"}}) {
        SCOPED_TRACE(c.value);
        const Result set = Run({"set", "Foo", c.value, PrefsCommand::ValueKind::Int});
        EXPECT_EQ(set.code, 1);
        EXPECT_NE(set.err.find(c.says), std::string::npos) << set.err;
    }
    EXPECT_EQ(Run({"set", "Foo", "2147483647", PrefsCommand::ValueKind::Int}).code, 0);
    EXPECT_EQ(Run({"get", "Foo", "", PrefsCommand::ValueKind::Auto}).out, "2147483647\n");
}

// The tool reports what is wrong with a store it cannot use and touches nothing: no
// repair, no tables made, no move aside (the game does that), no link followed.
TEST_F(PrefsCommandTest, AStoreThatCannotBeUsedIsReportedAndLeftAsItIs) {
    const std::vector<PrefsCommand::Request> requests = {
        {"list", "", "", PrefsCommand::ValueKind::Auto},
        {"get", "Sfx", "", PrefsCommand::ValueKind::Auto},
        {"set", "Sfx", "0", PrefsCommand::ValueKind::Auto},
        {"delete", "Sfx", "", PrefsCommand::ValueKind::Auto},
    };
    // The temporary stream closes at the end of this statement, so the 3007 bytes are on disk
    // before they are read back.
    std::ofstream(file, std::ios::binary) << std::string(3000, '\x5a') << "garbage";
    const std::string garbage = Contents(file);
    for (const auto& request : requests) {
        SCOPED_TRACE(request.action);
        const Result result = Run(request);
        EXPECT_EQ(result.code, 1);
        EXPECT_NE(result.err.find("it is damaged"), std::string::npos) << result.err;
        EXPECT_TRUE(Contents(file) == garbage);
    }
    std::filesystem::remove(file);
    const auto target = dir / "elsewhere";
    // The link dangles, so a command that opened the path through it to write could create the
    // target.
    std::filesystem::create_symlink(target, file);
    for (const auto& request : requests) {
        SCOPED_TRACE(request.action);
        const Result result = Run(request);
        EXPECT_EQ(result.code, 1);
        EXPECT_NE(result.err.find("symbolic link"), std::string::npos) << result.err;
        EXPECT_FALSE(std::filesystem::exists(target));
    }
    // The iterator lists the link itself although its target is missing; a copy moved aside or a
    // new side file would make the count 2.
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        ++files;
    EXPECT_EQ(files, 1u) << "nothing was moved aside or made";
}

// A store as a player leaves it: progress, a game's record kept in parts and the sound
// switch.
void Plant(const std::filesystem::path& file) {
    PreferenceStore store(file);
    store.SetString("UserProgress", R"({"coins":40,"purchasedItems":["Get11"]})");
    const std::string head = R"({"score":8,"fieldSaves":[]})";
    // The parts belong just after the opening bracket, at offset 25 of head. Reading the key joins
    // them with a comma, so [] with parts 1 and 2 comes back as [1,2].
    PreferenceStore::PartedText parts{head, {{head.find('[') + 1, 0, {"1", "2"}}}};
    store.SetTexts({{"NumberLines", parts}});
    store.SetInt("Sfx", 0);
}

// Opens the store afresh to count what was saved. A record kept in parts counts as one key, so
// Plant leaves 3.
std::size_t Keys(const std::filesystem::path& file) {
    return PreferenceStore(file).All().size();
}

PrefsCommand::Request Reset(bool yes, bool terminal) {
    PrefsCommand::Request request{"reset", "", "", PrefsCommand::ValueKind::Auto};
    request.yes = yes;
    request.terminal = terminal;
    return request;
}

// Blanks and line endings around the answer are dropped and case is ignored, but a prefix (ye), a
// longer word (yess) or an inner space (y es) means no.
TEST(PrefsCommandAnswer, OnlyYOrYesGoesOn) {
    for (const char* yes : {"y", "Y", "yes", "YES", "Yes", " y ", "yes\r", "\tyes\n"})
        EXPECT_TRUE(PrefsCommand::IsYes(yes)) << yes;
    for (const char* no : {"", " ", "n", "no", "N", "yess", "ye", "y es", "yes please", "oui", "1"})
        EXPECT_FALSE(PrefsCommand::IsYes(no)) << no;
}

// Without --yes the question is asked on a terminal; without a terminal the reset is
// refused rather than done unasked.
TEST_F(PrefsCommandTest, AResetClearsEveryKeyOnlyWhenConfirmed) {
    struct Case {
        const char* name;
        bool yes;
        bool terminal;
        std::string answer;
        int code;
        bool cleared;
        const char* says;
    };
    // The cases below keep pointers into this string, so it must outlive them unchanged.
    const std::string question = "Reset all progress in " + dir.Path().string() +
                                 "? Coins, purchases, every board and best score are lost. [y/N] ";
    // With --yes the typed n is ignored; without a terminal the piped y is not taken as consent.
    const std::vector<Case> cases = {
        {"--yes", true, false, "", 0, true, ""},
        {"--yes on a terminal asks nothing", true, true, "n\n", 0, true, ""},
        {"no terminal", false, false, "y\n", 2, false, "pass --yes"},
        {"answered y", false, true, "y\n", 0, true, question.c_str()},
        {"answered YES", false, true, " YES \n", 0, true, question.c_str()},
        {"answered n", false, true, "n\n", 1, false, "Nothing was reset."},
        {"answered nothing", false, true, "\n", 1, false, "Nothing was reset."},
        {"input ended", false, true, "", 1, false, "Nothing was reset."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(file);
        Plant(file);
        ASSERT_EQ(Keys(file), 3u);
        const Result result = Run(Reset(c.yes, c.terminal), c.answer);
        EXPECT_EQ(result.code, c.code) << result.err;
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
        EXPECT_EQ(result.err.find("[y/N]") != std::string::npos, !c.yes && c.terminal)
            << result.err;
        EXPECT_EQ(Keys(file), c.cleared ? 0u : 3u);
        if (!c.cleared) {
            // The key count would not reveal lost parts, so the joined record is read too.
            EXPECT_EQ(PreferenceStore(file).GetString("NumberLines"),
                      R"({"score":8,"fieldSaves":[1,2]})");
        }
    }
}

// A game running on the directory would write its progress back over the reset at its
// next save: the reset is refused, even with --yes, until the game is closed.
TEST_F(PrefsCommandTest, AResetIsRefusedWhileAGameHoldsTheDirectory) {
    Plant(file);
    {
        // Leaving the inner block releases the lock, which lets the later reset succeed.
        const InstanceLock game(dir.Path());
        ASSERT_EQ(game.state(), InstanceLock::State::Held);
        const Result refused = Run(Reset(true, true));
        EXPECT_EQ(refused.code, 2);
        EXPECT_NE(refused.err.find("close the game first"), std::string::npos) << refused.err;
        EXPECT_NE(refused.err.find(dir.Path().string()), std::string::npos) << refused.err;
        EXPECT_EQ(Keys(file), 3u);
    }
    EXPECT_EQ(Run(Reset(true, false)).code, 0);
    EXPECT_EQ(Keys(file), 0u);
}

// Confirmed and with no lock held, so the damage alone stops the reset: code 1, not the 2 of a
// refusal.
TEST_F(PrefsCommandTest, ADamagedStoreIsNotResetButLeftAsItIs) {
    std::ofstream(file, std::ios::binary) << std::string(3000, '\x5a') << "garbage";
    const std::string garbage = Contents(file);
    const Result result = Run(Reset(true, false));
    EXPECT_EQ(result.code, 1);
    EXPECT_NE(result.err.find("it is damaged"), std::string::npos) << result.err;
    EXPECT_TRUE(Contents(file) == garbage);
}

}  // namespace
}  // namespace brickyard
