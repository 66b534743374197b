#pragma once

#include <functional>
#include <map>
#include <string>

namespace brickyard {

class Object;

// The remote-configuration service (its availability check also serves analytics).
// Every operation answers through a continuation on the main thread, on a later frame;
// a continuation is dropped when `owner` is gone by then.
class RemoteConfigService {
public:
    static constexpr const char* kAvailable = "available";

    enum class FetchStatus { Success, Failure, Pending };
    enum class FailureReason { None, Throttled, Error };
    struct FetchInfo {
        FetchStatus lastFetchStatus = FetchStatus::Pending;
        FailureReason lastFetchFailureReason = FailureReason::None;
        double throttledEndTime = 0.0;  // real seconds since start
        double fetchTime = 0.0;         // of the last successful fetch
    };
    struct FetchTask {
        bool cancelled = false;
        bool faulted = false;
    };

    virtual ~RemoteConfigService() = default;

    // "available", or the reason the services cannot be used.
    virtual void CheckAndFixDependenciesAsync(const Object& owner,
                                              std::function<void(const std::string&)> done) = 0;
    virtual void SetDefaultsAsync(const std::map<std::string, bool>& defaults, const Object& owner,
                                  std::function<void()> done) = 0;
    // Always asks the source when the cache lifetime is zero.
    virtual void FetchAsync(double cacheLifetimeSeconds, const Object& owner,
                            std::function<void(const FetchTask&)> done) = 0;
    virtual FetchInfo Info() const = 0;
    // The fetched values are active from the request on; `done` says whether any changed.
    virtual void ActivateAsync(const Object& owner, std::function<void(bool)> done) = 0;
    // The active value, else the default, else false.
    virtual bool GetBoolean(const std::string& key) const = 0;
};

}  // namespace brickyard
