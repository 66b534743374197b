#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdint>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/PreferenceStore.h"
#include "support/StoreLock.h"
#include "support/TempDir.h"

namespace brickyard {
namespace {

using Value = PreferenceStore::Value;

std::string Pattern(std::size_t size, int seed) {
    std::string text(size, ' ');
    for (std::size_t i = 0; i < size; ++i) {
        text[i] = static_cast<char>('a' + (i * 7 + static_cast<std::size_t>(seed)) % 26);
    }
    return text;
}

// Round i of a history kept in parts: item i (a long one) appended after the items of
// round i - 1, whose last is dropped every third round.
std::vector<std::int32_t> PartedRound(std::int32_t round) {
    std::vector<std::int32_t> items;
    for (std::int32_t i = 0; i <= round; ++i) {
        if (i % 3 == 2 && !items.empty()) items.pop_back();
        items.push_back(i);
    }
    return items;
}

std::string PartedItem(std::int32_t i) {
    return std::string("\"").append(Pattern(3000 + static_cast<std::size_t>(i % 101), i)).append("\"");
}

PreferenceStore::PartedText PartedItems(std::int32_t round) {
    const std::size_t keep =
        round == 0 ? 0 : PartedRound(round - 1).size() - (round % 3 == 2 ? 1 : 0);
    return {"{\"h\":[]," + std::string("\"round\":") + std::to_string(round) + "}",
            {{6, keep, {PartedItem(round)}}}};
}

std::string PartedWhole(std::int32_t round) {
    std::string items;
    for (const std::int32_t i : PartedRound(round))
        items.append(items.empty() ? "" : ",").append(PartedItem(i));
    return "{\"h\":[" + items + "],\"round\":" + std::to_string(round) + "}";
}

std::string ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const PreferenceStoreError& error) {
        return error.what();
    }
    return "";
}

// Runs `body` in a child process and gives its exit status; the child never returns into
// the test runner.
int RunInChild(const std::function<int()>& body) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        int code = 99;
        try {
            code = body();
        } catch (...) {
        }
        ::_exit(code);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class PreferenceStoreTest : public ::testing::Test {
protected:
    test::TempDir dir;
    std::filesystem::path file = dir / PreferenceStore::kFileName;
};

TEST_F(PreferenceStoreTest, TextAndIntegersRoundTripThroughTheFile) {
    const std::string large = Pattern(300 * 1024, 3);
    const std::string withNul("a\0b", 3);
    const std::vector<std::pair<std::string, Value>> cases = {
        {"empty", std::string()},
        {"unicode", std::string("h\xc3\xa9llo \xe2\x9c\x93 \xf0\x9f\xa7\xb1")},
        {"nul", withNul},
        {"large", large},
        {"quotes", std::string("it's \"x\"; DROP TABLE prefs; --")},
        {"min", std::numeric_limits<std::int32_t>::min()},
        {"max", std::numeric_limits<std::int32_t>::max()},
        {"zero", 0},
        {"", std::string("empty key")},
    };
    {
        PreferenceStore store(file);
        for (const auto& [key, value] : cases) {
            if (std::holds_alternative<std::string>(value)) {
                store.SetString(key, std::get<std::string>(value));
            } else {
                store.SetInt(key, std::get<std::int32_t>(value));
            }
        }
        for (const auto& [key, value] : cases) EXPECT_EQ(store.Get(key), value) << key;
    }
    PreferenceStore reopened(file);
    for (const auto& [key, value] : cases) EXPECT_EQ(reopened.Get(key), value) << key;
    EXPECT_EQ(reopened.GetString("large"), large);
    EXPECT_EQ(reopened.GetInt("min", 5), std::numeric_limits<std::int32_t>::min());
}

TEST_F(PreferenceStoreTest, AValueOfSeveralMegabytesIsKept) {
    const std::string history = Pattern(8 * 1024 * 1024, 11);
    {
        PreferenceStore store(file);
        store.SetString("NumberLines", history);
    }
    EXPECT_EQ(PreferenceStore(file).GetString("NumberLines"), history);
}

TEST_F(PreferenceStoreTest, AWriteReplacesTheValueAndItsKind) {
    PreferenceStore store(":memory:");
    store.SetString("k", "first");
    store.SetString("k", "second");
    EXPECT_EQ(store.GetString("k"), "second");
    store.SetInt("k", 7);
    EXPECT_EQ(store.Get("k"), Value(7));
    store.SetString("k", "again text");
    EXPECT_EQ(store.Get("k"), Value(std::string("again text")));
    EXPECT_EQ(store.All().size(), 1u);
}

