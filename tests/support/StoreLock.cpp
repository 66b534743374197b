/*
 * Holds a SQLite write transaction open on its own connection, from construction until Release or
 * destruction, and changes no data.
 */
#include "support/StoreLock.h"

#include <sqlite3.h>

#include <stdexcept>
#include <string>

namespace brickyard::test {

namespace {

void Exec(sqlite3* db, const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string what = message ? message : "unknown error";
        sqlite3_free(message);
        throw std::runtime_error(std::string("StoreLock: ") + sql + ": " + what);
    }
}

}  // namespace

StoreLock::StoreLock(const std::filesystem::path& file) {
    if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) {
        // SQLite can hand back a handle even when opening fails, and the destructor does not run
        // after a throw here.
        sqlite3_close(db_);
        throw std::runtime_error("StoreLock: cannot open " + file.string());
    }
    // The game's writer may be committing: the lock is taken once its commit is done.
    sqlite3_busy_timeout(db_, 5000);
    // IMMEDIATE takes the write lock now, not at a first write.
    Exec(db_, "BEGIN IMMEDIATE");
}

StoreLock::~StoreLock() {
    Release();
}

void StoreLock::Release() {
    // Makes the destructor harmless after an explicit Release.
    if (!db_) return;
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
    db_ = nullptr;
}

}  // namespace brickyard::test
