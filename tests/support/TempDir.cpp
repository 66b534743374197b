/*
 * Creates a uniquely named directory under BRICKYARD_TEST_TMP, or the system's temporary directory
 * when that is unset, and deletes it with its contents on destruction.
 */
#include "support/TempDir.h"

#include <atomic>
#include <cstdlib>
#include <random>
#include <string>
#include <unistd.h>

namespace brickyard::test {

TempDir::TempDir() {
    const char* base = std::getenv("BRICKYARD_TEST_TMP");
    std::filesystem::path root = base ? base : std::filesystem::temp_directory_path();
    static std::atomic<int> counter{0};
    std::random_device device;
    // The process id separates parallel runs, the counter separates objects within one process,
    // and the random number guards against leftovers under a reused id.
    path_ = root / ("brickyard-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
                    std::to_string(device()));
    std::filesystem::create_directories(path_);
    // Private whatever the umask, as the game wants a data directory.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all);
}

void TempDir::LetOthersThrough() const {
    std::filesystem::permissions(path_, std::filesystem::perms::others_exec,
                                 std::filesystem::perm_options::add);
}

TempDir::~TempDir() {
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace brickyard::test
