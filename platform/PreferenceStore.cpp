#include "platform/PreferenceStore.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <utility>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "platform/Log.h"

namespace brickyard {
namespace {

struct Finalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, Finalizer>;

// Resets a statement once a call is done with it, so that no read transaction stays open
// (it would hold back WAL checkpoints) and no binding points at text that is gone.
class StatementUse {
public:
    // Borrows the statement without owning it. Two uses of the same statement must not overlap, as
    // the inner one would reset the outer one's progress.
    explicit StatementUse(const Statement& statement) : statement_(statement.get()) {}
    ~StatementUse() {
        // The result is ignored: it repeats the error of the last step, which the caller has
        // already checked.
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

    sqlite3_stmt* get() const { return statement_; }

private:
    sqlite3_stmt* statement_;
};

// Text is bound and read by length: values may hold any bytes, NUL included.
int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // SQLITE_STATIC makes SQLite keep the pointer and not a copy, so the text must outlive the
    // StatementUse that clears the binding. Callers declare their text first for this reason.
    return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_STATIC,
                               SQLITE_UTF8);
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    // The text is asked for before its size, because fetching it may convert the value and change
    // the byte count.
    const auto* text = sqlite3_column_text(statement, column);
    const auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement, column));
    return text ? std::string(reinterpret_cast<const char*>(text), size) : std::string();
}

// Values of a kind this store never writes (a real, a 64-bit integer put there by another
// tool) read as absent rather than as something they are not.
std::optional<PreferenceStore::Value> ColumnValue(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
        case SQLITE_INTEGER: {
            const sqlite3_int64 number = sqlite3_column_int64(statement, column);
            if (number < std::numeric_limits<std::int32_t>::min() ||
                number > std::numeric_limits<std::int32_t>::max()) {
                return std::nullopt;
            }
            return static_cast<std::int32_t>(number);
        }
        case SQLITE_TEXT:
        case SQLITE_BLOB:
            return ColumnText(statement, column);
        default:
            return std::nullopt;
    }
}

// Places are kept as decimal offsets separated by commas.
std::string PlacesText(const std::vector<PreferenceStore::PartedText::List>& lists) {
    std::string text;
    for (const auto& list : lists) {
        // Each number has at least one digit, so an empty text means the first list. Places 5 and
        // 9 give "5,9".
        if (!text.empty()) text += ',';
        text += std::to_string(list.place);
    }
    return text;
}

// Reads back what PlacesText wrote and stops at the first thing it cannot read: "5,9" gives 5 and
// 9, while "5,x" and "5;9" give 5. An offset too large for size_t also ends the list, and empty
// text gives no places.
std::vector<std::size_t> ParsePlaces(std::string_view text) {
    std::vector<std::size_t> places;
    const char* at = text.data();
    const char* end = text.data() + text.size();
    while (at < end) {
        std::size_t place = 0;
        const auto [next, ec] = std::from_chars(at, end, place);
        if (ec != std::errc{}) break;
        places.push_back(place);
        // Anything but a comma after a number ends the loop.
        at = next < end && *next == ',' ? next + 1 : end;
    }
    return places;
}

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// Reads wait this long for another process; see SetBusyTimeout.
constexpr int kReadWaitMs = 5000;

// The tables of a store, with the columns and primary-key places each must have.
struct TableShape {
    const char* name;
    const char* columns;  // "name:pk ..." as pragma_table_info gives them
    const char* create;
};
constexpr TableShape kTables[] = {
    {"prefs", "key:1 value:0", "prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL)"},
    // The places of a parted text's lists in its head (kept in prefs), and their items.
    {"prefs_parts", "key:1 places:0",
     "prefs_parts(key TEXT PRIMARY KEY NOT NULL, places TEXT NOT NULL)"},
    {"prefs_items", "key:1 list:2 position:3 value:0",
     "prefs_items(key TEXT NOT NULL, list INTEGER NOT NULL, position INTEGER NOT NULL,"
     " value TEXT NOT NULL, PRIMARY KEY(key, list, position)) WITHOUT ROWID"},
};

Statement PrepareOnce(sqlite3* db, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    return Statement(raw);
}

bool HasTable(sqlite3* db, const char* name) {
    Statement find =
        PrepareOnce(db, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = ?1");
    return find && BindText(find.get(), 1, name) == SQLITE_OK &&
           sqlite3_step(find.get()) == SQLITE_ROW;
}

// A path as a "file:" URI, so that query parameters can follow it.
std::string FileUri(const std::filesystem::path& file, const char* query) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const unsigned char c : file.string()) {
        if (std::isalnum(c) || std::strchr("/._-~", c)) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 0xf];
        }
    }
    return uri + query;
}

std::optional<std::pair<std::uint64_t, std::uint64_t>> Identity(const std::filesystem::path& file) {
    struct stat status {};
    if (::lstat(file.c_str(), &status) != 0) return std::nullopt;
    return std::pair<std::uint64_t, std::uint64_t>(status.st_dev, status.st_ino);
}

