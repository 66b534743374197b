#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/GameApp.h"
#include "app/support/DriverSession.h"
#include "framework/ProcessState.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Text.h"
#include "platform/Time.h"
#include "services/AdsManager.h"
#include "shell/GameSelector.h"
#include "support/TempDir.h"

namespace brickyard::test {

// The whole app in this process on quiet ad services, one frame at a time, for what the
// driver cannot see (the text of a label, a component's state).
class AppSession : public ::testing::Test {
protected:
    AppSession() { ResetProcess(); }
    ~AppSession() override {
        AdsManager::Reset();
        app.reset();
        ProcessState::Reset();
        Time::Reset();
    }
    void Launch(const std::string& game) {
        GameApp::Options options;
        options.dataDir = dir.Path();
        options.seed = 3;
        options.game = game;
        options.services = QuietServicesFile(dir);
        app = std::make_unique<GameApp>(options);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) app->Frame(1.0 / 60.0);
    }
    GameSelector& Host() {
        return *app->scene().Find("GameSelector")->GetComponent<GameSelector>();
    }
    // What the label at `path` reads; a missing label fails the test.
    std::string TextOf(const std::string& path) {
        const GameObject* object = app->scene().Find(path);
        const Text* text = object ? object->GetComponent<Text>() : nullptr;
        if (!text) ADD_FAILURE() << "no label " << path;
        return text ? text->text : "";
    }

    TempDir dir;
    std::unique_ptr<GameApp> app;

private:
    static void ResetProcess() {
        Time::Reset();
        ProcessState::Reset();
        AdsManager::Reset();
    }
};

}  // namespace brickyard::test
