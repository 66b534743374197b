#pragma once

#include <filesystem>
#include <string>

namespace brickyard {

// Where the player's progress lives: the given folder, else $XDG_DATA_HOME/brickyard,
// else ~/.local/share/brickyard. The folder is created when missing.
class DataDirectory {
public:
    static std::filesystem::path Resolve(const std::string& requested);
    static std::filesystem::path PreferenceFile(const std::filesystem::path& dataDir);
};

}  // namespace brickyard