// Creates an empty file that only its owner may read and write, whatever the umask
// (SQLite gives the -wal and -shm files it makes beside a store the store's mode); 0 or
// the error.
int CreateOwnerOnly(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return errno == EEXIST ? 0 : errno;
    const int changed = ::fchmod(fd, 0600) == 0 ? 0 : errno;
    ::close(fd);
    return changed;
}

bool SyncFile(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

// Renames a damaged store and the files SQLite keeps beside it to a name that says so and
// keeps any earlier one: "prefs.sqlite3.damaged-20270104T085242Z", then "-2", "-3", ...
std::filesystem::path MoveAside(const std::filesystem::path& file) {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    const std::string base = file.string() + ".damaged-" + stamp;
    std::filesystem::path aside = base;
    for (int n = 2;
         std::filesystem::symlink_status(aside).type() != std::filesystem::file_type::not_found;
         ++n) {
        aside = base + "-" + std::to_string(n);
    }
    std::filesystem::rename(file, aside);
    for (const char* suffix : PreferenceStore::kCompanionSuffixes) {
        std::filesystem::path companion = file;
        companion += suffix;
        std::filesystem::path moved = aside;
        moved += suffix;
        std::error_code error;
        if (std::filesystem::symlink_status(companion, error).type() ==
            std::filesystem::file_type::regular) {
            std::filesystem::rename(companion, moved);
        }
    }
    return aside;
}

// The store whose writer runs on this thread: its Committed handlers read it as they are.
thread_local const PreferenceStore* writingStore = nullptr;

// The one slot behind Instance, HasInstance and SetInstance; it is empty until a store is put in.
std::unique_ptr<PreferenceStore>& InstanceSlot() {
    static std::unique_ptr<PreferenceStore> store;
    return store;
}

}  // namespace

// Prepared once in the constructor and reused by each call, which saves parsing the SQL again.
struct PreferenceStore::Statements {
    Statement select;
    Statement upsert;
    Statement remove;
    Statement removeAll;
    Statement all;
    Statement begin;
    Statement commit;
    Statement rollback;
    Statement selectPlaces;
    Statement upsertPlaces;
    Statement removePlaces;
    Statement removeAllPlaces;
    Statement insertItem;
    Statement removeItemsFrom;
    Statement removeListsFrom;
    Statement removeAllItems;
    Statement items;
    Statement keyItems;
    Statement lastPosition;
};

void PreferenceStore::Closer::operator()(sqlite3* db) const {
    // This form of close tolerates statements that are still open and frees the connection after
    // the last is finalized, so the order in which the members are destroyed does not matter.
    sqlite3_close_v2(db);
}

PreferenceStore::PreferenceStore(const std::filesystem::path& file) : file_(file) {
    if (file_ == ":memory:") {
        sqlite3* raw = nullptr;
        const int opened =
            sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        db_.reset(raw);
        if (opened != SQLITE_OK) Fail("cannot open");
    } else {
        OpenFile();
        Check();
    }
    Configure();
    Prepare();
    if (file_ != ":memory:") identity_ = Identity(file_);
}

PreferenceStore::PreferenceStore(const std::filesystem::path& file, Standin standin)
    : PreferenceStore(":memory:") {
    file_ = file;
    writable_ = false;
    readOnlyReason_ = std::move(standin.why);
}

std::unique_ptr<PreferenceStore> PreferenceStore::OpenForPlay(const std::filesystem::path& file) {
    std::unique_ptr<PreferenceStore> store;
    try {
        store = std::make_unique<PreferenceStore>(file);
    } catch (const DamagedStoreError& damaged) {
        try {
            const std::filesystem::path aside = MoveAside(file);
            Log::Error(std::string(damaged.what()) + "; moved aside to " + Quoted(aside.string()) +
                       ", starting a fresh store");
            store = std::make_unique<PreferenceStore>(file);
            store->setAside_ = aside;
            store->setAsideUntold_ = true;
        } catch (const std::exception& error) {
            Log::Error(std::string(damaged.what()) + "; it cannot be moved aside (" + error.what() +
                       "): playing on from memory, nothing is saved in this run");
            store = std::make_unique<PreferenceStore>(file, Standin{"it is damaged"});
        }
    } catch (const PreferenceStoreError& error) {
        Log::Error(std::string(error.what()) +
                   ": playing on from memory, nothing is saved in this run");
        store = std::make_unique<PreferenceStore>(file, Standin{"it could not be opened"});
    }
    if (!store->writable_ && store->setAside_.empty() && store->readOnlyReason_.empty()) {
        store->readOnlyReason_ = "it may only be read";
    }
    store->writeWait_ = kPlayWriteWait;
    return store;
}