TEST_F(PreferenceStoreTest, MissingKeysAndTheOtherKindGiveTheFallback) {
    PreferenceStore store(":memory:");
    store.SetString("text", "12");
    store.SetInt("number", 12);

    EXPECT_EQ(store.GetInt("text", -1), -1);  // no conversion of digits
    EXPECT_EQ(store.GetString("number", "none"), "none");
    EXPECT_EQ(store.GetInt("missing", 42), 42);
    EXPECT_EQ(store.GetString("missing", "dflt"), "dflt");
    EXPECT_EQ(store.GetInt("missing"), 0);
    EXPECT_EQ(store.GetString("missing"), "");
    EXPECT_EQ(store.Get("missing"), std::nullopt);
    EXPECT_TRUE(store.HasKey("text"));
    EXPECT_TRUE(store.HasKey("number"));
    EXPECT_FALSE(store.HasKey("missing"));
}

TEST_F(PreferenceStoreTest, DeleteAndListByKeyOrder) {
    PreferenceStore store(":memory:");
    store.SetString("b", "2");
    store.SetInt("a", 1);
    store.SetString("B", "upper");
    store.SetInt("a2", 3);
    store.SetString("c", "gone");

    store.DeleteKey("c");
    store.DeleteKey("never there");
    EXPECT_FALSE(store.HasKey("c"));

    // Keys compare byte by byte: upper case sorts before lower case.
    const std::vector<std::pair<std::string, Value>> expected = {
        {"B", std::string("upper")}, {"a", 1}, {"a2", 3}, {"b", std::string("2")}};
    EXPECT_EQ(store.All(), expected);

    store.DeleteAll();
    EXPECT_TRUE(store.All().empty());
    EXPECT_FALSE(store.HasKey("a"));
    store.SetInt("after", 1);
    EXPECT_EQ(store.GetInt("after"), 1);
}

TEST_F(PreferenceStoreTest, DeletionsReachTheFile) {
    {
        PreferenceStore store(file);
        store.SetInt("keep", 1);
        store.SetInt("drop", 2);
        store.DeleteKey("drop");
    }
    {
        PreferenceStore store(file);
        EXPECT_EQ(store.All(), (std::vector<std::pair<std::string, Value>>{{"keep", 1}}));
        store.DeleteAll();
    }
    EXPECT_TRUE(PreferenceStore(file).All().empty());
}

TEST_F(PreferenceStoreTest, MemoryStoresArePrivate) {
    PreferenceStore first(":memory:");
    PreferenceStore second(":memory:");
    first.SetInt("k", 1);
    EXPECT_FALSE(second.HasKey("k"));
}

TEST_F(PreferenceStoreTest, TwoStoresOnOneFileSeeEachOthersWrites) {
    PreferenceStore game(file);
    PreferenceStore tool(file);
    tool.SetString("UserProgress", "{\"coins\":5}");
    EXPECT_EQ(game.GetString("UserProgress"), "{\"coins\":5}");
    game.SetInt("Sfx", 0);
    EXPECT_EQ(tool.GetInt("Sfx", 1), 0);
}

TEST_F(PreferenceStoreTest, AStoreThatCannotBeOpenedThrowsNamingTheFile) {
    std::ofstream(dir / "garbage") << "this is not a database, and it is long enough to show it";
    const std::vector<std::filesystem::path> paths = {
        dir.Path(),                            // a directory
        dir / "missing" / "prefs.sqlite3",     // a folder that does not exist
        "/proc/brickyard-none/prefs.sqlite3",  // a place nobody may create
        dir / "garbage",                       // not a database
    };
    for (const auto& path : paths) {
        const std::string message = ErrorOf([&] { PreferenceStore store(path); });
        EXPECT_NE(message.find(path.string()), std::string::npos) << path << ": " << message;
        EXPECT_NE(message.find("cannot open"), std::string::npos) << message;
    }
    std::ifstream kept(dir / "garbage");
    std::string text;
    std::getline(kept, text);
    EXPECT_EQ(text.substr(0, 7), "this is");  // a damaged file is refused, not replaced
}

TEST_F(PreferenceStoreTest, AReadOnlyFileIsRefusedAtOpen) {
    { PreferenceStore(file).SetInt("k", 1); }
    std::filesystem::permissions(file, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::group_read |
                                           std::filesystem::perms::others_read);
    constexpr int kStillWritable = 10;
    // Root may write anyway, so the child drops to an unprivileged user first.
    const int status = RunInChild([&] {
        if (::geteuid() == 0 && ::setuid(65534) != 0) return kStillWritable;
        if (::access(file.c_str(), W_OK) == 0) return kStillWritable;
        const std::string message = ErrorOf([&] { PreferenceStore store(file); });
        if (message.find(file.string()) == std::string::npos) return 1;
        if (message.find("cannot open") == std::string::npos) return 2;
        return 0;
    });
    if (status == kStillWritable) GTEST_SKIP() << "no way to lose the right to write here";
    EXPECT_EQ(status, 0);
    EXPECT_EQ(PreferenceStore(file).GetInt("k"), 1);
}

