/*
 * Runs a remote-configuration fetch from configured settings instead of a hosted service. A fetch
 * waits in a routine, then either reports the outcome the settings dictate or reads the source,
 * from disk or over HTTP, and passes through Parse, Complete and Report. Fetched values stay aside
 * in `fetched_` until ActivateAsync copies them to `active_`, which is where GetBoolean looks
 * first. Callbacks are posted under their owner's life token, so none runs inside the call that
 * asked for it.
 */
#include "platform/LocalRemoteConfig.h"

#include <fstream>
#include <sstream>

#include "platform/EventExecutor.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/Ref.h"
#include "platform/Time.h"
#include "platform/WebAddress.h"

namespace brickyard {
namespace {

// Both parameters are taken by value because the coroutine frame must own them after the caller's
// arguments are gone. With 0 seconds the action still waits for the next frame.
Routine After(float seconds, std::function<void()> action) {
    co_await NextFrame{};  // never inside the call that asked
    if (seconds > 0.0f) co_await WaitForSecondsRealtime{seconds};
    action();
}

}  // namespace

// An answer already queued when the component goes finds `self` null in its callback and touches
// nothing.
void LocalRemoteConfig::OnDestroy() {
    transfer_.reset();
}

void LocalRemoteConfig::Post(const Object& owner, std::function<void()> action) {
    EventExecutor::ExecuteInUpdate(owner, std::move(action));
}

void LocalRemoteConfig::CheckAndFixDependenciesAsync(const Object& owner,
                                                     std::function<void(const std::string&)> done) {
    // The token is taken now because the reference to the owner may no longer be good when the
    // routine runs. The availability, by contrast, is read only then, so a change made in between
    // counts.
    std::weak_ptr<const void> life = owner.LifeToken();
    StartCoroutine(After(0.0f, [this, life, done = std::move(done)] {
        const std::string status = settings.availability;
        EventExecutor::ExecuteInUpdate({life, [done, status] { done(status); }});
    }));
}

void LocalRemoteConfig::SetDefaultsAsync(const std::map<std::string, bool>& defaults,
                                         const Object& owner, std::function<void()> done) {
    // Replaces the whole map rather than merging, and at once: GetBoolean sees the new defaults
    // before `done` runs.
    defaults_ = defaults;
    Post(owner, std::move(done));
}

// The cache lifetime is ignored, so each call fetches again however recent the last success was.
void LocalRemoteConfig::FetchAsync(double, const Object& owner,
                                   std::function<void(const FetchTask&)> done) {
    // Shared, because the request travels through several callbacks that std::function must be
    // able to copy.
    auto fetch = std::make_shared<Fetch>(Fetch{owner.LifeToken(), std::move(done)});
    StartCoroutine(After(settings.fetchDelaySeconds, [this, fetch] {
        // Only three outcomes are acted out here; \"success\", like any other text, goes on to
        // read the source.
        const std::string& outcome = settings.fetchOutcome;
        if (outcome == "pending") {
            info_.lastFetchStatus = FetchStatus::Pending;
            info_.lastFetchFailureReason = FailureReason::None;
            return Report(fetch, {});
        }
        if (outcome == "throttled" || outcome == "error") {
            info_.lastFetchStatus = FetchStatus::Failure;
            const bool throttled = outcome == "throttled";
            info_.lastFetchFailureReason =
                throttled ? FailureReason::Throttled : FailureReason::Error;
            // Counted from the moment the fetch ends, not from the call: throttled at 12 s of real
            // time, the end time is 72 s.
            if (throttled) info_.throttledEndTime = Time::realtimeSinceStartup() + kThrottleSeconds;
            return Report(fetch, {.faulted = true});
        }
        ReadSource(fetch);
    }));
}

// Each path ends in Complete, and those that fail pass it an empty map, so the caller gets a
// report whatever goes wrong.
void LocalRemoteConfig::ReadSource(std::shared_ptr<Fetch> fetch) {
    const std::string& source = settings.source;
    if (source.empty()) {
        Log::Error("remote config: no usable source is set");
        return Complete(fetch, {});
    }
    if (!WebAddress::IsHttp(source)) {
        std::ifstream in(source, std::ios::binary);
        std::stringstream text;
        if (in) text << in.rdbuf();
        // Only a failed open shows here. An empty file sets the fail bit on `text`, not on `in`,
        // and is refused by Parse as not being JSON.
        if (!in) {
            Log::Error("remote config: cannot read " + source);
            return Complete(fetch, {});
        }
        return Complete(fetch, Parse(text.str(), source));
    }
    if (!http) {
        Log::Error("remote config: no HTTP client for " + WebAddress::Redacted(source));
        return Complete(fetch, {});
    }
    // The worker only hands the answer over; everything else runs here on the main thread.
    const Ref<LocalRemoteConfig> self(this);
    // This is the component's own token, not the owner's, since the answer changes this
    // component's state. The owner's token comes into play in Report.
    const std::weak_ptr<const void> life = LifeToken();
    transfer_ = http->Get({source, 5.0f, kLongestSource}, [self, life, fetch](HttpResponse answer) {
        EventExecutor::ExecuteInUpdate({life, [self, fetch, answer = std::move(answer)] {
                                            if (LocalRemoteConfig* config = self.Get())
                                                config->OnSourceAnswer(fetch, answer);
                                        }});
    });
}

void LocalRemoteConfig::OnSourceAnswer(const std::shared_ptr<Fetch>& fetch,
                                       const HttpResponse& answer) {
    // Released here, in the posted step, rather than in the transfer's own callback, which would
    // destroy the transfer while it is still calling.
    transfer_.reset();
    if (answer.status != 200) {
        Log::Error(
            "remote config: " + WebAddress::Redacted(settings.source) + " answered " +
            (answer.answered ? "with status " + std::to_string(answer.status) : answer.error));
        return Complete(fetch, {});
    }
    Complete(fetch, Parse(answer.body, WebAddress::Redacted(settings.source)));
}

LocalRemoteConfig::Values LocalRemoteConfig::Parse(const std::string& text,
                                                   const std::string& where) {
    Json json;
    try {
        json = Json::parse(text);
    } catch (const Json::exception& e) {
        // The parser's message quotes what it read, which may be the whole answer.
        Log::Error("remote config: " + where + " is not JSON (" + Log::Quote(e.what()) + ")");
        return {};
    }
    // For a document that is not an object `value` is just a placeholder; the next condition tests
    // is_object first, so it is never dereferenced. The member must be a real boolean: 1 or
    // \"true\" is refused, while other members are ignored.
    const auto value = json.is_object() ? json.find("config_aoa_bool") : json.end();
    if (!json.is_object() || value == json.end() || !value->is_boolean()) {
        Log::Error("remote config: " + where + " must hold {\"config_aoa_bool\": true or false}");
        return {};
    }
    return {{"config_aoa_bool", value->get<bool>()}};
}

// An empty map means failure. It leaves `fetched_` and the last fetch time alone, so values from
// an earlier success can still be activated.
void LocalRemoteConfig::Complete(const std::shared_ptr<Fetch>& fetch, const Values& values) {
    if (values.empty()) {
        info_.lastFetchStatus = FetchStatus::Failure;
        info_.lastFetchFailureReason = FailureReason::Error;
        return Report(fetch, {.faulted = true});
    }
    fetched_ = values;
    info_.lastFetchStatus = FetchStatus::Success;
    info_.lastFetchFailureReason = FailureReason::None;
    info_.fetchTime = Time::realtimeSinceStartup();
    Report(fetch, {});
}

void LocalRemoteConfig::Report(const std::shared_ptr<Fetch>& fetch, const FetchTask& task) {
    EventExecutor::ExecuteInUpdate({fetch->owner, [fetch, task] { fetch->done(task); }});
}

void LocalRemoteConfig::ActivateAsync(const Object& owner, std::function<void(bool)> done) {
    // Compared before the copy below makes the two equal. After a first fetch of true this reports
    // a change; activating again without a new fetch reports none. With nothing fetched, `active_`
    // stays as it is.
    const bool changed = fetched_ != active_ && !fetched_.empty();
    if (!fetched_.empty()) active_ = fetched_;
    Post(owner, [done = std::move(done), changed] { done(changed); });
}

// An activated value wins over a default, even when it is false; a key found in neither map reads
// as false.
bool LocalRemoteConfig::GetBoolean(const std::string& key) const {
    if (const auto it = active_.find(key); it != active_.end()) return it->second;
    if (const auto it = defaults_.find(key); it != defaults_.end()) return it->second;
    return false;
}

}  // namespace brickyard