PreferenceStore::~PreferenceStore() {
    StopWriter();
    // A file that is no longer ours at the path (the folder was deleted, and perhaps made
    // again) must not lose its WAL to our close, which would delete it by name.
    if (db_ && identity_ && Identity(file_) != identity_)
        sqlite3_db_config(db_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
}

// A file that may not be written, or whose folder may not be (WAL needs its -shm file
// there), is opened for reading; as the last resort as immutable, which reads the file
// without the locks and index that a folder we may not write cannot give.
void PreferenceStore::OpenFile() {
    struct stat status {};
    if (::lstat(file_.c_str(), &status) == 0) {
        if (S_ISLNK(status.st_mode)) Fail("cannot open", "it is a symbolic link, not followed");
    } else if (const int error = CreateOwnerOnly(file_); error != 0) {
        Fail("cannot open", std::string("cannot create the file: ") + std::strerror(error));
    }
    struct Attempt {
        const char* query;
        int flags;
    };
    constexpr Attempt kAttempts[] = {
        {"", SQLITE_OPEN_READWRITE},
        {"?mode=ro", SQLITE_OPEN_READONLY},
        {"?mode=ro&immutable=1", SQLITE_OPEN_READONLY},
    };
    for (const Attempt& attempt : kAttempts) {
        sqlite3* raw = nullptr;
        const int opened =
            sqlite3_open_v2(FileUri(file_, attempt.query).c_str(), &raw,
                            attempt.flags | SQLITE_OPEN_URI | SQLITE_OPEN_NOFOLLOW, nullptr);
        db_.reset(raw);
        if (opened != SQLITE_OK) {
            if (sqlite3_extended_errcode(db_.get()) == SQLITE_CANTOPEN_SYMLINK)
                Fail("cannot open", "it is a symbolic link, not followed");
            Fail("cannot open");
        }
        // A damaged file is left exactly as it was found: no checkpoint into it at close.
        sqlite3_db_config(db_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_busy_timeout(db_.get(), kReadWaitMs);
        writable_ = sqlite3_db_readonly(db_.get(), "main") == 0;
        // The first read tells whether the file can be read this way.
        const int rc = sqlite3_exec(db_.get(), "SELECT count(*) FROM sqlite_schema", nullptr,
                                    nullptr, nullptr);
        const int primary = rc & 0xff;
        if (rc == SQLITE_OK) {
            if (!writable_) readOnlyReason_ = "it may only be read";
            return;
        }
        if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) {
            FailDamaged(sqlite3_errmsg(db_.get()));
        }
        if (primary != SQLITE_READONLY && primary != SQLITE_CANTOPEN) Fail("cannot open");
    }
    Fail("cannot open");
}

// quick_check rather than integrity_check: it reads every page once (linear in the file)
// and finds what a crash, a cut or stray bytes do to a file; the index cross-check that
// integrity_check adds costs more than a launch should.
void PreferenceStore::Check() {
    {
        Statement check = PrepareOnce(db_.get(), "PRAGMA quick_check(1)");
        const int rc = check ? sqlite3_step(check.get()) : sqlite3_errcode(db_.get());
        if (rc == SQLITE_ROW) {
            const std::string verdict = ColumnText(check.get(), 0);
            if (verdict != "ok") FailDamaged(verdict);
        } else {
            const int primary = rc & 0xff;
            if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT)
                FailDamaged(sqlite3_errmsg(db_.get()));
            Fail("cannot open");
        }
    }
    std::vector<std::string> tables;
    {
        Statement list = PrepareOnce(
            db_.get(),
            "SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite!_%' "
            "ESCAPE '!'");
        if (!list) Fail("cannot open");
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(list.get())) == SQLITE_ROW)
            tables.push_back(ColumnText(list.get(), 0));
        if (rc != SQLITE_DONE) Fail("cannot open");
    }
    // An empty file is a new store; one of an older version has only its first table.
    if (tables.empty()) return;
    if (std::find(tables.begin(), tables.end(), "prefs") == tables.end())
        FailDamaged("it holds no preference table");
    for (const TableShape& table : kTables) {
        if (std::find(tables.begin(), tables.end(), table.name) == tables.end()) continue;
        Statement columns = PrepareOnce(db_.get(), "SELECT name, pk FROM pragma_table_info(?1)");
        if (!columns || BindText(columns.get(), 1, table.name) != SQLITE_OK) Fail("cannot open");
        std::string found;
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(columns.get())) == SQLITE_ROW) {
            if (!found.empty()) found += ' ';
            found += ColumnText(columns.get(), 0) + ':' +
                     std::to_string(sqlite3_column_int(columns.get(), 1));
        }
        if (rc != SQLITE_DONE) Fail("cannot open");
        if (found != table.columns) {
            FailDamaged("its table " + std::string(table.name) + " has other columns");
        }
    }
}

