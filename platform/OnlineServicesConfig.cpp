/*
 * Builds the online services' settings in layers: the defaults, then the shipped resource, then an
 * optional overlay file, all read into the same config. A member that is absent leaves the value
 * from the layer below, and so, as a rule, does one that is refused, with an error logged. The
 * test page and the remote source differ: text they cannot use clears them, which turns the
 * connection test off or makes fetches fail.
 */
#include "platform/OnlineServicesConfig.h"

#include <fstream>
#include <sstream>

#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/WebAddress.h"

namespace brickyard {
namespace {

constexpr const char* kResource = "services";
constexpr float kLongest = 3600.0f;
// The browser build's HTTP client answers every request as offline: a test page there
// would only hold the game behind the connection notice.
#ifdef __EMSCRIPTEN__
constexpr bool kTestsConnection = false;
#else
constexpr bool kTestsConnection = true;
#endif

void Complain(const std::string& where, const std::string& expected) {
    Log::Error("services: '" + where + "' must be " + expected + "; keeping the previous value");
}

// Null both for a missing section and for one of the wrong type, but only the latter is logged.
// The pointer leads into `json` and is good only while that document lives.
const Json* Section(const Json& json, const char* name) {
    const auto it = json.find(name);
    if (it == json.end()) return nullptr;
    if (!it->is_object()) {
        Complain(name, "an object");
        return nullptr;
    }
    return &*it;
}

const Json* Member(const Json& section, const char* name) {
    const auto it = section.find(name);
    return it == section.end() ? nullptr : &*it;
}

void ReadText(const Json& section, const char* name, const std::string& where, std::string& value) {
    const Json* member = Member(section, name);
    if (!member) return;
    // A JSON null counts as a wrong type, not as absent: it is logged and the value stays.
    if (member->is_string()) {
        value = member->get<std::string>();
    } else {
        Complain(where + name, "text");
    }
}

void ReadSeconds(const Json& section, const char* name, const std::string& where, float& value,
                 float min) {
    const Json* member = Member(section, name);
    if (!member) return;
    // A number out of range is refused, not clamped: 4000 leaves the earlier value in place.
    if (member->is_number() && member->get<double>() >= min && member->get<double>() <= kLongest) {
        value = member->get<float>();
    } else {
        Complain(where + name, "a number of seconds from " + std::to_string(min) + " to 3600");
    }
}

// A fixed-step run waits for the answer before each frame: no more than the HTTP client's
// longest transfer.
void ReadTimeout(const Json& section, float& value) {
    ReadSeconds(section, "timeoutSeconds", "connectivity.", value, 0.1f);
    // ReadSeconds lets through anything up to an hour, so this tighter limit lowers the value
    // instead of refusing it.
    if (value > HttpRequest::kLongestTimeoutSeconds) {
        value = HttpRequest::kLongestTimeoutSeconds;
        Log::Error("services: 'connectivity.timeoutSeconds' is at most " +
                   std::to_string(static_cast<int>(value)) + " seconds; using that");
    }
}

// Empty, or an http(s) address; anything else tests nothing rather than fail every test.
void ReadTestPage(const Json& section, std::string& url) {
    // Starting from the current address means a missing or mistyped member passes the checks below
    // as the value already held. An empty string in the overlay does replace a shipped address,
    // and so switches the test off.
    std::string text = url;
    ReadText(section, "url", "connectivity.", text);
    if (!kTestsConnection) {
        if (!text.empty())
            Log::Info("services: this build tests no connection; 'connectivity.url' is ignored");
        // Leaves before `url` is assigned, so the address in the file never reaches the config in
        // this build.
        return;
    }
    if (text.empty() || WebAddress::IsHttp(text)) {
        url = text;
    } else {
        Log::Error(
            "services: 'connectivity.url' must be empty or an http(s) address; the connection "
            "is not tested");
        url.clear();
    }
}

// A source is an http(s) address or a file name next to the settings that give it.
void ReadSource(const Json& section, const std::filesystem::path& dir, std::string& source) {
    // Starts empty, unlike the other readers: the current source may already be joined to its
    // directory, and must not be checked as a file name or joined again.
    std::string text;
    const Json* member = Member(section, "source");
    if (!member) return;
    ReadText(section, "source", "remoteConfig.", text);
    // ReadText has logged the wrong type by now. Going on would judge the empty `text` instead of
    // keeping the earlier source.
    if (!member->is_string()) return;
    if (WebAddress::IsHttp(text)) {
        source = text;
    } else if (Resources::IsValidName(text)) {
        // The name is resolved against the directory of the settings being read: \"remote.json\"
        // with `dir` /opt/game becomes /opt/game/remote.json. An overlay and the shipped settings
        // can thus each name a file of their own.
        source = (dir / text).string();
    } else {
        Log::Error(
            "services: 'remoteConfig.source' must be an http(s) address or a file name "
            "beside the settings (no '..', no absolute path); every fetch will fail");
        source.clear();
    }
}

void ReadFetchOutcome(const Json& section, std::string& outcome) {
    // Filled with the current outcome, so that an absent member is judged as that outcome and
    // stays.
    std::string text = outcome;
    ReadText(section, "fetchOutcome", "remoteConfig.", text);
    if (text == "success" || text == "throttled" || text == "error" || text == "pending") {
        outcome = text;
    } else {
        Complain("remoteConfig.fetchOutcome", "success, throttled, error or pending");
    }
}

void ReadAnalyticsFile(const Json& section, std::string& file) {
    std::string text = file;
    ReadText(section, "file", "analytics.", text);
    // The slash test narrows what IsValidName takes to a name without directories:
    // \"logs/events.jsonl\" is refused here in any case.
    if (Resources::IsValidName(text) && text.find('/') == std::string::npos) {
        file = text;
    } else {
        Complain("analytics.file", "a plain file name");
    }
}

// A file that cannot be opened and one that is not JSON give the same empty result, and Load then
// keeps what the shipped settings gave.
std::optional<Json> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;  // the ad services' settings report it
    std::stringstream text;
    text << in.rdbuf();
    try {
        return Json::parse(text.str());
    } catch (const Json::parse_error&) {
        return std::nullopt;
    }
}

}  // namespace

