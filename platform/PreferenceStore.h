#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

#include "platform/Event.h"

struct sqlite3;
struct sqlite3_stmt;

namespace brickyard {

// Raised when the store cannot be opened, read or written; the message names the file.
class PreferenceStoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Raised at open when the file is not a store: not a database, failing SQLite's check of
// its pages, or holding tables of another shape. The file is left as it was.
class DamagedStoreError : public PreferenceStoreError {
public:
    using PreferenceStoreError::PreferenceStoreError;
};

// The engine's persistent key-value store: text and 32-bit integers under text keys,
// in SQLite. Every write is its own transaction, so a write that returned has been
// committed and survives a crash of the process. A write first makes sure the file open is
// still the one at the path: a store whose folder was deleted is copied back there whole.
//
// A large text that grows by list items (a game record and its undo history) can be kept
// in parts: a head, the text with its lists left empty, plus each item of each list as a
// row of its own. A write then costs what changed (the head, the items appended, the
// items dropped) rather than the whole text. Every reader still sees the whole text: the
// head with the items spliced back in, comma-separated, at their places.
//
// A write can also be handed over (Submit): a writer thread commits it, after every write
// handed over before it, so that the caller never waits for the disk. Writes that queue
// while a commit syncs are committed together, each whole. Every other read and write
// first waits for those handed over, so it sees them. The store is used from one thread
// (and the writer); the web build has no threads and commits a handed-over write at once.
class PreferenceStore {
public:
    using Value = std::variant<std::int32_t, std::string>;

    // A text written in parts. Each list's place is an offset in `head` (just after its
    // '['), in increasing order. The first `keep` items already stored in a list stay; the
    // stored items after them are dropped and `append` follows. Stored lists beyond these
    // are dropped. Writing parts over a whole text (or nothing) needs keep 0.
    struct PartedText {
        struct List {
            std::size_t place = 0;
            std::size_t keep = 0;
            std::vector<std::string> append;
        };
        std::string head;
        std::vector<List> lists;
    };
    using Text = std::variant<std::string, PartedText>;

    // What a key holds without its list items: the value itself when it is whole (no
    // places), else the head, the places of its lists and how many items each holds.
    struct Head {
        Value value;
        std::vector<std::size_t> places;
        std::vector<std::size_t> counts;
    };

    // Opens (creating when missing, readable and writable by its owner only) the store
    // file; ":memory:" gives a private store. A file or folder that may not be written is
    // opened for reading, and every write then fails. A symbolic link is refused.
    explicit PreferenceStore(const std::filesystem::path& file);
    // The store the game plays on, which never refuses to open: the file as the
    // constructor opens it; a damaged one moved aside whole (see SetAsideFile) and a
    // fresh one in its place; or, when the file cannot be used at all, a store in memory
    // that refuses every write. Writes wait at most kPlayWriteWait for another process.
    static std::unique_ptr<PreferenceStore> OpenForPlay(const std::filesystem::path& file);
    // OpenForPlay's stand-in for a file that cannot be used: an empty store in memory
    // whose every write fails, giving `why`.
    struct Standin {
        std::string why;
    };
    PreferenceStore(const std::filesystem::path& file, Standin standin);
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    bool HasKey(const std::string& key) const;
    // A missing key, or a key holding the other kind of value, gives the fallback.
    std::string GetString(const std::string& key, const std::string& fallback = "") const;
    std::int32_t GetInt(const std::string& key, std::int32_t fallback = 0) const;
    std::optional<Value> Get(const std::string& key) const;
    void SetString(const std::string& key, const std::string& value);
    void SetInt(const std::string& key, std::int32_t value);
    // Writes every pair in one transaction: all of them are committed, or none.
    void SetStrings(const std::vector<std::pair<std::string, std::string>>& values);
    void SetTexts(const std::vector<std::pair<std::string, Text>>& values);
    // Hands the pairs over to be committed in one transaction, as SetTexts does, and
    // returns its number in the order of hand-overs (from 1). Only a store that refuses
    // every write throws here. A commit refused later is counted (Failures), and refuses
    // every write handed over after it (they may build on it) until TakeCommitFailure.
    std::uint64_t Submit(std::vector<std::pair<std::string, Text>> values);
    // The number of the last handed-over write committed; those before it are too.
    std::uint64_t LastCommitted() const { return lastCommitted_; }
    // Whether a handed-over write was refused since the last TakeCommitFailure.
    bool HasCommitFailure() const { return commitFailing_; }
    // Waits until every handed-over write is committed or refused; then why the first
    // refused one was (nullopt when none was), and hand-overs are committed again.
    std::optional<std::string> TakeCommitFailure();
    // Waits until every handed-over write is committed or refused.
    void Drain() const;
    std::optional<Head> GetHead(const std::string& key) const;
    // The items of one list of a key kept in parts, in order. Items missing in the middle
    // (a hand edit) are left out, so a caller can tell by the count.
    std::vector<std::string> GetItems(const std::string& key, std::size_t list) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();
    // Every key with its value, ordered by key.
    std::vector<std::pair<std::string, Value>> All() const;

