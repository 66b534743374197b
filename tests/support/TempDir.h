#pragma once

#include <filesystem>

namespace brickyard::test {

// A fresh directory for one test, removed again when the test ends.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }
    // Lets other users pass through (not list) the directory: a test that runs the game as
    // another user reaches its data directory inside.
    void LetOthersThrough() const;

private:
    std::filesystem::path path_;
};

}  // namespace brickyard::test
