#include "app/DataDirectory.h"

#include <cstdlib>
#include <stdexcept>

#include "platform/Log.h"
#include "platform/PreferenceStore.h"

namespace brickyard {

std::filesystem::path DataDirectory::Resolve(const std::string& requested) {
    std::filesystem::path dir;
    if (!requested.empty()) {
        dir = requested;
    } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        dir = std::filesystem::path(xdg) / "brickyard";
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        dir = std::filesystem::path(home) / ".local" / "share" / "brickyard";
    } else {
        throw std::runtime_error("no data directory: pass --data-dir or set XDG_DATA_HOME or HOME");
    }
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    // The game still plays, from memory and saying so; the prefs tool fails on the store.
    if (error) Log::Error("cannot create data directory " + dir.string() + ": " + error.message());
    return dir;
}

std::filesystem::path DataDirectory::PreferenceFile(const std::filesystem::path& dataDir) {
    return dataDir / PreferenceStore::kFileName;
}

}  // namespace brickyard