    const std::filesystem::path& File() const { return file_; }
    // False when every write is refused: the file was opened for reading only, or the
    // store is OpenForPlay's stand-in in memory.
    bool IsWritable() const { return writable_; }
    // Where OpenForPlay moved a damaged file; empty when it did not.
    const std::filesystem::path& SetAsideFile() const { return setAside_; }
    // True the first time it is asked after a damaged file was moved aside, so that the
    // player is told once, however often the screen is built.
    bool TakeSetAsideNotice() { return std::exchange(setAsideUntold_, false); }

    // How long a write waits for another process's lock before it fails (5 s at open).
    // Reads keep waiting up to 5 s: under WAL they wait only for another connection's
    // recovery, and a read given up costs the player that record for the run.
    void SetBusyTimeout(std::chrono::milliseconds timeout);
    static constexpr std::chrono::milliseconds kPlayWriteWait{5};
    // Reads and writes refused since the store was opened, so that a caller can tell
    // whether anything failed while it worked (the failures themselves are thrown).
    std::uint64_t Failures() const { return failures_; }
    // Raised after every committed transaction: an observer sees each state that a
    // process killed at that moment would leave behind. A handed-over write raises it on
    // the writer thread, where the handler may read the store.
    class CommitEvent {
    public:
        explicit CommitEvent(PreferenceStore& store) : store_(store) {}
        Subscription Subscribe(Event<>::Handler handler);
        void Unsubscribe(Subscription id);

    private:
        friend class PreferenceStore;
        PreferenceStore& store_;
        Event<> event_;
    };
    CommitEvent Committed{*this};

    // The process-wide store that the game's classes use, as they would the engine's.
    static PreferenceStore& Instance();
    static bool HasInstance();
    // Installs (or, with null, removes) the process-wide store; returns the previous one.
    static std::unique_ptr<PreferenceStore> SetInstance(std::unique_ptr<PreferenceStore> store);

    // The file name used inside a data directory.
    static constexpr const char* kFileName = "prefs.sqlite3";
    // The files SQLite keeps beside the store, named by this suffix to its name.
    static constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};

private:
    struct Statements;
    // One hand-over waiting for the writer.
    struct Job {
        std::uint64_t number = 0;
        std::vector<std::pair<std::string, Text>> values;
    };
    struct Closer {
        void operator()(sqlite3* db) const;
    };

    // A value to write, borrowed so that a large text is bound without a copy.
    using ValueView = std::variant<std::int32_t, std::string_view>;

    [[noreturn]] void Fail(const std::string& what) const;
    [[noreturn]] void Fail(const std::string& what, const std::string& reason) const;
    [[noreturn]] void FailDamaged(const std::string& reason) const;
    // Opens file_ for writing, else for reading only, and checks that it is a store.
    void OpenFile();
    void Check();
    void Configure();
    void Prepare();
    // Before a write: the file at the path is still the one open, or the path is free and
    // the store is copied there whole (the folder deleted under the game).
    void KeepInPlace();
    // Runs `write` in one transaction, rolled back when it throws; `committed` runs once it
    // is in the file, before the observers.
    struct Nothing {
        void operator()() const {}
    };
    template <class F, class C = Nothing>
    void InTransaction(const std::string& key, F&& write, C&& committed = C{});
    void Write(const std::string& key, ValueView value);
    void WriteParts(const std::string& key, const PartedText& parts);
    void WriteText(const std::string& key, const Text& value);
    void DropParts(const std::string& key, std::size_t fromList);
    void Step(sqlite3_stmt* statement, const std::string& key);
    std::vector<std::size_t> Places(const std::string& key) const;
    std::string Assemble(const std::string& key, std::string head) const;
    // Waits for the writer to be idle and holds the connection; nothing to wait for on the
    // writer thread itself (a Committed handler), which holds it already.
    std::unique_lock<std::mutex> Settled() const;
    void WriterLoop();
    // Commits a group of hand-overs in one transaction (or refuses them all).
    void CommitGroup(const std::vector<Job>& group);
    void StopWriter();

    std::filesystem::path file_;
    // Declared before the statements so that they are finalised before the handle closes.
    std::unique_ptr<sqlite3, Closer> db_;
    std::unique_ptr<Statements> statements_;
    mutable std::atomic<std::uint64_t> failures_ = 0;
    std::atomic<bool> writable_ = true;
    std::string readOnlyReason_;
    // Device and inode of the open file, to tell when the path names another file.
    std::optional<std::pair<std::uint64_t, std::uint64_t>> identity_;
    std::chrono::milliseconds writeWait_{5000};
    std::filesystem::path setAside_;
    bool setAsideUntold_ = false;

    // The connection is used by one thread at a time: the caller's or the writer's.
    mutable std::mutex connection_;
    // The queue of hand-overs and the writer's state, guarded by queueLock_.
    mutable std::mutex queueLock_;
    mutable std::condition_variable queueChanged_;
    std::deque<Job> queue_;
    bool writing_ = false;
    bool stopping_ = false;
    std::uint64_t handedOver_ = 0;
    std::atomic<std::uint64_t> lastCommitted_ = 0;
    std::atomic<bool> commitFailing_ = false;
    std::string commitFailure_;
    std::thread writer_;
};

}  // namespace brickyard