void OnlineServicesConfig::Read(const Json& json, const std::filesystem::path& dir,
                                OnlineServicesConfig& config) {
    // A top level that is an array or a plain value changes nothing and is not logged here.
    if (!json.is_object()) return;
    if (const Json* remote = Section(json, "remoteConfig")) {
        ReadSource(*remote, dir, config.remoteConfig.source);
        ReadText(*remote, "availability", "remoteConfig.", config.remoteConfig.availability);
        ReadFetchOutcome(*remote, config.remoteConfig.fetchOutcome);
        ReadSeconds(*remote, "fetchDelaySeconds", "remoteConfig.",
                    config.remoteConfig.fetchDelaySeconds, 0.0f);
    }
    if (const Json* analytics = Section(json, "analytics")) {
        ReadAnalyticsFile(*analytics, config.analytics.file);
    }
    if (const Json* connectivity = Section(json, "connectivity")) {
        ReadTestPage(*connectivity, config.connectivity.url);
        ReadTimeout(*connectivity, config.connectivity.timeoutSeconds);
    }
}

// The order decides precedence: the overlay is read last, so its members win one by one, and a
// section it lacks keeps the shipped values.
OnlineServicesConfig OnlineServicesConfig::Load(const std::filesystem::path& overlay) {
    OnlineServicesConfig config;
    if (const auto shipped = Resources::LoadJson(kResource))
        Read(*shipped, Resources::Root(), config);
    if (!overlay.empty()) {
        if (const auto json = ReadFile(overlay)) {
            std::error_code error;
            // Made absolute first, because the parent of a bare \"my.json\" is empty and a source
            // beside it would then depend on the working directory at fetch time. The overload
            // taking an error code does not throw for a filesystem error.
            Read(*json, std::filesystem::absolute(overlay, error).parent_path(), config);
        }
    }
    return config;
}

}  // namespace brickyard
