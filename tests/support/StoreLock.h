#pragma once

#include <filesystem>

struct sqlite3;

namespace brickyard::test {

// Another process's hold on a preference store file, as the command-line tool or a
// backup takes it: while it lives, writes to the file wait and then fail (reads go on).
// Unlocks when destroyed or on Release.
class StoreLock {
public:
    explicit StoreLock(const std::filesystem::path& file);
    ~StoreLock();
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

    void Release();

private:
    sqlite3* db_ = nullptr;
};

}  // namespace brickyard::test
