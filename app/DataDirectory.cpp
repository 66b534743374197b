#include "app/DataDirectory.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "platform/Log.h"
#include "platform/PreferenceStore.h"

namespace brickyard {
namespace {

constexpr mode_t kPrivate = S_IRWXU;

std::string Quoted(const std::filesystem::path& dir) {
    return "'" + dir.string() + "'";
}

std::string OctalMode(mode_t mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
    return text;
}

// Makes every missing folder down to `dir` private; folders that exist keep their mode.
void CreateMissing(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> missing;
    std::error_code error;
    for (auto path = dir; !path.empty() && !std::filesystem::exists(path, error);
         path = path.parent_path()) {
        missing.push_back(path);
        if (path == path.parent_path()) break;
    }
    for (auto path = missing.rbegin(); path != missing.rend(); ++path) {
        if (::mkdir(path->c_str(), kPrivate) == 0) {
            // The umask can only take bits away; set the mode exactly on what we made.
            ::chmod(path->c_str(), kPrivate);
        } else if (errno != EEXIST) {
            // The game still plays, from memory and saying so; the prefs tool fails on the store.
            Log::Error("cannot create data directory " + dir.string() + ": " +
                       std::strerror(errno));
            return;
        }
    }
}

}  // namespace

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
    CreateMissing(dir);
    return dir;
}

std::optional<std::string> DataDirectory::Refusal(const std::filesystem::path& dataDir) {
    struct stat info {};
    if (::stat(dataDir.c_str(), &info) != 0) {
        // A folder that could not be made holds nothing planted; the game plays from memory.
        if (errno == ENOENT) return std::nullopt;
        return "cannot read the data directory " + Quoted(dataDir) + ": " + std::strerror(errno);
    }
    // Nor does a file in its place: the game plays from memory, saying so.
    if (!S_ISDIR(info.st_mode)) return std::nullopt;
    if (info.st_uid != ::geteuid())
        return "the data directory " + Quoted(dataDir) + " belongs to another user (uid " +
               std::to_string(info.st_uid) + "); choose one of your own with --data-dir";
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return "the data directory " + Quoted(dataDir) + " is writable by " +
               ((info.st_mode & S_IWOTH) != 0 ? "others" : "its group") + " (mode " +
               OctalMode(info.st_mode) + "); make it private (chmod 700 " + Quoted(dataDir) +
               ") or choose another with --data-dir";
    return std::nullopt;
}

std::filesystem::path DataDirectory::PreferenceFile(const std::filesystem::path& dataDir) {
    return dataDir / PreferenceStore::kFileName;
}

}  // namespace brickyard
