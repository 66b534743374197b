#include "platform/PreferenceStore.h"

#include <limits>
#include <utility>

#include <sqlite3.h>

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
    explicit StatementUse(const Statement& statement) : statement_(statement.get()) {}
    ~StatementUse() {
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
    return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_STATIC,
                               SQLITE_UTF8);
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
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

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

std::unique_ptr<PreferenceStore>& InstanceSlot() {
    static std::unique_ptr<PreferenceStore> store;
    return store;
}

}  // namespace

struct PreferenceStore::Statements {
    Statement select;
    Statement upsert;
    Statement remove;
    Statement removeAll;
    Statement all;
    Statement begin;
    Statement commit;
    Statement rollback;
};

void PreferenceStore::Closer::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}

PreferenceStore::PreferenceStore(const std::filesystem::path& file) : file_(file) {
    sqlite3* raw = nullptr;
    const int opened =
        sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    db_.reset(raw);
    if (opened != SQLITE_OK) Fail("cannot open");
    // SQLite quietly falls back to reading a file it may not write; every later save would
    // then fail, so refuse the store now.
    if (sqlite3_db_readonly(db_.get(), "main") == 1) {
        throw PreferenceStoreError("preference store " + Quoted(file_.string()) +
                                   ": cannot open: the file is read-only");
    }
    Configure();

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
}

PreferenceStore::~PreferenceStore() = default;

void PreferenceStore::Configure() {
    // Another process (the command-line prefs tool) may hold the write lock for a moment.
    sqlite3_busy_timeout(db_.get(), 5000);
    // WAL with a sync per commit: a write that returned survives a crash, and a write cut
    // short leaves the previous value. The value column has no declared type, so every row
    // keeps the kind it was written with.
    const char* setup =
        "PRAGMA journal_mode = WAL;"
        "PRAGMA synchronous = FULL;"
        "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL);";
    if (sqlite3_exec(db_.get(), setup, nullptr, nullptr, nullptr) != SQLITE_OK) {
        Fail("cannot open");
    }
}

void PreferenceStore::SetBusyTimeout(std::chrono::milliseconds timeout) {
    sqlite3_busy_timeout(db_.get(), static_cast<int>(timeout.count()));
}

void PreferenceStore::Fail(const std::string& what) const {
    ++failures_;
    const char* reason = db_ ? sqlite3_errmsg(db_.get()) : "out of memory";
    throw PreferenceStoreError("preference store " + Quoted(file_.string()) + ": " + what + ": " +
                               reason);
}

bool PreferenceStore::HasKey(const std::string& key) const {
    StatementUse use(statements_->select);
    if (BindText(use.get(), 1, key) != SQLITE_OK) Fail("cannot read " + Quoted(key));
    const int rc = sqlite3_step(use.get());
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) Fail("cannot read " + Quoted(key));
    return rc == SQLITE_ROW;
}

std::optional<PreferenceStore::Value> PreferenceStore::Get(const std::string& key) const {
    StatementUse use(statements_->select);
    if (BindText(use.get(), 1, key) != SQLITE_OK) Fail("cannot read " + Quoted(key));
    const int rc = sqlite3_step(use.get());
    if (rc == SQLITE_DONE) return std::nullopt;
    if (rc != SQLITE_ROW) Fail("cannot read " + Quoted(key));
    return ColumnValue(use.get(), 0);
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& fallback) const {
    auto value = Get(key);
    if (value && std::holds_alternative<std::string>(*value)) {
        return std::get<std::string>(std::move(*value));
    }
    return fallback;
}

std::int32_t PreferenceStore::GetInt(const std::string& key, std::int32_t fallback) const {
    const auto value = Get(key);
    if (value && std::holds_alternative<std::int32_t>(*value))
        return std::get<std::int32_t>(*value);
    return fallback;
}

void PreferenceStore::SetString(const std::string& key, const std::string& value) {
    Write(key, std::string_view(value));
}

void PreferenceStore::SetInt(const std::string& key, std::int32_t value) {
    Write(key, value);
}

// Outside SetStrings each write is one statement in autocommit mode, hence one
// transaction: when it returns the value is in the file, and when it fails nothing of it is.
void PreferenceStore::Write(const std::string& key, ValueView value) {
    StatementUse use(statements_->upsert);
    sqlite3_stmt* statement = use.get();
    const int boundValue = std::holds_alternative<std::int32_t>(value)
                               ? sqlite3_bind_int(statement, 2, std::get<std::int32_t>(value))
                               : BindText(statement, 2, std::get<std::string_view>(value));
    if (BindText(statement, 1, key) != SQLITE_OK || boundValue != SQLITE_OK ||
        sqlite3_step(statement) != SQLITE_DONE) {
        Fail("cannot write " + Quoted(key));
    }
}

void PreferenceStore::SetStrings(const std::vector<std::pair<std::string, std::string>>& values) {
    if (values.empty()) return;
    if (values.size() == 1) {
        Write(values.front().first, std::string_view(values.front().second));
        return;
    }
    const auto run = [](const Statement& statement) {
        StatementUse use(statement);
        return sqlite3_step(use.get()) == SQLITE_DONE;
    };
    // The write lock is taken at the start, so the commit itself does not wait for it.
    if (!run(statements_->begin)) Fail("cannot begin writing " + Quoted(values.front().first));
    try {
        for (const auto& [key, value] : values) Write(key, std::string_view(value));
        if (!run(statements_->commit)) Fail("cannot commit " + Quoted(values.front().first));
    } catch (const PreferenceStoreError&) {
        if (!sqlite3_get_autocommit(db_.get())) run(statements_->rollback);
        throw;
    }
}

void PreferenceStore::DeleteKey(const std::string& key) {
    StatementUse use(statements_->remove);
    if (BindText(use.get(), 1, key) != SQLITE_OK || sqlite3_step(use.get()) != SQLITE_DONE) {
        Fail("cannot delete " + Quoted(key));
    }
}

void PreferenceStore::DeleteAll() {
    StatementUse use(statements_->removeAll);
    if (sqlite3_step(use.get()) != SQLITE_DONE) Fail("cannot delete all keys");
}

std::vector<std::pair<std::string, PreferenceStore::Value>> PreferenceStore::All() const {
    StatementUse use(statements_->all);
    std::vector<std::pair<std::string, Value>> entries;
    for (;;) {
        const int rc = sqlite3_step(use.get());
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW) Fail("cannot list the keys");
        if (auto value = ColumnValue(use.get(), 1)) {
            entries.emplace_back(ColumnText(use.get(), 0), std::move(*value));
        }
    }
    return entries;
}

PreferenceStore& PreferenceStore::Instance() {
    auto& store = InstanceSlot();
    if (!store) throw PreferenceStoreError("no preference store is open");
    return *store;
}

bool PreferenceStore::HasInstance() {
    return InstanceSlot() != nullptr;
}

std::unique_ptr<PreferenceStore> PreferenceStore::SetInstance(
    std::unique_ptr<PreferenceStore> store) {
    return std::exchange(InstanceSlot(), std::move(store));
}

}  // namespace brickyard
