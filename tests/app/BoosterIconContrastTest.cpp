// The booster buttons as the app's screen has them, recoloured by every theme of every
// game: each icon must stand out from its button's face.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "app/GameApp.h"
#include "app/GameCatalog.h"
#include "app/support/DriverSession.h"
#include "framework/HexColor.h"
#include "framework/ProcessState.h"
#include "framework/ThemeController.h"
#include "framework/ThemesCollection.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "services/AdsManager.h"
#include "support/ColorMetrics.h"
#include "support/TempDir.h"

namespace brickyard {
namespace {

// WCAG 2: graphics a player must make out.
constexpr double kGraphic = 3.0;

// Starts one complete GameApp on a temporary data directory, then gives it the themes of each
// catalogued game in turn and measures how far the first booster's icon stands out from the button
// behind it. The colours are read from the live Image components after a frame has run, so they
// are what the app's own recolouring produced, not values taken from the presets. Time,
// ProcessState and AdsManager are process-wide, which is why they are reset around the app's life.
class BoosterIconContrastTest : public ::testing::Test {
protected:
    BoosterIconContrastTest() {
        Time::Reset();
        ProcessState::Reset();
        AdsManager::Reset();
        std::ofstream(dir / "services.json") << test::QuietServices().dump();
        GameApp::Options options;
        options.dataDir = dir.Path();
        options.seed = 3;
        options.game = "NumberLines";
        options.services = dir / "services.json";
        app = std::make_unique<GameApp>(options);
        Frames(5);
    }
    ~BoosterIconContrastTest() override {
        // The app is destroyed by hand here because members outlive the destructor's body: left to
        // themselves, ProcessState and Time would be reset under a live app.
        AdsManager::Reset();
        app.reset();
        ProcessState::Reset();
        Time::Reset();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) app->Frame(1.0 / 60.0);
    }

    test::TempDir dir;
    std::unique_ptr<GameApp> app;
};

TEST_F(BoosterIconContrastTest, EveryIconStandsOutFromItsButtonInEveryTheme) {
    // The pointers are fetched once and read again after each theme, so the test relies on themes
    // recolouring these objects in place.
    GameObject* button = app->scene().Find("Canvas/Boosters/0");
    ASSERT_NE(button, nullptr);
    GameObject* iconObject = app->scene().Find("Canvas/Boosters/0/Icon");
    ASSERT_NE(iconObject, nullptr);
    const Image* face = button->GetComponent<Image>();
    const Image* icon = iconObject->GetComponent<Image>();
    ASSERT_NE(face, nullptr);
    ASSERT_NE(icon, nullptr);

    int themes = 0;
    for (const std::string& game : GameCatalog::Ids()) {
        for (const ThemePreset& theme : ThemesCollection::Load(game).themes) {
            ThemeController::Instance().SetCurrentTheme(theme);
            Frames(1);
            ++themes;
            const double ratio = test::ColorMetrics::ContrastRatio(icon->color, face->color);
            EXPECT_GE(ratio, kGraphic)
                << game << "/" << theme.name << ": the booster icon "
                << HexColor::ToText(icon->color) << " on its button "
                << HexColor::ToText(face->color) << " has a contrast of " << ratio << ":1";
        }
    }
    // Without a floor on the count, empty theme lists would let the test pass having compared
    // nothing.
    EXPECT_GE(themes, 8);
}

}  // namespace
}  // namespace brickyard
