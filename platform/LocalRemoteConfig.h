#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/Component.h"
#include "platform/HttpClient.h"
#include "platform/OnlineServicesConfig.h"
#include "platform/RemoteConfigService.h"

namespace brickyard {

// The local remote-configuration service: values come from a JSON file or an http(s)
// page holding {"config_aoa_bool": true}; the settings decide the availability, what a
// fetch reports and how long it takes (real time, as routines of this component, so a
// fixed-step run replays exactly). Answers are posted through EventExecutor. Nothing is
// kept across launches.
class LocalRemoteConfig final : public Component, public RemoteConfigService {
public:
    // Set before the component starts.
    OnlineServicesConfig::RemoteConfig settings;
    std::shared_ptr<HttpClient> http;

    void CheckAndFixDependenciesAsync(const Object& owner,
                                      std::function<void(const std::string&)> done) override;
    void SetDefaultsAsync(const std::map<std::string, bool>& defaults, const Object& owner,
                          std::function<void()> done) override;
    void FetchAsync(double cacheLifetimeSeconds, const Object& owner,
                    std::function<void(const FetchTask&)> done) override;
    FetchInfo Info() const override { return info_; }
    void ActivateAsync(const Object& owner, std::function<void(bool)> done) override;
    bool GetBoolean(const std::string& key) const override;

    static constexpr double kThrottleSeconds = 60.0;
    static constexpr std::size_t kLongestSource = 64 * 1024;

protected:
    void OnDestroy() override;

private:
    using Values = std::map<std::string, bool>;
    struct Fetch {
        std::weak_ptr<const void> owner;
        std::function<void(const FetchTask&)> done;
    };

    void Post(const Object& owner, std::function<void()> action);
    void ReadSource(std::shared_ptr<Fetch> fetch);
    void OnSourceAnswer(const std::shared_ptr<Fetch>& fetch, const HttpResponse& answer);
    // Parses the source's text; the values, or an empty map (logged) when unusable.
    static Values Parse(const std::string& text, const std::string& where);
    void Complete(const std::shared_ptr<Fetch>& fetch, const Values& values);
    void Report(const std::shared_ptr<Fetch>& fetch, const FetchTask& task);

    Values defaults_;
    Values fetched_;
    Values active_;
    FetchInfo info_;
    std::unique_ptr<HttpTransfer> transfer_;
};

}  // namespace brickyard
