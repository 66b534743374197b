#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "app/support/BinaryRunner.h"
#include "platform/Json.h"
#include "support/TempDir.h"

namespace brickyard::test {

// The answer lines of a driver run, parsed.
inline std::vector<Json> Answers(const std::string& out) {
    std::vector<Json> answers;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) answers.push_back(Json::parse(line));
    return answers;
}

// A stored field (column after column) with the given cells set.
inline std::vector<int> Field(int width, int height,
                              std::initializer_list<std::tuple<int, int, int>> cells) {
    std::vector<int> field(static_cast<std::size_t>(width * height), 0);
    for (const auto& [x, y, value] : cells) field[static_cast<std::size_t>(x * height + y)] = value;
    return field;
}

// Service settings under which a script can tap from its first frame: no launch cover
// and no app-open advertisement over the board.
inline Json QuietServices() {
    return Json{{"loadingPanelSeconds", 0},
                {"simulation", {{"formats", {{"appOpen", {{"fill", 0}}}}}}}};
}

// A `log` answer's lines without those the outside services write as they start in
// every run (the ad manager, the remote switch and the launch analytics).
inline Json WithoutAdLines(const Json& lines) {
    static const char* const kServices[] = {"AdsManager: ", "RemoteConfig: ", "AnalyticsStartup: ",
                                            "Current Data:", "config_aoa_bool: "};
    Json kept = Json::array();
    for (const Json& line : lines) {
        const std::string& text = line.get_ref<const std::string&>();
        const auto from = [&](const char* prefix) { return text.rfind(prefix, 0) == 0; };
        if (std::none_of(std::begin(kServices), std::end(kServices), from)) kept.push_back(line);
    }
    return kept;
}

// Whether the object at `path` is shown, from a `scene` answer (or a node of one).
inline bool Active(const Json& node, const std::string& path) {
    if (node.contains("scene")) {
        for (const Json& root : node.at("scene"))
            if (Active(root, path)) return true;
        return false;
    }
    if (node.at("path") == path) return node.at("active").get<bool>();
    if (!node.contains("children")) return false;
    for (const Json& child : node.at("children"))
        if (Active(child, path)) return true;
    return false;
}

// Writes QuietServices() into `dir` and returns the file.
inline std::filesystem::path QuietServicesFile(const TempDir& dir) {
    const auto file = dir / "services.json";
    std::ofstream(file) << QuietServices().dump();
    return file;
}

// A game as a script plays it: records put in place with `prefs set`, then driver
// commands against the real binary, each run a new process on the same data directory,
// with `services` laid over the shipped ad-service settings.
class DriverSession : public ::testing::Test {
protected:
    std::string DataDir() const { return "--data-dir " + Quote(dir.Path().string()); }
    void Store(const std::string& key, const Json& record) {
        ASSERT_EQ(RunBinary(DataDir() + " prefs set " + key + " " + Quote(record.dump())).code, 0);
    }
    // Stores a progress record that owns the given games (and nothing else).
    void Own(std::initializer_list<const char*> games, int coins = 0) {
        Own(std::vector<std::string>(games.begin(), games.end()), coins);
    }
    void Own(const std::vector<std::string>& games, int coins = 0) {
        Json items = Json::array();
        for (const std::string& game : games) items.push_back(game);
        Store("UserProgress", Json{{"coins", coins},
                                   {"purchasedItems", items},
                                   {"purchaseInProgress", Json::array()},
                                   {"currentGameId", ""}});
    }
    std::vector<Json> Drive(const std::string& game, std::initializer_list<Json> commands) {
        return Drive(game, std::vector<Json>(commands));
    }
    std::vector<Json> Drive(const std::string& game, const std::vector<Json>& commands) {
        std::string script;
        for (const Json& command : commands) script += command.dump() + "\n";
        const auto servicesFile = dir / "services.json";
        std::ofstream(servicesFile) << services.dump();
        const auto result = RunBinary(DataDir() + " --services " + Quote(servicesFile.string()) +
                                          " --seed 4 --game " + game + " --headless",
                                      script);
        EXPECT_EQ(result.code, 0) << result.out;
        return Answers(result.out);
    }
    TempDir dir;
    Json services = QuietServices();
};

}  // namespace brickyard::test
