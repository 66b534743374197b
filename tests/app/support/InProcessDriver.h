#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "app/DataDirectory.h"
#include "app/GameApp.h"
#include "app/HeadlessDriver.h"
#include "app/support/DriverSession.h"
#include "framework/ProcessState.h"
#include "framework/UserProgress.h"
#include "platform/PreferenceStore.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "services/AdsManager.h"
#include "support/TempDir.h"

namespace brickyard::test {

// The whole app in this process on quiet ad services, driven by the headless driver's
// commands one at a time, so a test can look at the scene and the store between frames.
class InProcessDriver : public ::testing::Test {
protected:
    InProcessDriver() { Reset(); }
    ~InProcessDriver() override { Reset(); }
    void Reset() {
        driver.reset();
        app.reset();
        out.str("");
        AdsManager::Reset();
        ProcessState::Reset();
        Time::Reset();
    }

    // Starts the game in a fresh data directory holding `progress` (none: a progress that
    // owns every game sold and holds `coins`) and `record` for the game, if given, and
    // lets every advertisement format load.
    void Launch(const std::string& shown, int coins = 0, const Json& record = nullptr) {
        Reset();
        game = shown;
        dir = std::make_unique<TempDir>();
        PreferenceStore store(DataDirectory::PreferenceFile(dir->Path()));
        store.SetString(UserProgress::kKey, Json{{"coins", coins},
                                                 {"purchasedItems", {"Make10", "Bricks2048"}},
                                                 {"purchaseInProgress", Json::array()},
                                                 {"currentGameId", game}}
                                                .dump());
        if (!record.is_null()) store.SetString(game, record.dump());
        GameApp::Options options;
        options.dataDir = dir->Path();
        options.seed = 5;
        options.game = game;
        options.services = QuietServicesFile(*dir);
        app = std::make_unique<GameApp>(options);
        driver = std::make_unique<HeadlessDriver>(*app, out);
        Ask({{"cmd", "advance"}, {"seconds", 1.5}});
    }
    // One driver command; an error answer fails the test.
    Json Ask(const Json& command) {
        const Json answer = driver->HandleLine(command.dump());
        EXPECT_FALSE(answer.contains("error")) << command.dump() << ": " << answer.dump();
        return answer;
    }
    Json State() { return Ask({{"cmd", "state"}}); }
    static Json TapObject(const std::string& path) {
        return {{"cmd", "tapObject"}, {"path", path}};
    }
    static Json TapCell(int x, int y) { return {{"cmd", "tapCell"}, {"x", x}, {"y", y}}; }
    bool Shown(const std::string& path) const {
        const GameObject* object = app->scene().Find(path);
        return object && object->activeInHierarchy();
    }

    std::unique_ptr<TempDir> dir;
    std::string game;
    std::unique_ptr<GameApp> app;
    std::unique_ptr<HeadlessDriver> driver;
    std::ostringstream out;
};

}  // namespace brickyard::test
