/*
 * Builds one JSON tree from the shipped presets, lays the overrides over it in order, and reads
 * the result into typed model settings and a price list. Apply splits an assignment, walks to a
 * node that already exists and replaces it with a value of the same JSON kind. The walk creates
 * nothing, so a mistyped path is refused. ReadTree runs once all overrides are in, and reads
 * boosters before games because each game's booster list is resolved against them.
 */
#include "app/simulate/SimulationSettings.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <memory>

#include "framework/BoosterPreset.h"
#include "framework/GamePresetsList.h"
#include "framework/ThemesCollection.h"

namespace brickyard {
namespace {

constexpr const char* kBoosters = "Boosters";
constexpr const char* kThemes = "Themes";

// One step of a path: a member name or a list index.
struct PathStep {
    std::string member;
    // Stays -1 for a member step; Walk takes 0 and up as a list step.
    long index = -1;
};

// Turns a.list[1].b into the steps a, list, 1 and b. A path starts with a member name and has one
// after each dot.
std::vector<PathStep> ParsePath(const std::string& path) {
    std::vector<PathStep> steps;
    std::size_t at = 0;
    // The <= lets a trailing dot reach the empty-member check: for "a." the second pass starts at
    // 2, the path's size, and throws.
    while (at <= path.size()) {
        const std::size_t end = path.find_first_of(".[", at);
        const std::string member = path.substr(at, end - at);
        if (member.empty()) throw SettingsError("malformed setting path '" + path + "'");
        steps.push_back({member});
        // Without a further dot or bracket this is npos, which skips the bracket loop and ends the
        // outer one.
        at = end;
        while (at < path.size() && path[at] == '[') {
            const std::size_t close = path.find(']', at);
            long index = -1;
            const char* first = path.data() + at + 1;
            const char* last = path.data() + (close == std::string::npos ? path.size() : close);
            const auto [ptr, ec] = std::from_chars(first, last, index);
            // The whole text between the brackets must be a number from 0 up, so [], [1x] and [-1]
            // are refused. A missing bracket throws here too, before close + 1 is used.
            if (close == std::string::npos || ec != std::errc{} || ptr != last || index < 0)
                throw SettingsError("malformed list index in setting path '" + path + "'");
            steps.push_back({"", index});
            at = close + 1;
        }
        if (at >= path.size()) break;
        if (path[at] != '.') throw SettingsError("malformed setting path '" + path + "'");
        ++at;
    }
    return steps;
}

// The reference points into tree, so assigning to it changes the setting in place.
Json& Walk(Json& tree, const std::string& path) {
    Json* node = &tree;
    for (const PathStep& step : ParsePath(path)) {
        if (step.index >= 0) {
            if (!node->is_array() || static_cast<std::size_t>(step.index) >= node->size())
                throw SettingsError("unknown setting '" + path + "': no element [" +
                                    std::to_string(step.index) + "]");
            node = &(*node)[static_cast<std::size_t>(step.index)];
        } else {
            // The check has to come first: [] on a mutable JSON object would insert the missing
            // member.
            if (!node->is_object() || !node->contains(step.member))
                throw SettingsError("unknown setting '" + path + "': no member '" + step.member +
                                    "'");
            node = &(*node)[step.member];
        }
    }
    return *node;
}

[[noreturn]] void WrongType(const std::string& path, const char* kind, const std::string& text) {
    throw SettingsError("setting '" + path + "' holds " + kind + "; not " + kind + ": " + text);
}

// The value as the setting's own type: an integer stays an integer, a number may take a
// fraction, a text takes the value as written.
Json Converted(const Json& old, const std::string& path, const std::string& text) {
    if (old.is_boolean()) {
        if (text == "true") return true;
        if (text == "false") return false;
        WrongType(path, "a boolean", text);
    }
    // Tested before is_number, which holds for integers too. 2.5 is refused here, because
    // from_chars stops at the point and leaves text over.
    if (old.is_number_integer()) {
        std::int64_t value = 0;
        const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (text.empty() || ec != std::errc{} || ptr != text.data() + text.size())
            WrongType(path, "an integer", text);
        return value;
    }
    if (old.is_number()) {
        char* end = nullptr;
        // strtod sets errno when out of range but does not clear it on success, so an old value
        // would look like a failure.
        errno = 0;
        const double value = std::strtod(text.c_str(), &end);
        if (text.empty() || errno != 0 || end != text.c_str() + text.size())
            WrongType(path, "a number", text);
        return value;
    }
    if (old.is_string()) return text;
    Json parsed;
    try {
        parsed = ParseJson(text);
    } catch (const std::exception&) {
        WrongType(path, old.is_array() ? "a list" : "an object", text);
    }
    // Valid JSON of another kind, such as {} for a list, is refused as well; what the list or
    // object contains is not compared.
    if (parsed.type() != old.type()) WrongType(path, old.is_array() ? "a list" : "an object", text);
    return parsed;
}

Json ShippedTree() {
    const std::optional<GamePresetsList> list = GamePresetsList::Load();
    if (!list) throw SettingsError("the game presets cannot be read");
    Json tree = Json::object();
    Json boosters = Json::object();
    Json themes = Json::object();
    for (const GamePreset& preset : list->presets) {
        const std::optional<ModelSettings> shipped = ModelSettings::Shipped(preset.name);
        if (!shipped) throw SettingsError("the settings of " + preset.name + " cannot be read");
        tree[preset.name] = {{"preset", ToJson(shipped->preset)}, {"values", shipped->values}};
        // Boosters are keyed by name across all games: the first game that lists one supplies its
        // record, and later ones are skipped.
        for (const BoosterConfig& config : shipped->preset.BoosterConfigs()) {
            if (!boosters.contains(config.boosterName))
                boosters[config.boosterName] = ToJson(*config.booster);
        }
        // For themes the last one of a name wins, along with the game it came from.
        for (const ThemePreset& theme : ThemesCollection::Load(preset.name).themes)
            themes[theme.name] = {{"game", preset.name}, {"price", ToJson(theme.price)}};
    }
    tree[kBoosters] = std::move(boosters);
    tree[kThemes] = std::move(themes);
    return tree;
}

// Rethrows a read error as a SettingsError that starts with `where`, so the message names the
// record at fault.
template <class T>
T ReadRecord(const Json& in, const std::string& where) {
    T record{};
    try {
        FromJson(in, record);
    } catch (const JsonReadError& error) {
        throw SettingsError(where + ": " + error.what());
    }
    return record;
}

}  // namespace

void SimulationSettings::Apply(Json& tree, const std::string& assignment) {
    // Only the first = splits, so a text value may contain more: A.b=x=y sets A.b to x=y.
    const std::size_t equals = assignment.find('=');
    if (equals == std::string::npos) throw SettingsError("'" + assignment + "' is not PATH=VALUE");
    const std::string path = assignment.substr(0, equals);
    Json& node = Walk(tree, path);
    // Converted throws before the assignment happens, so a refused value leaves the tree as it
    // was.
    node = Converted(node, path, assignment.substr(equals + 1));
}

SimulationSettings SimulationSettings::Load(const std::vector<std::string>& overrides) {
    Json tree = ShippedTree();
    // Each override sees the ones before it: one can replace a list and the next set an element of
    // the new list.
    for (const std::string& assignment : overrides) Apply(tree, assignment);
    SimulationSettings settings;
    settings.ReadTree(tree);
    return settings;
}

void SimulationSettings::ReadTree(const Json& tree) {
    BoosterConfigList::PresetCache cache;
    for (const auto& [name, record] : tree[kBoosters].items()) {
        auto booster = std::make_shared<BoosterPreset>(
            ReadRecord<BoosterPreset>(record, std::string(kBoosters) + "." + name));
        booster->name = name;
        if (!IsKnownBoosterType(booster->Type))
            throw SettingsError(std::string(kBoosters) + "." + name + ".Type: unknown kind");
        if (!booster->Price.IsFree()) prices_.push_back({name, "booster", booster->Price});
        cache[name] = std::move(booster);
    }
    // Kept apart because boosters, which must be read first, have already put their prices in
    // prices_.
    std::vector<PricedItem> games;
    for (const auto& [id, game] : tree.items()) {
        if (id == kBoosters || id == kThemes) continue;
        ModelSettings settings{ReadRecord<GamePreset>(game["preset"], id + ".preset"),
                               game["values"]};
        settings.preset.boosterConfigList.Resolve(id, cache);
        // The price is taken before settings is moved away on the next line.
        if (!settings.preset.IsFree()) games.push_back({id, "game", settings.preset.price});
        games_.emplace(id, std::move(settings));
    }
    // Puts the games ahead of the boosters; themes are appended below, which gives the order
    // Prices() states.
    prices_.insert(prices_.begin(), games.begin(), games.end());
    for (const auto& [name, theme] : tree[kThemes].items()) {
        const Price price = ReadRecord<Price>(theme["price"], std::string(kThemes) + "." + name);
        if (!price.IsFree()) prices_.push_back({name, "theme", price, theme["game"]});
    }
}

// The reference points into games_, so it must not outlive this object.
const ModelSettings& SimulationSettings::For(const std::string& gameId) const {
    const auto found = games_.find(gameId);
    if (found == games_.end()) throw SettingsError("no settings for a game named '" + gameId + "'");
    return found->second;
}

}  // namespace brickyard