TEST_F(PreferenceStoreTest, ARefusedWriteThrowsAndKeepsTheOldValue) {
    const std::string large = Pattern(2 * 1024 * 1024, 5);
    // The file size limit only applies to the child, which makes the disk look full.
    const int status = RunInChild([&] {
        PreferenceStore store(file);
        store.SetString("kept", "old");
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{256 * 1024, 256 * 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const std::string message = ErrorOf([&] { store.SetString("kept", large); });
        if (message.find(file.string()) == std::string::npos) return 1;
        if (message.find("cannot write \"kept\"") == std::string::npos) return 2;
        if (store.GetString("kept") != "old") return 3;
        return 0;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(PreferenceStore(file).GetString("kept"), "old");
}

TEST_F(PreferenceStoreTest, SeveralValuesAreWrittenTogetherOrNotAtAll) {
    PreferenceStore(file).SetString("a", "old");
    const std::string large = Pattern(2 * 1024 * 1024, 7);
    // The disk fills up on the second value: the first must not stay written either.
    const int status = RunInChild([&] {
        PreferenceStore store(file);
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{256 * 1024, 256 * 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        if (ErrorOf([&] { store.SetStrings({{"a", "new"}, {"big", large}}); }).empty()) return 1;
        if (store.GetString("a") != "old" || store.HasKey("big")) return 2;
        if (store.Failures() != 1) return 3;
        return 0;
    });
    EXPECT_EQ(status, 0);

    PreferenceStore store(file);
    store.SetBusyTimeout(std::chrono::milliseconds(10));
    {
        test::StoreLock lock(file);  // another process holds the write lock
        EXPECT_NE(ErrorOf([&] { store.SetStrings({{"a", "new"}, {"b", "new"}}); }), "");
        EXPECT_EQ(store.Failures(), 1u);
    }
    EXPECT_EQ(store.GetString("a"), "old");
    EXPECT_FALSE(store.HasKey("b"));
    store.SetStrings({{"a", "new"}, {"b", "new"}});
    EXPECT_EQ(PreferenceStore(file).GetString("a"), "new");
    EXPECT_EQ(PreferenceStore(file).GetString("b"), "new");
    EXPECT_EQ(store.Failures(), 1u);
}

// A head with two lists, and what every reader sees of it.
PreferenceStore::PartedText Parted(std::size_t keep0, std::vector<std::string> items0,
                                   std::size_t keep1, std::vector<std::string> items1) {
    const std::string head = R"({"a":[],"b":{"c":[]},"d":1})";
    return {head, {{6, keep0, std::move(items0)}, {18, keep1, std::move(items1)}}};
}

TEST_F(PreferenceStoreTest, APartedTextReadsWholeAndEachWriteChangesOnlyItsItems) {
    PreferenceStore store(file);
    store.SetTexts({{"k", Parted(0, {"1", "2", "3"}, 0, {})}});
    EXPECT_EQ(store.GetString("k"), R"({"a":[1,2,3],"b":{"c":[]},"d":1})");
    store.SetTexts({{"k", Parted(2, {"{\"x\":4}"}, 0, {"5", "6"})}});  // one dropped, one added
    const std::string whole = R"({"a":[1,2,{"x":4}],"b":{"c":[5,6]},"d":1})";
    EXPECT_EQ(store.GetString("k"), whole);
    store.SetString("other", "o");
    EXPECT_EQ(store.All(),
              (std::vector<std::pair<std::string, Value>>{{"k", whole}, {"other", "o"}}));
    EXPECT_EQ(PreferenceStore(file).GetString("k"), whole);

    const auto head = store.GetHead("k");
    ASSERT_TRUE(head.has_value());
    EXPECT_EQ(head->value, Value(std::string(R"({"a":[],"b":{"c":[]},"d":1})")));
    EXPECT_EQ(head->places, (std::vector<std::size_t>{6, 18}));
    EXPECT_EQ(head->counts, (std::vector<std::size_t>{3, 2}));
    EXPECT_EQ(store.GetItems("k", 0), (std::vector<std::string>{"1", "2", "{\"x\":4}"}));
    const auto other = store.GetHead("other");
    ASSERT_TRUE(other.has_value());
    EXPECT_TRUE(other->places.empty());

    // A whole value replaces the parts; parts written again start from nothing.
    store.SetString("k", "[]");
    EXPECT_EQ(store.GetString("k"), "[]");
    EXPECT_TRUE(store.GetHead("k")->places.empty());
    store.SetTexts({{"k", Parted(0, {"7"}, 0, {})}});
    EXPECT_EQ(store.GetString("k"), R"({"a":[7],"b":{"c":[]},"d":1})");
    store.DeleteKey("k");
    EXPECT_FALSE(store.HasKey("k"));
    store.SetTexts({{"k", Parted(0, {}, 0, {})}});
    EXPECT_EQ(store.GetString("k"), R"({"a":[],"b":{"c":[]},"d":1})");
    store.SetTexts({{"k", Parted(0, {"8"}, 0, {"9"})}});
    store.DeleteAll();
    store.SetTexts({{"k", Parted(0, {}, 0, {})}});
    EXPECT_EQ(store.GetString("k"), R"({"a":[],"b":{"c":[]},"d":1})");
}

TEST_F(PreferenceStoreTest, EveryCommittedWriteSurvivesAKill) {
    // The child reports each index once both of its writes have returned; the parent kills
    // it mid-stream, at a different point each round.
    for (const int killAfter : {1, 37, 150}) {
        test::TempDir round;
        const auto path = round / PreferenceStore::kFileName;
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            try {
                PreferenceStore store(path);
                for (std::int32_t i = 0; i < 1000000; ++i) {
                    store.SetInt("int/" + std::to_string(i), i);
                    store.SetString("text/" + std::to_string(i), Pattern(20000 + i % 977, i));
                    // A history that gains item i and, every third time, loses its last.
                    store.SetTexts({{"parts", PartedItems(i)}});
                    if (::write(fds[1], &i, sizeof i) != sizeof i) ::_exit(2);
                }
            } catch (...) {
                ::_exit(1);
            }
            ::_exit(0);
        }
        ::close(fds[1]);
        std::int32_t reported = -1;
        std::int32_t index = 0;
        int reads = 0;
        while (reads < killAfter && ::read(fds[0], &index, sizeof index) == sizeof index) {
            reported = index;
            ++reads;
        }
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        // Reports still in the pipe were committed before the kill as well.
        while (::read(fds[0], &index, sizeof index) == sizeof index) reported = index;
        ::close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended on its own";
        ASSERT_EQ(reads, killAfter) << "the writer stopped reporting";

        PreferenceStore store(path);
        for (std::int32_t i = 0; i <= reported; ++i) {
            ASSERT_EQ(store.GetInt("int/" + std::to_string(i), -1), i) << killAfter;
            ASSERT_EQ(store.GetString("text/" + std::to_string(i)), Pattern(20000 + i % 977, i))
                << killAfter;
        }
        // A write cut short is either whole or absent, never torn.
        const std::string next = "text/" + std::to_string(reported + 1);
        if (store.HasKey(next)) {
            EXPECT_EQ(store.GetString(next), Pattern(20000 + (reported + 1) % 977, reported + 1));
        }
        const std::string parts = store.GetString("parts");
        EXPECT_TRUE(parts == PartedWhole(reported) || parts == PartedWhole(reported + 1))
            << killAfter << ": " << parts.substr(0, 200);
    }
}

TEST(PreferenceStoreInstanceTest, TheProcessWideStoreIsInstalledAndRemoved) {
    ASSERT_FALSE(PreferenceStore::HasInstance());
    EXPECT_EQ(ErrorOf([] { PreferenceStore::Instance(); }), "no preference store is open");

    auto first = std::make_unique<PreferenceStore>(":memory:");
    PreferenceStore* firstAddress = first.get();
    EXPECT_EQ(PreferenceStore::SetInstance(std::move(first)), nullptr);
    EXPECT_TRUE(PreferenceStore::HasInstance());
    EXPECT_EQ(&PreferenceStore::Instance(), firstAddress);
    PreferenceStore::Instance().SetInt("Sfx", 0);

    auto previous = PreferenceStore::SetInstance(std::make_unique<PreferenceStore>(":memory:"));
    ASSERT_EQ(previous.get(), firstAddress);
    EXPECT_EQ(previous->GetInt("Sfx", 1), 0);
    EXPECT_FALSE(PreferenceStore::Instance().HasKey("Sfx"));

    EXPECT_NE(PreferenceStore::SetInstance(nullptr), nullptr);
    EXPECT_FALSE(PreferenceStore::HasInstance());
}

}  // namespace
}  // namespace brickyard
