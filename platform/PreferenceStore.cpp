#include "platform/PreferenceStore.h"

#include <algorithm>
#include <charconv>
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

// Places are kept as decimal offsets separated by commas.
std::string PlacesText(const std::vector<PreferenceStore::PartedText::List>& lists) {
    std::string text;
    for (const auto& list : lists) {
        if (!text.empty()) text += ',';
        text += std::to_string(list.place);
    }
    return text;
}

std::vector<std::size_t> ParsePlaces(std::string_view text) {
    std::vector<std::size_t> places;
    const char* at = text.data();
    const char* end = text.data() + text.size();
    while (at < end) {
        std::size_t place = 0;
        const auto [next, ec] = std::from_chars(at, end, place);
        if (ec != std::errc{}) break;
        places.push_back(place);
        at = next < end && *next == ',' ? next + 1 : end;
    }
    return places;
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
        "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL);"
        // The places of a parted text's lists in its head (kept in prefs), and their items.
        "CREATE TABLE IF NOT EXISTS prefs_parts(key TEXT PRIMARY KEY NOT NULL, places TEXT NOT "
        "NULL);"
        "CREATE TABLE IF NOT EXISTS prefs_items(key TEXT NOT NULL, list INTEGER NOT NULL,"
        " position INTEGER NOT NULL, value TEXT NOT NULL, PRIMARY KEY(key, list, position))"
        " WITHOUT ROWID;";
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
    auto value = ColumnValue(use.get(), 0);
    if (value && std::holds_alternative<std::string>(*value)) {
        return Assemble(key, std::get<std::string>(std::move(*value)));
    }
    return value;
}

std::optional<PreferenceStore::Head> PreferenceStore::GetHead(const std::string& key) const {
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
    if (places.empty()) return head;
    StatementUse use(statements_->keyItems);
    if (BindText(use.get(), 1, key) != SQLITE_OK) Fail("cannot read " + Quoted(key));
    std::string text;
    std::size_t copied = 0;  // of the head
    std::size_t list = 0;    // the list whose place was reached last
    bool firstItem = true;
    const auto reach = [&](std::size_t next) {
        while (list < next && list < places.size()) {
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
        if (itemList >= places.size()) break;
        reach(itemList + 1);
        if (!firstItem) text += ',';
        firstItem = false;
        const auto* item = sqlite3_column_text(use.get(), 1);
        text.append(reinterpret_cast<const char*>(item),
                    static_cast<std::size_t>(sqlite3_column_bytes(use.get(), 1)));
    }
    reach(places.size());
    text.append(head, copied, std::string::npos);
    return text;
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

// Each public write is one transaction: when it returns the value is in the file, and
// when it fails nothing of it is. Writes made inside one join it.
template <class F>
void PreferenceStore::InTransaction(const std::string& key, F&& write) {
    if (!sqlite3_get_autocommit(db_.get())) {
        write();
        return;
    }
    const auto run = [](const Statement& statement) {
        StatementUse use(statement);
        return sqlite3_step(use.get()) == SQLITE_DONE;
    };
    // The write lock is taken at the start, so the commit itself does not wait for it.
    if (!run(statements_->begin)) Fail("cannot begin writing " + Quoted(key));
    try {
        write();
        if (!run(statements_->commit)) Fail("cannot commit " + Quoted(key));
        Committed.Raise();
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
        const int boundValue = std::holds_alternative<std::int32_t>(value)
                                   ? sqlite3_bind_int(statement, 2, std::get<std::int32_t>(value))
                                   : BindText(statement, 2, std::get<std::string_view>(value));
        if (BindText(statement, 1, key) != SQLITE_OK || boundValue != SQLITE_OK ||
            sqlite3_step(statement) != SQLITE_DONE) {
            Fail("cannot write " + Quoted(key));
        }
        DropParts(key, 0);
    });
}

void PreferenceStore::Step(sqlite3_stmt* statement, const std::string& key) {
    if (sqlite3_step(statement) != SQLITE_DONE) Fail("cannot write " + Quoted(key));
}

// Lists from `fromList` on lose their items; from 0 the key is no longer in parts.
void PreferenceStore::DropParts(const std::string& key, std::size_t fromList) {
    if (fromList == 0) {
        StatementUse use(statements_->removePlaces);
        if (BindText(use.get(), 1, key) != SQLITE_OK) Fail("cannot write " + Quoted(key));
        Step(use.get(), key);
    }
    StatementUse use(statements_->removeListsFrom);
    if (BindText(use.get(), 1, key) != SQLITE_OK ||
        sqlite3_bind_int64(use.get(), 2, static_cast<sqlite3_int64>(fromList)) != SQLITE_OK) {
        Fail("cannot write " + Quoted(key));
    }
    Step(use.get(), key);
}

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
        if (parts.lists.empty()) {
            DropParts(key, 0);
            return;
        }
        {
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
        DropParts(key, parts.lists.size());
    });
}

void PreferenceStore::SetStrings(const std::vector<std::pair<std::string, std::string>>& values) {
    if (values.empty()) return;
    InTransaction(values.front().first, [&] {
        for (const auto& [key, value] : values) Write(key, std::string_view(value));
    });
}

void PreferenceStore::SetTexts(const std::vector<std::pair<std::string, Text>>& values) {
    if (values.empty()) return;
    InTransaction(values.front().first, [&] {
        for (const auto& [key, value] : values) {
            if (const auto* whole = std::get_if<std::string>(&value)) {
                Write(key, std::string_view(*whole));
            } else {
                WriteParts(key, std::get<PartedText>(value));
            }
        }
    });
}

void PreferenceStore::DeleteKey(const std::string& key) {
    InTransaction(key, [&] {
        StatementUse use(statements_->remove);
        if (BindText(use.get(), 1, key) != SQLITE_OK || sqlite3_step(use.get()) != SQLITE_DONE) {
            Fail("cannot delete " + Quoted(key));
        }
        DropParts(key, 0);
    });
}

void PreferenceStore::DeleteAll() {
    InTransaction("(all keys)", [&] {
        for (const Statement* statement : {&statements_->removeAll, &statements_->removeAllPlaces,
                                           &statements_->removeAllItems}) {
            StatementUse use(*statement);
            if (sqlite3_step(use.get()) != SQLITE_DONE) Fail("cannot delete all keys");
        }
    });
}

std::vector<std::pair<std::string, PreferenceStore::Value>> PreferenceStore::All() const {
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
