#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/PrefsCommand.h"
#include "platform/PreferenceStore.h"
#include "support/TempDir.h"

namespace brickyard {
namespace {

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
    Result Run(PrefsCommand::Request request) {
        std::istringstream in;
        std::ostringstream out, err;
        const int code = PrefsCommand::Run(file, std::move(request), in, out, err);
        return {code, out.str(), err.str()};
    }

    test::TempDir dir;
    std::filesystem::path file = dir / PreferenceStore::kFileName;
};

// A key or value holding a newline cannot fake another entry, nor reach the terminal
// with an escape sequence; `get` still gives the exact bytes.
TEST_F(PrefsCommandTest, ListPrintsControlCharactersEscaped) {
    struct Case {
        std::string stored;
        std::string listed;
    };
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
    std::filesystem::create_symlink(target, file);
    for (const auto& request : requests) {
        SCOPED_TRACE(request.action);
        const Result result = Run(request);
        EXPECT_EQ(result.code, 1);
        EXPECT_NE(result.err.find("symbolic link"), std::string::npos) << result.err;
        EXPECT_FALSE(std::filesystem::exists(target));
    }
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        ++files;
    EXPECT_EQ(files, 1u) << "nothing was moved aside or made";
}

}  // namespace
}  // namespace brickyard
