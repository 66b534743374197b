#pragma once

#include <filesystem>
#include <string>

#include "platform/HttpClient.h"
#include "platform/Json.h"

namespace brickyard {

// The settings of the remote configuration, analytics and connectivity check, beside the
// ad services' in assets/services.json; a file given on the command line overlays them
// member by member. A file name in them is resolved next to the file that gives it.
struct OnlineServicesConfig {
    struct RemoteConfig {
        // A JSON file (resolved to a path) or an http(s) address; empty when unusable,
        // which makes every fetch fail.
        std::string source;
        // "available", or the reason the service cannot be used.
        std::string availability = "available";
        // What the service reports for a fetch: success, throttled, error or pending.
        std::string fetchOutcome = "success";
        float fetchDelaySeconds = 0.5f;
    };
    struct Analytics {
        std::string file = "analytics.jsonl";  // a plain file name in the data directory
    };
    struct Connectivity {
        std::string url;  // empty (or the browser build): no test, the game plays offline
        float timeoutSeconds = 5.0f;  // at most HttpRequest::kLongestTimeoutSeconds
    };

    RemoteConfig remoteConfig;
    Analytics analytics;
    Connectivity connectivity;

    // The shipped settings with `overlay` (when not empty) laid over them. A missing or
    // malformed file, or a member of the wrong kind, is logged and keeps what was there.
    static OnlineServicesConfig Load(const std::filesystem::path& overlay = {});
    // Reads what `json` holds over `config`; names resolve against `dir`.
    static void Read(const Json& json, const std::filesystem::path& dir,
                     OnlineServicesConfig& config);
};

}  // namespace brickyard