void PreferenceStore::Configure() {
    // Writes wait for another process (the command-line prefs tool) as long as SetBusyTimeout
    // says; reads as long as kReadWaitMs.
    sqlite3_busy_timeout(db_.get(), kReadWaitMs);
    if (!writable_) {
        // Tables an older or empty file lacks are stood in for by empty ones in memory.
        for (const TableShape& table : kTables) {
            const std::string sql = std::string("CREATE TEMP TABLE IF NOT EXISTS ") + table.create;
            if (!HasTable(db_.get(), table.name) &&
                sqlite3_exec(db_.get(), sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
                Fail("cannot open");
            }
        }
        return;
    }
    // WAL with a sync per commit: a write that returned survives a crash, and a write cut
    // short leaves the previous value. The value column has no declared type, so every row
    // keeps the kind it was written with.
    std::string setup = "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;";
    for (const TableShape& table : kTables)
        setup += std::string("CREATE TABLE IF NOT EXISTS ") + table.create + ";";
    if (sqlite3_exec(db_.get(), setup.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        Fail("cannot open");
    }
    // A store that opened well is checkpointed at close as usual.
    sqlite3_db_config(db_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
}

void PreferenceStore::Prepare() {
    statements_ = std::make_unique<Statements>();
    const auto prepare = [this](Statement& statement, const char* sql) {
        sqlite3_stmt* raw = nullptr;
        const int rc =
            sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        statement.reset(raw);
        if (rc != SQLITE_OK) Fail("cannot prepare statements");
    };
    prepare(statements_->select, "SELECT value FROM prefs WHERE key = ?1");
    prepare(statements_->upsert,
            "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
            "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    prepare(statements_->remove, "DELETE FROM prefs WHERE key = ?1");
    prepare(statements_->removeAll, "DELETE FROM prefs");
    prepare(statements_->all, "SELECT key, value FROM prefs ORDER BY key");
    prepare(statements_->begin, "BEGIN IMMEDIATE");
    prepare(statements_->commit, "COMMIT");
    prepare(statements_->rollback, "ROLLBACK");
    prepare(statements_->selectPlaces, "SELECT places FROM prefs_parts WHERE key = ?1");
    prepare(statements_->upsertPlaces,
            "INSERT INTO prefs_parts(key, places) VALUES(?1, ?2) "
            "ON CONFLICT(key) DO UPDATE SET places = excluded.places");
    prepare(statements_->removePlaces, "DELETE FROM prefs_parts WHERE key = ?1");
    prepare(statements_->removeAllPlaces, "DELETE FROM prefs_parts");
    prepare(
        statements_->insertItem,
        "INSERT OR REPLACE INTO prefs_items(key, list, position, value) VALUES(?1, ?2, ?3, ?4)");
    prepare(statements_->removeItemsFrom,
            "DELETE FROM prefs_items WHERE key = ?1 AND list = ?2 AND position >= ?3");
    prepare(statements_->removeListsFrom, "DELETE FROM prefs_items WHERE key = ?1 AND list >= ?2");
    prepare(statements_->removeAllItems, "DELETE FROM prefs_items");
    prepare(statements_->items,
            "SELECT value FROM prefs_items WHERE key = ?1 AND list = ?2 ORDER BY position");
    prepare(statements_->keyItems,
            "SELECT list, value FROM prefs_items WHERE key = ?1 ORDER BY list, position");
    prepare(statements_->lastPosition,
            "SELECT max(position) FROM prefs_items WHERE key = ?1 AND list = ?2");
}

void PreferenceStore::SetBusyTimeout(std::chrono::milliseconds timeout) {
    const auto settled = Settled();
    writeWait_ = timeout;
}

void PreferenceStore::Fail(const std::string& what) const {
    Fail(what, db_ ? sqlite3_errmsg(db_.get()) : "out of memory");
}

void PreferenceStore::Fail(const std::string& what, const std::string& reason) const {
    ++failures_;
    throw PreferenceStoreError("preference store " + Quoted(file_.string()) + ": " + what + ": " +
                               reason);
}

void PreferenceStore::FailDamaged(const std::string& reason) const {
    throw DamagedStoreError("preference store " + Quoted(file_.string()) +
                            ": cannot open: it is damaged (" + reason + ")");
}

// The folder deleted under a running game takes the file's name with it, while the open
// file still holds everything stored: the store is copied whole to the path, synced and
// named there only once complete, and goes on from that copy. A different file at the
// path is someone else's, and is not written over.
void PreferenceStore::KeepInPlace() {
    if (!identity_) return;
    const auto now = Identity(file_);
    if (now == identity_) return;
    if (now) Fail("cannot write", "the file at its path was replaced, and is not written over");
    const std::filesystem::path dir = file_.parent_path();
    std::error_code error;
    if (!dir.empty() && !std::filesystem::exists(dir, error)) {
        if (dir.has_parent_path()) std::filesystem::create_directories(dir.parent_path(), error);
        if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
            Fail("cannot write", "its folder was deleted and cannot be made again: " +
                                     std::string(std::strerror(errno)));
    }
    std::filesystem::path copy = file_;
    copy += ".copy";
    ::unlink(copy.c_str());
    if (const int created = CreateOwnerOnly(copy); created != 0)
        Fail("cannot write", "its file was deleted and cannot be made again: " +
                                 std::string(std::strerror(created)));
    {
        Statement vacuum = PrepareOnce(db_.get(), "VACUUM INTO ?1");
        if (!vacuum || BindText(vacuum.get(), 1, copy.string()) != SQLITE_OK ||
            sqlite3_step(vacuum.get()) != SQLITE_DONE) {
            const std::string reason = sqlite3_errmsg(db_.get());
            ::unlink(copy.c_str());
            Fail("cannot write", "its file was deleted and cannot be written again: " + reason);
        }
    }
    if (!SyncFile(copy) || Identity(file_) || ::rename(copy.c_str(), file_.c_str()) != 0 ||
        !SyncFile(dir.empty() ? std::filesystem::path(".") : dir)) {
        ::unlink(copy.c_str());
        Fail("cannot write", "its file was deleted and cannot be written again");
    }
    // The old connection goes first, so that it never checkpoints into, or deletes by
    // name, files that are now the copy's.
    sqlite3_db_config(db_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    statements_.reset();
    db_.reset();
    identity_.reset();
    const auto adopt = [this](PreferenceStore& other) {
        std::swap(db_, other.db_);
        std::swap(statements_, other.statements_);
        identity_ = other.identity_;
        writable_ = other.writable_.load();
        readOnlyReason_ = other.readOnlyReason_;
    };
    try {
        PreferenceStore fresh(file_);
        adopt(fresh);
    } catch (const PreferenceStoreError& error) {
        PreferenceStore standin(file_, Standin{"its file was written again but cannot be opened"});
        adopt(standin);
        Fail("cannot write", error.what());
    }
    Log::Error("preference store " + Quoted(file_.string()) +
               ": its file was deleted under the game; everything stored was written there again");
}

bool PreferenceStore::HasKey(const std::string& key) const {
    const auto settled = Settled();
    StatementUse use(statements_->select);
    if (BindText(use.get(), 1, key) != SQLITE_OK) Fail("cannot read " + Quoted(key));
    const int rc = sqlite3_step(use.get());
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) Fail("cannot read " + Quoted(key));
    return rc == SQLITE_ROW;
}

std::optional<PreferenceStore::Value> PreferenceStore::Get(const std::string& key) const {
    const auto settled = Settled();
    StatementUse use(statements_->select);
    if (BindText(use.get(), 1, key) != SQLITE_OK) Fail("cannot read " + Quoted(key));
    const int rc = sqlite3_step(use.get());
    if (rc == SQLITE_DONE) return std::nullopt;
    if (rc != SQLITE_ROW) Fail("cannot read " + Quoted(key));
    auto value = ColumnValue(use.get(), 0);
    if (value && std::holds_alternative<std::string>(*value)) {
        return Assemble(key, std::get<std::string>(std::move(*value)));
    }
    return value;
}

std::optional<PreferenceStore::Head> PreferenceStore::GetHead(const std::string& key) const {
    const auto settled = Settled();
    std::optional<Value> value;
    {
        StatementUse use(statements_->select);
        if (BindText(use.get(), 1, key) != SQLITE_OK) Fail("cannot read " + Quoted(key));
        const int rc = sqlite3_step(use.get());
        if (rc == SQLITE_DONE) return std::nullopt;
        if (rc != SQLITE_ROW) Fail("cannot read " + Quoted(key));
        value = ColumnValue(use.get(), 0);
    }
    if (!value) return std::nullopt;
    Head head{std::move(*value), {}, {}};
    if (!std::holds_alternative<std::string>(head.value)) return head;
    head.places = Places(key);
    for (std::size_t list = 0; list < head.places.size(); ++list) {
        StatementUse use(statements_->lastPosition);
        if (BindText(use.get(), 1, key) != SQLITE_OK ||
            sqlite3_bind_int64(use.get(), 2, static_cast<sqlite3_int64>(list)) != SQLITE_OK ||
            sqlite3_step(use.get()) != SQLITE_ROW) {
            Fail("cannot read " + Quoted(key));
        }
        const bool none = sqlite3_column_type(use.get(), 0) == SQLITE_NULL;
        head.counts.push_back(
            none ? 0 : static_cast<std::size_t>(sqlite3_column_int64(use.get(), 0)) + 1);
    }
    return head;
}

std::vector<std::string> PreferenceStore::GetItems(const std::string& key, std::size_t list) const {
    const auto settled = Settled();
    StatementUse use(statements_->items);
    if (BindText(use.get(), 1, key) != SQLITE_OK ||
        sqlite3_bind_int64(use.get(), 2, static_cast<sqlite3_int64>(list)) != SQLITE_OK) {
        Fail("cannot read " + Quoted(key));
    }
    std::vector<std::string> items;
    for (;;) {
        const int rc = sqlite3_step(use.get());
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW) Fail("cannot read " + Quoted(key));
        items.push_back(ColumnText(use.get(), 0));
    }
    return items;
}

// An empty result means the text is stored whole; Assemble and GetHead both depend on this.
std::vector<std::size_t> PreferenceStore::Places(const std::string& key) const {
    StatementUse use(statements_->selectPlaces);
    if (BindText(use.get(), 1, key) != SQLITE_OK) Fail("cannot read " + Quoted(key));
    const int rc = sqlite3_step(use.get());
    if (rc == SQLITE_DONE) return {};
    if (rc != SQLITE_ROW) Fail("cannot read " + Quoted(key));
    return ParsePlaces(ColumnText(use.get(), 0));
}

// The head with each list's items put back at its place. Places out of order or past the
// end (a hand edit) are moved to the nearest possible offset rather than trusted.
std::string PreferenceStore::Assemble(const std::string& key, std::string head) const {
    const std::vector<std::size_t> places = Places(key);
    // Without places the head is already the full text.
    if (places.empty()) return head;
    // The rows come sorted by list and then position, so one pass through the head is enough. With
    // head "[]|[]", places 1 and 4, items a and b in list 0 and c in list 1, the pieces are "[",
    // "a", ",b", "]|[", "c" and "]", which join to "[a,b]|[c]".
    StatementUse use(statements_->keyItems);
    if (BindText(use.get(), 1, key) != SQLITE_OK) Fail("cannot read " + Quoted(key));
    std::string text;
    std::size_t copied = 0;  // of the head
    std::size_t list = 0;    // the list whose place was reached last
    bool firstItem = true;
    // Copies the head up to the place of each list before `next`, passing over empty lists on the
    // way. It does nothing when that list has already been reached, so it can be called for each
    // item.
    const auto reach = [&](std::size_t next) {
        while (list < next && list < places.size()) {
            // The lower bound keeps the copy from going backwards: a place of 2 after one of 7
            // counts as 7. `copied` does not exceed the head's size, as clamp requires.
            const std::size_t place = std::clamp(places[list], copied, head.size());
            text.append(head, copied, place - copied);
            copied = place;
            ++list;
            firstItem = true;
        }
    };
    for (;;) {
        const int rc = sqlite3_step(use.get());
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW) Fail("cannot read " + Quoted(key));
        const auto itemList = static_cast<std::size_t>(sqlite3_column_int64(use.get(), 0));
        // A list without a place has nowhere to go, and neither have the rows after it, since
        // their list numbers are at least as high.
        if (itemList >= places.size()) break;
        reach(itemList + 1);
        // Commas are not stored with the items; they are put back between two items of the same
        // list.
        if (!firstItem) text += ',';
        firstItem = false;
        const auto* item = sqlite3_column_text(use.get(), 1);
        text.append(reinterpret_cast<const char*>(item),
                    static_cast<std::size_t>(sqlite3_column_bytes(use.get(), 1)));
    }
    reach(places.size());
    // The rest of the head follows the last place. If the head is used up, this appends nothing.
    text.append(head, copied, std::string::npos);
    return text;
}

// The fallback also covers a value of the other kind: a key holding the integer 5 is not turned
// into "5".
std::string PreferenceStore::GetString(const std::string& key, const std::string& fallback) const {
    auto value = Get(key);
    if (value && std::holds_alternative<std::string>(*value)) {
        return std::get<std::string>(std::move(*value));
    }
    return fallback;
}

// Text is not parsed, so a key holding "5" gives the fallback.
std::int32_t PreferenceStore::GetInt(const std::string& key, std::int32_t fallback) const {
    const auto value = Get(key);
    if (value && std::holds_alternative<std::int32_t>(*value))
        return std::get<std::int32_t>(*value);
    return fallback;
}

void PreferenceStore::SetString(const std::string& key, const std::string& value) {
    const auto settled = Settled();
    Write(key, std::string_view(value));
}

void PreferenceStore::SetInt(const std::string& key, std::int32_t value) {
    const auto settled = Settled();
    Write(key, value);
}

// Each public write is one transaction: when it returns the value is in the file, and
// when it fails nothing of it is. Writes made inside one join it.
template <class F, class C>
void PreferenceStore::InTransaction(const std::string& key, F&& write, C&& committed) {
    if (!sqlite3_get_autocommit(db_.get())) {
        write();
        return;
    }
    if (!writable_) Fail("cannot write " + Quoted(key), readOnlyReason_);
    KeepInPlace();
    const auto run = [](const Statement& statement) {
        StatementUse use(statement);
        return sqlite3_step(use.get()) == SQLITE_DONE;
    };
    // The write lock is taken at the start, so the commit itself does not wait for it (under
    // WAL a commit waits for no reader). Only this step waits for another process, and only
    // as long as writes may.
    sqlite3_busy_timeout(db_.get(), static_cast<int>(writeWait_.count()));
    const bool begun = run(statements_->begin);
    sqlite3_busy_timeout(db_.get(), kReadWaitMs);
    if (!begun) Fail("cannot begin writing " + Quoted(key));
    try {
        write();
        if (!run(statements_->commit)) Fail("cannot commit " + Quoted(key));
        committed();
        Committed.event_.Raise();
    } catch (const PreferenceStoreError&) {
        if (!sqlite3_get_autocommit(db_.get())) run(statements_->rollback);
        throw;
    }
}

// A whole value replaces any parts the key had.
void PreferenceStore::Write(const std::string& key, ValueView value) {
    InTransaction(key, [&] {
        StatementUse use(statements_->upsert);
        sqlite3_stmt* statement = use.get();
        // An integer is bound as an integer and text as text, so the row keeps its kind for GetInt
        // and GetString. The result is held back and checked together with the key's.
        const int boundValue = std::holds_alternative<std::int32_t>(value)
                                   ? sqlite3_bind_int(statement, 2, std::get<std::int32_t>(value))
                                   : BindText(statement, 2, std::get<std::string_view>(value));
        if (BindText(statement, 1, key) != SQLITE_OK || boundValue != SQLITE_OK ||
            sqlite3_step(statement) != SQLITE_DONE) {
            Fail("cannot write " + Quoted(key));
        }
        // Old places left behind would make Assemble insert the old items into the new text.
        DropParts(key, 0);
    });
}

// For statements that return no rows, where SQLITE_DONE is the one successful result.
void PreferenceStore::Step(sqlite3_stmt* statement, const std::string& key) {
    if (sqlite3_step(statement) != SQLITE_DONE) Fail("cannot write " + Quoted(key));
}

// Lists from `fromList` on lose their items; from 0 the key is no longer in parts.
void PreferenceStore::DropParts(const std::string& key, std::size_t fromList) {
    // From a later list on, the places row stays, because the key is still in parts.
    if (fromList == 0) {
        StatementUse use(statements_->removePlaces);
        if (BindText(use.get(), 1, key) != SQLITE_OK) Fail("cannot write " + Quoted(key));
        Step(use.get(), key);
    }
    // Deleting rows that do not exist succeeds, so this may be called for a key without parts.
    StatementUse use(statements_->removeListsFrom);
    if (BindText(use.get(), 1, key) != SQLITE_OK ||
        sqlite3_bind_int64(use.get(), 2, static_cast<sqlite3_int64>(fromList)) != SQLITE_OK) {
        Fail("cannot write " + Quoted(key));
    }
    Step(use.get(), key);
}

// Stores the head and places, then for each list removes what follows the kept items and adds the
// new ones. Kept items are not written again, so the cost follows the change and not the list's
// length. All of it is one transaction, so a reader does not see a new head with old items.
void PreferenceStore::WriteParts(const std::string& key, const PartedText& parts) {
    InTransaction(key, [&] {
        {
            StatementUse use(statements_->upsert);
            if (BindText(use.get(), 1, key) != SQLITE_OK ||
                BindText(use.get(), 2, parts.head) != SQLITE_OK) {
                Fail("cannot write " + Quoted(key));
            }
            Step(use.get(), key);
        }
        // Without lists this is a whole value, so any earlier parts go, just as in Write.
        if (parts.lists.empty()) {
            DropParts(key, 0);
            return;
        }
        {
            // Declared before the use below, so that the bound text is still there when the
            // bindings are cleared.
            const std::string places = PlacesText(parts.lists);
            StatementUse use(statements_->upsertPlaces);
            if (BindText(use.get(), 1, key) != SQLITE_OK ||
                BindText(use.get(), 2, places) != SQLITE_OK) {
                Fail("cannot write " + Quoted(key));
            }
            Step(use.get(), key);
        }
        for (std::size_t list = 0; list < parts.lists.size(); ++list) {
            const auto& changes = parts.lists[list];
            const auto listIndex = static_cast<sqlite3_int64>(list);
            {
                // With keep 3, rows from position 3 on are deleted while 0, 1 and 2 stay. A keep
                // of 0 replaces the whole list.
                StatementUse use(statements_->removeItemsFrom);
                if (BindText(use.get(), 1, key) != SQLITE_OK ||
                    sqlite3_bind_int64(use.get(), 2, listIndex) != SQLITE_OK ||
                    sqlite3_bind_int64(use.get(), 3, static_cast<sqlite3_int64>(changes.keep)) !=
                        SQLITE_OK) {
                    Fail("cannot write " + Quoted(key));
                }
                Step(use.get(), key);
            }
            for (std::size_t i = 0; i < changes.append.size(); ++i) {
                StatementUse use(statements_->insertItem);
                // New items follow the kept ones: with keep 3, two items land at 3 and 4. `keep`
                // must not exceed the number stored, or the gap would make GetHead count too many.
                const auto position = static_cast<sqlite3_int64>(changes.keep + i);
                if (BindText(use.get(), 1, key) != SQLITE_OK ||
                    sqlite3_bind_int64(use.get(), 2, listIndex) != SQLITE_OK ||
                    sqlite3_bind_int64(use.get(), 3, position) != SQLITE_OK ||
                    BindText(use.get(), 4, changes.append[i]) != SQLITE_OK) {
                    Fail("cannot write " + Quoted(key));
                }
                Step(use.get(), key);
            }
        }
        // Removes lists the key no longer has. Going from three lists to two, this drops the items
        // of list 2.
        DropParts(key, parts.lists.size());
    });
}

void PreferenceStore::SetStrings(const std::vector<std::pair<std::string, std::string>>& values) {
    if (values.empty()) return;
    const auto settled = Settled();
    InTransaction(values.front().first, [&] {
        for (const auto& [key, value] : values) Write(key, std::string_view(value));
    });
}

void PreferenceStore::WriteText(const std::string& key, const Text& value) {
    if (const auto* whole = std::get_if<std::string>(&value)) {
        Write(key, std::string_view(*whole));
    } else {
        WriteParts(key, std::get<PartedText>(value));
    }
}

void PreferenceStore::SetTexts(const std::vector<std::pair<std::string, Text>>& values) {
    if (values.empty()) return;
    const auto settled = Settled();
    InTransaction(values.front().first, [&] {
        for (const auto& [key, value] : values) WriteText(key, value);
    });
}

std::uint64_t PreferenceStore::Submit(std::vector<std::pair<std::string, Text>> values) {
    if (!writable_) {
        // Refused at once, as every other write is: the reason is settled with the writer.
        const auto settled = Settled();
        if (!writable_ && !values.empty())
            Fail("cannot write " + Quoted(values.front().first), readOnlyReason_);
    }
    const std::lock_guard lock(queueLock_);
    if (values.empty()) return handedOver_;
    if (!writer_.joinable()) writer_ = std::thread([this] { WriterLoop(); });
    queue_.push_back(Job{++handedOver_, std::move(values)});
    queueChanged_.notify_all();
    return handedOver_;
}

void PreferenceStore::Drain() const {
    std::unique_lock lock(queueLock_);
    queueChanged_.wait(lock, [this] { return queue_.empty() && !writing_; });
}

std::optional<std::string> PreferenceStore::TakeCommitFailure() {
    std::unique_lock lock(queueLock_);
    queueChanged_.wait(lock, [this] { return queue_.empty() && !writing_; });
    if (!commitFailing_) return std::nullopt;
    commitFailing_ = false;
    return std::exchange(commitFailure_, {});
}

std::unique_lock<std::mutex> PreferenceStore::Settled() const {
    if (writingStore == this) return {};
    Drain();
    return std::unique_lock(connection_);
}

// Everything queued while a commit synced goes in the next one: the writer keeps up with
// any pace of hand-overs at one sync a group, and each hand-over is whole in it.
void PreferenceStore::WriterLoop() {
    writingStore = this;
    std::unique_lock lock(queueLock_);
    for (;;) {
        queueChanged_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;
        std::vector<Job> group(std::make_move_iterator(queue_.begin()),
                               std::make_move_iterator(queue_.end()));
        queue_.clear();
        writing_ = true;
        // After a refusal the queued writes may build on what did not land.
        const bool refused = commitFailing_;
        lock.unlock();
        std::optional<std::string> failure;
        if (!refused) {
            const std::lock_guard connection(connection_);
            try {
                CommitGroup(group);
            } catch (const std::exception& error) {
                failure = error.what();
            }
        }
        lock.lock();
        if (failure) {
            commitFailure_ = std::move(*failure);
            commitFailing_ = true;
        }
        writing_ = false;
        queueChanged_.notify_all();
    }
}

void PreferenceStore::CommitGroup(const std::vector<Job>& group) {
    InTransaction(
        group.front().values.front().first,
        [&] {
            for (const Job& job : group) {
                for (const auto& [key, value] : job.values) WriteText(key, value);
            }
        },
        [&] { lastCommitted_ = group.back().number; });
}

void PreferenceStore::StopWriter() {
    {
        const std::lock_guard lock(queueLock_);
        stopping_ = true;
    }
    queueChanged_.notify_all();
    if (writer_.joinable()) writer_.join();
}

Subscription PreferenceStore::CommitEvent::Subscribe(Event<>::Handler handler) {
    const auto settled = store_.Settled();
    return event_.Subscribe(std::move(handler));
}

void PreferenceStore::CommitEvent::Unsubscribe(Subscription id) {
    const auto settled = store_.Settled();
    event_.Unsubscribe(id);
}

void PreferenceStore::DeleteKey(const std::string& key) {
    const auto settled = Settled();
    InTransaction(key, [&] {
        StatementUse use(statements_->remove);
        if (BindText(use.get(), 1, key) != SQLITE_OK || sqlite3_step(use.get()) != SQLITE_DONE) {
            Fail("cannot delete " + Quoted(key));
        }
        DropParts(key, 0);
    });
}

void PreferenceStore::DeleteAll() {
    const auto settled = Settled();
    InTransaction("(all keys)", [&] {
        for (const Statement* statement : {&statements_->removeAll, &statements_->removeAllPlaces,
                                           &statements_->removeAllItems}) {
            StatementUse use(*statement);
            if (sqlite3_step(use.get()) != SQLITE_DONE) Fail("cannot delete all keys");
        }
    });
}

std::vector<std::pair<std::string, PreferenceStore::Value>> PreferenceStore::All() const {
    const auto settled = Settled();
    StatementUse use(statements_->all);
    std::vector<std::pair<std::string, Value>> entries;
    for (;;) {
        const int rc = sqlite3_step(use.get());
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW) Fail("cannot list the keys");
        if (auto value = ColumnValue(use.get(), 1)) {
            std::string key = ColumnText(use.get(), 0);
            if (auto* text = std::get_if<std::string>(&*value))
                *text = Assemble(key, std::move(*text));
            entries.emplace_back(std::move(key), std::move(*value));
        }
    }
    return entries;
}

// Does not open a store by itself: one must have been put in with SetInstance, and HasInstance
// tells whether that is so.
PreferenceStore& PreferenceStore::Instance() {
    auto& store = InstanceSlot();
    if (!store) throw PreferenceStoreError("no preference store is open");
    return *store;
}

bool PreferenceStore::HasInstance() {
    return InstanceSlot() != nullptr;
}

// Hands the previous store to the caller, who can put it back later or let it close. Passing null
// leaves no store open.
std::unique_ptr<PreferenceStore> PreferenceStore::SetInstance(
    std::unique_ptr<PreferenceStore> store) {
    return std::exchange(InstanceSlot(), std::move(store));
}

}  // namespace brickyard
