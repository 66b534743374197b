#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace brickyard {

// Where the player's progress lives: the given folder, else $XDG_DATA_HOME/brickyard,
// else ~/.local/share/brickyard. The folder and any missing parent are created 0700,
// whatever the umask.
class DataDirectory {
public:
    static std::filesystem::path Resolve(const std::string& requested);
    // Why the folder may not hold progress, or nothing: one another user owns or may
    // write could have a store planted in it, or have the player's replaced.
    static std::optional<std::string> Refusal(const std::filesystem::path& dataDir);
    static std::filesystem::path PreferenceFile(const std::filesystem::path& dataDir);
};

}  // namespace brickyard
