/*
 * Checks PreferenceStore against real SQLite files and in-memory databases: what is kept, what is
 * refused, and what is left on disk afterwards. The helpers build values from a size and a number,
 * so a test can work out again what a file should hold, even when another process wrote it. Tests
 * about the file usually write through one store and read through a second one opened on the same
 * path. Conditions that would spoil the test runner, such as dropped privileges, a file size limit
 * or a sudden kill, are confined to a forked child, which reports by exit status or through a
 * pipe.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "platform/PreferenceStore.h"
#include "support/StoreLock.h"
#include "support/TempDir.h"

namespace brickyard {
namespace {

using Value = PreferenceStore::Value;

// The letters step by 7 through an alphabet of 26, and as the two share no factor, all 26 appear
// before the sequence repeats. Pattern(3, 0) is "aho". The seed shifts the start, so neighbouring
// seeds differ at every position, and no character ever needs escaping in JSON.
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
    // Rounds 0 to 5 give [0], [0,1], [0,2], [0,2,3], [0,2,3,4] and [0,2,3,5]: rounds 2 and 5 drop
    // the last item before adding their own.
    std::vector<std::int32_t> items;
    for (std::int32_t i = 0; i <= round; ++i) {
        if (i % 3 == 2 && !items.empty()) items.pop_back();
        items.push_back(i);
    }
    return items;
}

// A JSON string of 3000 to 3100 letters between its quotes. The length varies with the item, so a
// mix-up of two items tends to show in the size as well as in the text.
std::string PartedItem(std::int32_t i) {
    return std::string("\"")
        .append(Pattern(3000 + static_cast<std::size_t>(i % 101), i))
        .append("\"");
}

PreferenceStore::PartedText PartedItems(std::int32_t round) {
    // The number of stored items that stay is the length of the previous round, less one when this
    // round drops its last. Round 2 follows [0,1], keeps 1 item and appends item 2, which gives
    // [0,2]. The 6 below is the offset in the head just after the opening bracket of "h".
    const std::size_t keep =
        round == 0 ? 0 : PartedRound(round - 1).size() - (round % 3 == 2 ? 1 : 0);
    return {"{\"h\":[]," + std::string("\"round\":") + std::to_string(round) + "}",
            {{6, keep, {PartedItem(round)}}}};
}

// Builds the expected text of a round from nothing, without the keep counts, so it can check the
// result of a long chain of partial writes.
std::string PartedWhole(std::int32_t round) {
    std::string items;
    for (const std::int32_t i : PartedRound(round))
        items.append(items.empty() ? "" : ",").append(PartedItem(i));
    return "{\"h\":[" + items + "],\"round\":" + std::to_string(round) + "}";
}

// The empty string means that nothing was thrown. Another type of exception is not caught and
// fails the test that called this.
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
        // An exception that escapes the body leaves this 99 as the exit status. The child ends
        // with _exit, which skips the exit handlers and the buffered output it inherited from the
        // test runner.
        int code = 99;
        try {
            code = body();
        } catch (...) {
        }
        ::_exit(code);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child ended by a signal has no exit status and gives -1, which no caller takes for
    // success.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Reads raw bytes, NULs included, so two results can be compared to show that a file was not
// touched.
std::string Contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs SQL on a database file of another program.
void Exec(const std::filesystem::path& file, const char* sql) {
    sqlite3* db = nullptr;
    // Opening creates the database if the path is free, so a single CREATE TABLE is enough to make
    // a valid SQLite file that is not a store.
    sqlite3_open(file.c_str(), &db);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    sqlite3_close(db);
}

// A head with two lists, and what every reader sees of it.
PreferenceStore::PartedText Parted(std::size_t keep0, std::vector<std::string> items0,
                                   std::size_t keep1, std::vector<std::string> items1) {
    // The offsets 6 and 18 point between the brackets of "a" and of "c" in this head, which is
    // where the items of each list belong. They have to be counted again if the head changes.
    const std::string head = R"({"a":[],"b":{"c":[]},"d":1})";
    return {head, {{6, keep0, std::move(items0)}, {18, keep1, std::move(items1)}}};
}

class PreferenceStoreTest : public ::testing::Test {
protected:
    test::TempDir dir;
    // Uses dir, so it has to be declared after it. This is a path and no more: the file appears
    // when a test opens a store on it or writes it.
    std::filesystem::path file = dir / PreferenceStore::kFileName;
};

TEST_F(PreferenceStoreTest, TextAndIntegersRoundTripThroughTheFile) {
    const std::string large = Pattern(300 * 1024, 3);
    // The explicit length keeps the NUL and the "b"; without it the string would end after "a".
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
    // The first store was closed at the end of its block, so these values come from the file and
    // not from anything the writer still held.
    PreferenceStore reopened(file);
    for (const auto& [key, value] : cases) EXPECT_EQ(reopened.Get(key), value) << key;
    EXPECT_EQ(reopened.GetString("large"), large);
    // The fallback differs from the stored value, so a silent fallback would show.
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
    // A key has one entry whatever its kind: the integer took the place of the text, and the text
    // that of the integer.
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
    // Get tells a missing key apart from a stored 0 or empty text, which the fallbacks of GetInt
    // and GetString cannot do.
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
    // Deleting a key that is not there is no error.
    store.DeleteKey("never there");
    EXPECT_FALSE(store.HasKey("c"));

    // Keys compare byte by byte: upper case sorts before lower case.
    const std::vector<std::pair<std::string, Value>> expected = {
        {"B", std::string("upper")}, {"a", 1}, {"a2", 3}, {"b", std::string("2")}};
    EXPECT_EQ(store.All(), expected);

    store.DeleteAll();
    EXPECT_TRUE(store.All().empty());
    EXPECT_FALSE(store.HasKey("a"));
    // The store goes on working after it has been emptied, without being opened again.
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
    // The name ":memory:" opens a separate database for each connection, so the two stores share
    // nothing, even within one process.
    PreferenceStore first(":memory:");
    PreferenceStore second(":memory:");
    first.SetInt("k", 1);
    EXPECT_FALSE(second.HasKey("k"));
}

TEST_F(PreferenceStoreTest, TwoStoresOnOneFileSeeEachOthersWrites) {
    PreferenceStore game(file);
    PreferenceStore tool(file);
    tool.SetString("UserProgress", "{\"coins\":5}");
    // This store was opened before the other one wrote, so the value cannot come from something
    // read at opening.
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
        // The constructor itself has to throw, with the path in the message, for a folder, an
        // impossible place and a file of the wrong kind alike.
        const std::string message = ErrorOf([&] { PreferenceStore store(path); });
        EXPECT_NE(message.find(path.string()), std::string::npos) << path << ": " << message;
        EXPECT_NE(message.find("cannot open"), std::string::npos) << message;
    }
    std::ifstream kept(dir / "garbage");
    std::string text;
    std::getline(kept, text);
    EXPECT_EQ(text.substr(0, 7), "this is");  // a damaged file is refused, not replaced
}

// A store that may only be read, as an unprivileged user meets it: the file or its
// folder made read-only. Root may write anyway, so the child drops to user "nobody",
// who then owns them.
TEST_F(PreferenceStoreTest, AStoreThatMayOnlyBeReadShowsWhatItHoldsAndRefusesWrites) {
    struct Case {
        const char* name;
        bool folderReadOnly;
    };
    for (const Case& c : {Case{"read-only file", false}, Case{"read-only folder", true}}) {
        SCOPED_TRACE(c.name);
        test::TempDir place;
        // The child may run as another user, who needs search permission on the folders above the
        // store to reach it at all.
        place.LetOthersThrough();
        const auto data = place / "data";
        std::filesystem::create_directory(data);
        const auto stored = data / PreferenceStore::kFileName;
        { PreferenceStore(stored).SetString("UserProgress", "{\"coins\":7}"); }
        const std::string bytes = Contents(stored);
        // When the tests run as root the files are handed to the user the child turns into, so
        // that the mode bits, and not a foreign owner, decide what it may do. Otherwise the runner
        // already owns them.
        if (::geteuid() == 0) {
            ASSERT_EQ(::chown(data.c_str(), 65534, 65534), 0);
            ASSERT_EQ(::chown(stored.c_str(), 65534, 65534), 0);
        }
        ::chmod(c.folderReadOnly ? data.c_str() : stored.c_str(), c.folderReadOnly ? 0500 : 0400);
        // In the read-only folder the file itself may still be written, but nothing can be created
        // beside it, such as SQLite's -wal file. Each check in the child has its own exit status,
        // so the number in a failure tells which one did not hold.
        const int status = RunInChild([&] {
            // The group has to be changed first: once the user is no longer root, the process may
            // not change its group.
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return 10;
            const auto store = PreferenceStore::OpenForPlay(stored);
            if (store->IsWritable()) return 1;
            if (store->GetString("UserProgress") != "{\"coins\":7}") return 2;
            // The write is refused with an exception that names the key, and it is counted in
            // Failures() too.
            const std::string refused = ErrorOf([&] { store->SetInt("Sfx", 0); });
            if (refused.find("cannot write \"Sfx\"") == std::string::npos) return 3;
            if (store->Failures() != 1) return 4;
            // The command-line tool reads it the same way.
            if (PreferenceStore(stored).GetString("UserProgress") != "{\"coins\":7}") return 5;
            return 0;
        });
        EXPECT_EQ(status, 0);
        ::chmod(data.c_str(), 0700);
        EXPECT_TRUE(Contents(stored) == bytes) << "the file is left as it was";
    }
}

// A store file that is not a store: moved aside whole, with the files beside it, to a
// name that says so and keeps an earlier one, and a fresh store takes its place. The
// command-line tool's open only says what is wrong and changes nothing.
TEST_F(PreferenceStoreTest, ADamagedStoreIsMovedAsideWholeAndAFreshOneStarts) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> damage;
    };
    // Forty values of 3000 letters make a file of well over 100 KB, so cutting it to a third takes
    // away pages that the rest of the database refers to.
    const auto writeStore = [](const std::filesystem::path& at) {
        PreferenceStore store(at);
        for (int i = 0; i < 40; ++i) store.SetString("k" + std::to_string(i), Pattern(3000, i));
    };
    const std::vector<Case> cases = {
        {"garbage bytes",
         [](const std::filesystem::path& at) {
             std::ofstream(at, std::ios::binary) << Pattern(20000, 3) << std::string(100, '\x01');
         }},
        {"cut to a third",
         [&](const std::filesystem::path& at) {
             writeStore(at);
             std::filesystem::resize_file(at, std::filesystem::file_size(at) / 3);
         }},
        {"another program's database",
         [](const std::filesystem::path& at) { Exec(at, "CREATE TABLE scores(x, y)"); }},
        {"a table of another shape",
         [](const std::filesystem::path& at) {
             Exec(at, "CREATE TABLE prefs(name, data, extra)");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir place;
        const auto stored = place / PreferenceStore::kFileName;
        c.damage(stored);
        // Taken once and compared after both launches below, so a damage function has to produce
        // the same bytes each time it runs.
        const std::string bytes = Contents(stored);

        const std::string refused = ErrorOf([&] { PreferenceStore tool(stored); });
        EXPECT_NE(refused.find("it is damaged"), std::string::npos) << refused;
        EXPECT_TRUE(Contents(stored) == bytes) << "the tool's open changes nothing";

        std::filesystem::path firstAside;
        // The second launch meets a damaged store at the same path while the first one's copy is
        // still in the folder, which shows that an earlier copy is not overwritten.
        for (int launch = 0; launch < 2; ++launch) {
            if (launch == 1) {
                // The fresh store of the first launch goes away with its side files; a -wal left
                // behind would belong to a different database than the one damaged next.
                for (const std::string suffix : {"", "-wal", "-shm"})
                    std::filesystem::remove(stored.string() + suffix);
                c.damage(stored);
            }
            const auto store = PreferenceStore::OpenForPlay(stored);
            const auto aside = store->SetAsideFile();
            EXPECT_EQ(aside.parent_path(), place.Path());
            EXPECT_EQ(aside.filename().string().rfind("prefs.sqlite3.damaged-", 0), 0u) << aside;
            EXPECT_TRUE(Contents(aside) == bytes) << "moved whole";
            // In the first launch firstAside is still empty, so this comparison has its meaning in
            // the second.
            EXPECT_NE(aside, firstAside) << "an earlier one is kept";
            firstAside = aside;
            EXPECT_TRUE(store->IsWritable());
            EXPECT_FALSE(store->HasKey("k0"));
            store->SetInt("Sfx", 0);
            EXPECT_EQ(PreferenceStore(stored).GetInt("Sfx", 1), 0);
            // Taking the notice also clears it, so the player is told of the damage a single time.
            EXPECT_TRUE(store->TakeSetAsideNotice());
            EXPECT_FALSE(store->TakeSetAsideNotice()) << "told once";
        }
        std::size_t asides = 0;
        for (const auto& entry : std::filesystem::directory_iterator(place.Path())) {
            const std::string name = entry.path().filename().string();
            // Side files moved along carry the same ".damaged-" name with their suffix and are
            // left out, so the count is one for each launch.
            if (name.find(".damaged-") != std::string::npos && !name.ends_with("-wal") &&
                !name.ends_with("-shm"))
                ++asides;
        }
        EXPECT_EQ(asides, 2u);
    }
}

TEST_F(PreferenceStoreTest, TheFilesBesideADamagedStoreGoAsideWithIt) {
    std::ofstream(file, std::ios::binary) << Pattern(8192, 4);
    // A -wal file left at the old name would be found beside the fresh database, to which it does
    // not belong.
    std::ofstream(file.string() + "-wal", std::ios::binary) << Pattern(5000, 5);
    const auto store = PreferenceStore::OpenForPlay(file);
    ASSERT_FALSE(store->SetAsideFile().empty());
    // The suffix follows the new name, so the database and its log still match each other where
    // they were moved.
    EXPECT_TRUE(Contents(store->SetAsideFile().string() + "-wal") == Pattern(5000, 5));
    store->SetInt("k", 1);
    EXPECT_EQ(PreferenceStore(file).GetInt("k"), 1);
}

TEST_F(PreferenceStoreTest, AStoreFileIsItsOwnersOnlyWhateverTheUmask) {
    // With no umask the 0600 expected below has to come from the store itself. The setting is
    // process-wide and is restored at the end.
    const mode_t previous = ::umask(0);
    {
        PreferenceStore store(file);
        store.SetInt("Sfx", 1);
        test::StoreLock reader(file);  // keeps the -wal and -shm files in place
        for (const std::string suffix : {"", "-wal", "-shm"}) {
            struct stat status {};
            ASSERT_EQ(::stat((file.string() + suffix).c_str(), &status), 0) << suffix;
            EXPECT_EQ(status.st_mode & 0777, 0600u) << suffix;
        }
    }
    ::umask(previous);
}

// A planted link would have the store written wherever it points.
TEST_F(PreferenceStoreTest, ASymbolicLinkIsNotFollowedNorMovedAside) {
    const auto target = dir / "elsewhere.sqlite3";
    for (const bool targetExists : {false, true}) {
        SCOPED_TRACE(targetExists ? "to a store" : "to nothing");
        // The temporary store closes at once, leaving a complete store at the target for the link
        // to point to.
        if (targetExists) PreferenceStore(target).SetInt("k", 1);
        // Removes the link of the previous pass and not what it points to; in the first pass there
        // is nothing to remove.
        std::filesystem::remove(file);
        std::filesystem::create_symlink(target, file);
        const std::string before = targetExists ? Contents(target) : "";

        const std::string refused = ErrorOf([&] { PreferenceStore tool(file); });
        EXPECT_NE(refused.find("symbolic link"), std::string::npos) << refused;
        // Opening for play does not throw here: the game gets an empty store that refuses writes,
        // so it can run without touching the target.
        const auto store = PreferenceStore::OpenForPlay(file);
        EXPECT_FALSE(store->IsWritable());
        EXPECT_TRUE(store->SetAsideFile().empty());
        EXPECT_FALSE(store->HasKey("k"));
        EXPECT_NE(ErrorOf([&] { store->SetInt("k", 2); }), "");
        EXPECT_TRUE(std::filesystem::is_symlink(file));
        // In the pass with a dangling link this shows that neither an open nor the write created
        // the target.
        EXPECT_EQ(std::filesystem::exists(target), targetExists);
        if (targetExists) {
            EXPECT_EQ(Contents(target), before);
        }
    }
}

// The data folder deleted under a running game: the next write puts the whole store back
// at its path (what it held and the write); a different file found there is not ours.
TEST_F(PreferenceStoreTest, AStoreWhoseFolderWasDeletedIsWrittenAgainWholeAtItsPath) {
    const auto data = dir / "data";
    std::filesystem::create_directory(data);
    const auto stored = data / PreferenceStore::kFileName;
    PreferenceStore store(stored);
    store.SetString("UserProgress", "{\"coins\":3}");
    store.SetTexts({{"NumberLines", Parted(0, {"1", "2"}, 0, {"3"})}});
    const std::string whole = store.GetString("NumberLines");

    // The store still has the file open. On POSIX systems a deleted file stays readable through an
    // open descriptor, so its contents can still be copied to a new one.
    std::filesystem::remove_all(data);
    store.SetInt("Sfx", 0);
    // Writing the store out again counts as a success, not as a refused write.
    EXPECT_EQ(store.Failures(), 0u);
    {
        PreferenceStore reopened(stored);
        EXPECT_EQ(reopened.GetString("UserProgress"), "{\"coins\":3}");
        EXPECT_EQ(reopened.GetString("NumberLines"), whole);
        EXPECT_EQ(reopened.GetInt("Sfx", 1), 0);
    }
    // Continues the parted text in the rewritten file: keeping 2 items and adding "4" gives
    // [1,2,4], and keeping 1 gives [3]. That works only if the separate items came over together
    // with the head.
    store.SetTexts({{"NumberLines", Parted(2, {"4"}, 1, {})}});
    EXPECT_EQ(PreferenceStore(stored).GetString("NumberLines"), store.GetString("NumberLines"));
    struct stat status {};
    ASSERT_EQ(::stat(data.c_str(), &status), 0);
    // The folder was first made with default permissions; the one the store creates again belongs
    // to its owner alone.
    EXPECT_EQ(status.st_mode & 0777, 0700u);

    // Deleted, and its folder's name taken by a file: the write is refused.
    std::filesystem::remove_all(data);
    // A plain file now has the folder's name, so the folder cannot be created again.
    std::ofstream(data) << "not a folder";
    EXPECT_NE(ErrorOf([&] { store.SetInt("Sfx", 1); }), "");
    EXPECT_EQ(store.Failures(), 1u);
    EXPECT_EQ(store.GetInt("Sfx", 5), 0) << "the open store still reads";

    // Someone else's file at the path is not written over.
    std::filesystem::remove(data);
    std::filesystem::create_directory(data);
    // A valid store, but not the one that was open. The write must neither replace it nor add to
    // it, so the keys held by the old store must not turn up there.
    PreferenceStore(stored).SetString("other", "theirs");
    EXPECT_NE(ErrorOf([&] { store.SetInt("Sfx", 1); }), "");
    PreferenceStore theirs(stored);
    EXPECT_EQ(theirs.GetString("other"), "theirs");
    EXPECT_FALSE(theirs.HasKey("UserProgress"));
}

// A locked store gives a game's write up within a few milliseconds, not a frozen frame;
// reads go on meanwhile.
TEST_F(PreferenceStoreTest, AGamesWriteToALockedStoreGivesUpAtOnce) {
    const auto store = PreferenceStore::OpenForPlay(file);
    store->SetString("kept", "old");
    test::StoreLock lock(file);
    const auto started = std::chrono::steady_clock::now();
    EXPECT_NE(ErrorOf([&] { store->SetString("kept", "new"); }), "");
    // One second is far above the expected few milliseconds, which leaves room for a slow machine,
    // yet it would still catch a write that waits for the lock.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
    EXPECT_EQ(store->GetString("kept"), "old");
}

TEST_F(PreferenceStoreTest, ARefusedWriteThrowsAndKeepsTheOldValue) {
    const std::string large = Pattern(2 * 1024 * 1024, 5);
    // The file size limit only applies to the child, which makes the disk look full.
    const int status = RunInChild([&] {
        PreferenceStore store(file);
        store.SetString("kept", "old");
        // By default this signal ends a process that writes past its file size limit. Ignored, it
        // lets the write fail with an error instead, which is what the store has to deal with.
        std::signal(SIGXFSZ, SIG_IGN);
        // The value is 2 MiB and the limit 256 KiB, so the write breaks off partway with some of
        // its data possibly already on disk.
        const rlimit limit{256 * 1024, 256 * 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const std::string message = ErrorOf([&] { store.SetString("kept", large); });
        if (message.find(file.string()) == std::string::npos) return 1;
        if (message.find("cannot write \"kept\"") == std::string::npos) return 2;
        // The same open store still answers with the old value, so the failed write was undone and
        // the connection is usable. The parent checks the file itself afterwards.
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
        // "a" is tiny and would fit, "big" does not, so "a" can only stay "old" if both belong to
        // one transaction.
        if (ErrorOf([&] { store.SetStrings({{"a", "new"}, {"big", large}}); }).empty()) return 1;
        if (store.GetString("a") != "old" || store.HasKey("big")) return 2;
        // A refused call counts once, not once for each value in it.
        if (store.Failures() != 1) return 3;
        return 0;
    });
    EXPECT_EQ(status, 0);

    PreferenceStore store(file);
    // A short wait keeps the test quick while the lock below is held; the plain constructor is
    // used here, not OpenForPlay.
    store.SetBusyTimeout(std::chrono::milliseconds(10));
    {
        test::StoreLock lock(file);  // another process holds the write lock
        EXPECT_NE(ErrorOf([&] { store.SetStrings({{"a", "new"}, {"b", "new"}}); }), "");
        EXPECT_EQ(store.Failures(), 1u);
    }
    EXPECT_EQ(store.GetString("a"), "old");
    EXPECT_FALSE(store.HasKey("b"));
    // With the lock gone the same store writes both values, and its failure count stays at 1.
    store.SetStrings({{"a", "new"}, {"b", "new"}});
    EXPECT_EQ(PreferenceStore(file).GetString("a"), "new");
    EXPECT_EQ(PreferenceStore(file).GetString("b"), "new");
    EXPECT_EQ(store.Failures(), 1u);
}

TEST_F(PreferenceStoreTest, APartedTextReadsWholeAndEachWriteChangesOnlyItsItems) {
    PreferenceStore store(file);
    store.SetTexts({{"k", Parted(0, {"1", "2", "3"}, 0, {})}});
    EXPECT_EQ(store.GetString("k"), R"({"a":[1,2,3],"b":{"c":[]},"d":1})");
    // The first list keeps 2 of its 3 items and gains one, so the "3" goes. The second keeps none
    // of its none and gains two.
    store.SetTexts({{"k", Parted(2, {"{\"x\":4}"}, 0, {"5", "6"})}});  // one dropped, one added
    const std::string whole = R"({"a":[1,2,{"x":4}],"b":{"c":[5,6]},"d":1})";
    EXPECT_EQ(store.GetString("k"), whole);
    store.SetString("other", "o");
    EXPECT_EQ(store.All(),
              (std::vector<std::pair<std::string, Value>>{{"k", whole}, {"other", "o"}}));
    EXPECT_EQ(PreferenceStore(file).GetString("k"), whole);

    // The head is the text with its lists still empty. The places are the offsets given when it
    // was written, and the counts are the stored items, 3 and 2, so a reader can fetch a list by
    // its index without putting the whole text together.
    const auto head = store.GetHead("k");
    ASSERT_TRUE(head.has_value());
    EXPECT_EQ(head->value, Value(std::string(R"({"a":[],"b":{"c":[]},"d":1})")));
    EXPECT_EQ(head->places, (std::vector<std::size_t>{6, 18}));
    EXPECT_EQ(head->counts, (std::vector<std::size_t>{3, 2}));
    EXPECT_EQ(store.GetItems("k", 0), (std::vector<std::string>{"1", "2", "{\"x\":4}"}));
    const auto other = store.GetHead("other");
    ASSERT_TRUE(other.has_value());
    // A value written whole has a head too, but one without places.
    EXPECT_TRUE(other->places.empty());

    // A whole value replaces the parts; parts written again start from nothing.
    store.SetString("k", "[]");
    EXPECT_EQ(store.GetString("k"), "[]");
    EXPECT_TRUE(store.GetHead("k")->places.empty());
    store.SetTexts({{"k", Parted(0, {"7"}, 0, {})}});
    EXPECT_EQ(store.GetString("k"), R"({"a":[7],"b":{"c":[]},"d":1})");
    store.DeleteKey("k");
    EXPECT_FALSE(store.HasKey("k"));
    // Lists written empty would show any item the deletion had left behind, since stored items are
    // put into the head when it is read. The same is done after DeleteAll below.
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
        // The child writes its progress to fds[1] and the parent reads it from fds[0]; each closes
        // the end it does not use.
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        // The child opens its own store after the fork, and the parent opens one once the child is
        // dead, because an SQLite connection must not be carried across a fork.
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            try {
                PreferenceStore store(path);
                // The bound is far beyond what is reached before the kill; a child that did get
                // there would exit by itself, and that fails the check on its status.
                for (std::int32_t i = 0; i < 1000000; ++i) {
                    store.SetInt("int/" + std::to_string(i), i);
                    store.SetString("text/" + std::to_string(i), Pattern(20000 + i % 977, i));
                    // A history that gains item i and, every third time, loses its last.
                    store.SetTexts({{"parts", PartedItems(i)}});
                    // The report goes out after the three writes of this index have returned, so a
                    // number in the pipe vouches for them. Four bytes are well below the size up
                    // to which a pipe write is atomic, so a report is not split.
                    if (::write(fds[1], &i, sizeof i) != sizeof i) ::_exit(2);
                }
            } catch (...) {
                ::_exit(1);
            }
            ::_exit(0);
        }
        ::close(fds[1]);
        // The parent has closed its copy of the writing end, so once the child is dead its reads
        // end with 0 when the pipe is empty, instead of waiting for ever.
        std::int32_t reported = -1;
        std::int32_t index = 0;
        int reads = 0;
        // The count is tested before the read, so the loop stops without waiting for one report
        // more than it needs.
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
        // A child that failed or finished by itself would have ended normally, and the round would
        // then not have tested a kill.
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
        // This one text is rewritten in every round by a small change to its parts, so it must
        // equal one complete round: the last reported, or the one after it if that was committed
        // before the kill.
        const std::string parts = store.GetString("parts");
        EXPECT_TRUE(parts == PartedWhole(reported) || parts == PartedWhole(reported + 1))
            << killAfter << ": " << parts.substr(0, 200);
    }
}

TEST(PreferenceStoreInstanceTest, TheProcessWideStoreIsInstalledAndRemoved) {
    // The instance is shared by the whole process, so this test needs to find none installed and
    // leaves none behind.
    ASSERT_FALSE(PreferenceStore::HasInstance());
    EXPECT_EQ(ErrorOf([] { PreferenceStore::Instance(); }), "no preference store is open");

    auto first = std::make_unique<PreferenceStore>(":memory:");
    // Kept because first is empty after the move, and the address is what identifies the store
    // from here on.
    PreferenceStore* firstAddress = first.get();
    EXPECT_EQ(PreferenceStore::SetInstance(std::move(first)), nullptr);
    EXPECT_TRUE(PreferenceStore::HasInstance());
    EXPECT_EQ(&PreferenceStore::Instance(), firstAddress);
    PreferenceStore::Instance().SetInt("Sfx", 0);

    auto previous = PreferenceStore::SetInstance(std::make_unique<PreferenceStore>(":memory:"));
    // SetInstance hands back ownership of the store it replaces. That store stays open and keeps
    // its data, as the next line shows, while the new one starts empty.
    ASSERT_EQ(previous.get(), firstAddress);
    EXPECT_EQ(previous->GetInt("Sfx", 1), 0);
    EXPECT_FALSE(PreferenceStore::Instance().HasKey("Sfx"));

    // Installing null removes the store; the one handed back is a temporary and is destroyed, and
    // so closed, at the end of this statement.
    EXPECT_NE(PreferenceStore::SetInstance(nullptr), nullptr);
    EXPECT_FALSE(PreferenceStore::HasInstance());
}

}  // namespace
}  // namespace brickyard
