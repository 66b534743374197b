/*
 * Checks that components which take their colours or picture from the current theme do so on start
 * and again on each theme change. The fixture writes a two-theme collection, registers a game
 * record and makes that game current, so the controller starts on the first theme. A test then
 * adds components, runs one frame so that they start and subscribe, and switches theme or game.
 * The checks after a switch mostly run without another frame, which requires the listeners to act
 * inside the ThemeChanged call itself.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "framework/GameState.h"
#include "framework/SetCameraColor.h"
#include "framework/SetThemeBackground.h"
#include "framework/SetThemeColor.h"
#include "framework/ThemeController.h"
#include "framework/UserProgress.h"
#include "platform/Camera.h"
#include "platform/Image.h"
#include "platform/Text.h"
#include "support/ProgressFixture.h"
#include "support/SceneFixture.h"

namespace brickyard {
namespace {

using ColorType = SetThemeColor::ColorType;

// Ten label colours #0A0000 .. #640000, three sprite and two button colours.
std::string Theme(const std::string& name, const std::string& tint, const std::string& picture) {
    // Red is i * 10 printed as two hex digits: i = 1 gives 0A, i = 4 gives 28 and i = 10 gives 64.
    // Seven characters and the terminator fill hex exactly.
    std::string labels;
    for (int i = 1; i <= 10; ++i) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "#%02X0000", i * 10);
        labels += std::string(i > 1 ? "," : "") + "\"" + hex + "\"";
    }
    // tint must be two hex digits, since it completes each six-digit colour. With "11" the sprites
    // are #001100, #000011 and #111100, and the buttons #110000 and #001111, so a wrong index or a
    // wrong theme shows up as a different colour.
    return R"({"name":")" + name + R"(","labelColors":[)" + labels + R"(],)" +
           R"("spriteColors":["#00)" + tint + R"(00","#0000)" + tint + R"(","#)" + tint + tint +
           R"(00"],)" + R"("buttonColors":["#)" + tint + R"(0000","#00)" + tint + tint + R"("],)" +
           R"("emptyColor":"#E0E0)" + tint + R"(","fieldColor":"#B0B0)" + tint +
           R"(","text":"#1010)" + tint + R"(","backgroundColor":"#F0F0)" + tint +
           R"(","backgroundSprite":")" + picture + R"("})";
}

class ThemeComponentsTest : public test::SceneFixture, public test::FreshProgress {
protected:
    ThemeComponentsTest() {
        // The collection has to be written before the game becomes current, because that is what
        // the controller loads from. The label colours do not depend on the tint and are the same
        // in both themes.
        WriteAsset("Themes/ThemesCollectionGet11.json", R"({"themes":[)" +
                                                            Theme("Get11A", "11", "") + "," +
                                                            Theme("Get11B", "22", "Star") + "]}");
        auto& progress = UserProgress::Current();
        progress.SetGameState("Get11", std::make_shared<GameState>());
        progress.SetCurrentGameId("Get11");
    }

    static ThemeController& Themes() { return ThemeController::Instance(); }
    void ShowSecondTheme() { Themes().SetCurrentTheme(Themes().GetThemes()[1]); }

    // The image starts as half grey with alpha 0.25, a colour no theme has, so a setter that did
    // nothing is noticed and a kept alpha can be told from a replaced one. The fields are set
    // after AddComponent, which works because they are first used in the next frame.
    SetThemeColor& Colored(ColorType type, int index = 0, bool setAlpha = true) {
        auto& object = Make("Coloured");
        auto& image = object.AddComponent<Image>();
        image.color = Color{0.5f, 0.5f, 0.5f, 0.25f};
        auto& setter = object.AddComponent<SetThemeColor>();
        setter.colorType = type;
        setter.index = index;
        setter.setAlpha = setAlpha;
        return setter;
    }
    // Looks the colour up through the Graphic base. The object must have a Graphic, as the result
    // is used without a null check.
    static Color ColorOf(const Component& component) {
        return component.gameObject().GetComponent<Graphic>()->color;
    }
};

TEST_F(ThemeComponentsTest, EachColourTypeTakesItsColourOfTheTheme) {
    // Indexes count from zero and are clamped to the list: label 3 is the fourth colour, 40 or
    // 0x28, label -2 becomes the first, and sprite 7 becomes the third of three.
    const struct {
        ColorType type;
        int index;
        const char* first;   // from Get11A
        const char* second;  // from Get11B
    } cases[] = {
        {ColorType::Text, 0, "#101011", "#101022"},
        {ColorType::Background, 0, "#F0F011", "#F0F022"},
        {ColorType::Field, 0, "#B0B011", "#B0B022"},
        {ColorType::Label, 12, "#640000", "#640000"},  // past the end of ten: the tenth
        {ColorType::Label, 3, "#280000", "#280000"},
        {ColorType::Label, -2, "#0A0000", "#0A0000"},
        {ColorType::Sprite, 1, "#000011", "#000022"},
        {ColorType::Sprite, 7, "#111100", "#222200"},
        {ColorType::Empty, 0, "#E0E011", "#E0E022"},
        {ColorType::Button, 1, "#001111", "#002222"},
    };
    std::vector<SetThemeColor*> setters;
    for (const auto& c : cases) setters.push_back(&Colored(c.type, c.index));
    Frames(1);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(ColorOf(*setters[i]), Color::FromHex(cases[i].first)) << "case " << i;
    }
    // No frame runs between the switch and the checks, so the new colours must be in place when
    // SetCurrentTheme returns.
    ShowSecondTheme();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(ColorOf(*setters[i]), Color::FromHex(cases[i].second)) << "case " << i;
    }
}

TEST_F(ThemeComponentsTest, WithoutSetAlphaOnlyTheHueChanges) {
    auto& keeping = Colored(ColorType::Text, 0, false);
    auto& setting = Colored(ColorType::Text, 0, true);
    Frames(1);
    // The image began with alpha 0.25. Without setAlpha that value survives, while the other
    // setter takes the opaque alpha of the theme colour.
    EXPECT_EQ(ColorOf(keeping), Color::FromHex("#101011").WithAlpha(0.25f));
    EXPECT_EQ(ColorOf(setting), Color::FromHex("#101011"));
}

TEST_F(ThemeComponentsTest, TextsAreColouredToo) {
    auto& object = Make("Label");
    object.AddComponent<Text>().text = "12";
    object.AddComponent<SetThemeColor>().colorType = ColorType::Text;
    Frames(1);
    EXPECT_EQ(object.GetComponent<Text>()->color, Color::FromHex("#101011"));
}

TEST_F(ThemeComponentsTest, ListenersStopWithTheirObjects) {
    auto& setter = Colored(ColorType::Field);
    Frames(1);
    EXPECT_EQ(Themes().ThemeChanged.Count(), 1u);
    // The setter reference dangles from here on, so the rest of the test looks at the listener
    // count alone.
    DestroyImmediate(setter.gameObject());
    ShowSecondTheme();  // must not reach the destroyed component
    Frames(1);
    EXPECT_EQ(Themes().ThemeChanged.Count(), 0u);
}

TEST_F(ThemeComponentsTest, AMissingGraphicIsReportedAndLeftAlone) {
    // The capture spans both the start and the theme switch, so one error in total means the
    // switch does not report the missing graphic again.
    LogCapture log;
    Make("Bare").AddComponent<SetThemeColor>();
    Frames(1);
    ShowSecondTheme();
    EXPECT_EQ(log.Errors().size(), 1u);
}

TEST_F(ThemeComponentsTest, BackgroundTakesThePictureAndTheColourWithAlpha) {
    auto& object = Make("Background");
    auto& image = object.AddComponent<Image>();
    image.color = Color{1, 1, 1, 0.5f};
    object.AddComponent<SetThemeBackground>();
    // One given explicitly, on another object.
    auto& other = Make("Other").AddComponent<Image>();
    // Holder has no Image of its own, so the picture can only reach the other object through this
    // pointer.
    Make("Holder").AddComponent<SetThemeBackground>().image = &other;
    Frames(1);
    EXPECT_EQ(image.sprite, "");
    EXPECT_EQ(image.color, Color::FromHex("#F0F011"));
    ShowSecondTheme();
    EXPECT_EQ(image.sprite, "Star");
    EXPECT_EQ(image.color, Color::FromHex("#F0F022"));
    EXPECT_EQ(other.sprite, "Star");
}

TEST_F(ThemeComponentsTest, CameraClearsToTheBackgroundColour) {
    // The main camera is shared beyond this test, so its colour is put back at the end. The checks
    // are EXPECT and not ASSERT, so a failed one does not skip that step.
    const Color before = Camera::main().backgroundColor;
    Make("Camera").AddComponent<SetCameraColor>();
    Frames(1);
    EXPECT_EQ(Camera::main().backgroundColor, Color::FromHex("#F0F011"));
    ShowSecondTheme();
    EXPECT_EQ(Camera::main().backgroundColor, Color::FromHex("#F0F022"));
    Camera::main().backgroundColor = before;
}

TEST_F(ThemeComponentsTest, SwitchingGamesRecoloursEveryListener) {
    // The file must be there before the game id changes, since the change itself loads the
    // collection. No record is registered for Rings, so its first theme is used, and its sprite 0
    // with tint 33 is #003300.
    WriteAsset("Themes/ThemesCollectionRings.json",
               R"({"themes":[)" + Theme("RingsA", "33", "") + "]}");
    auto& setter = Colored(ColorType::Sprite, 0);
    Frames(1);
    UserProgress::Current().SetCurrentGameId("Rings");
    EXPECT_EQ(ColorOf(setter), Color::FromHex("#003300"));
}

}  // namespace
}  // namespace brickyard
