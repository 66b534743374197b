/*
 * Covers the small screen widgets: an options panel behind a toggle, the pause, the help pages,
 * and the link and quit buttons. The ads are started for every case because opening a panel asks
 * the ad manager for an interstitial, which also sets the time scale back to 1. Cases change a
 * widget's active state or raise its click, then read the scene, the time scale or the
 * application.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/Time.h"
#include "platform/Toggle.h"
#include "shell/HelpManager.h"
#include "shell/OpenUrlButton.h"
#include "shell/Panel.h"
#include "shell/Pause.h"
#include "shell/QuitButton.h"
#include "shell/support/PurchaseFixture.h"

namespace brickyard {
namespace {

class ScreenWidgetsTest : public test::PurchaseFixture {
protected:
    ScreenWidgetsTest() { StartAds(); }
    ~ScreenWidgetsTest() override {
        // The opener and the quit request belong to the application, not the scene, so they would
        // carry over into the next test. The opener set by the link case also refers to a local of
        // that case.
        Application::SetUrlOpener({});
        Application::ResetQuit();
    }

    // The toggle stands outside the panel and only the content is hidden, so the panel can be
    // opened while it is closed.
    Panel& MakePanel() {
        Scene::BuildScope scope(*scene);
        GameObject& root = Make("Options");
        Panel& panel = root.AddComponent<Panel>();
        panel.showToggle = Make("Toggle").AddComponent<Toggle>();
        panel.content = Make("Content", &root);
        panel.hideButtons.emplace_back(Make("Close", panel.content.Get()).AddComponent<Button>());
        panel.content->SetActive(false);
        return panel;
    }
    // Interstitial requests so far: each one counts the pacing down from 5.
    int Requests() const { return 5 - manager->adFreq; }
};

TEST_F(ScreenWidgetsTest, TheToggleOpensThePanelWithOneInterstitialRequestAndAHideButtonClosesIt) {
    Panel& panel = MakePanel();
    panel.showToggle->SetIsOn(true);
    EXPECT_TRUE(panel.content->activeSelf());
    EXPECT_EQ(Requests(), 1);
    // The hide button switches the toggle off as well; otherwise the toggle would stay on and the
    // next tap on it would not open the panel.
    panel.hideButtons[0]->onClick.Raise();
    EXPECT_FALSE(panel.showToggle->isOn());
    EXPECT_FALSE(panel.content->activeSelf());
    EXPECT_EQ(Requests(), 1) << "closing asks for nothing";
}

TEST_F(ScreenWidgetsTest, APauseLastsUntilAPanelOpensAndItsInterstitialRequestLetsTimeRun) {
    GameObject& help = Make("Help");
    // Pause is added while the object is inactive, so that activating it is what stops the time.
    help.SetActive(false);
    help.AddComponent<Pause>();
    help.SetActive(true);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    Panel& panel = MakePanel();
    panel.showToggle->SetIsOn(true);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    // Stopped again by hand, because the panel has already restarted the time; now hiding the help
    // must be what restores it.
    Time::SetTimeScale(0.0f);
    help.SetActive(false);
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(ScreenWidgetsTest, HelpShowsOnePageAtATimeAndTheFirstWhenItOpens) {
    GameObject& help = Make("Help");
    // The object stays inactive until its list of pages is complete, so opening it works on all
    // three.
    help.SetActive(false);
    HelpManager& manager = help.AddComponent<HelpManager>();
    for (const char* name : {"A", "B", "C"}) manager.videoPlayers.emplace_back(Make(name, &help));
    // Joins the names of the active pages, so a result of "A" also proves that B and C are hidden.
    const auto shown = [&] {
        std::string pages;
        for (const auto& page : manager.videoPlayers)
            pages += page->activeSelf() ? page->name() : "";
        return pages;
    };
    help.SetActive(true);
    EXPECT_EQ(shown(), "A");
    manager.ShowVideo(2);
    EXPECT_EQ(shown(), "C");
    manager.ShowVideo(3);  // past the last page: none
    EXPECT_EQ(shown(), "");
    // Closed while no page is shown, so the "A" below can come only from opening again.
    help.SetActive(false);
    help.SetActive(true);
    EXPECT_EQ(shown(), "A");
}

TEST_F(ScreenWidgetsTest, LinkAndQuitButtonsGoThroughTheApplication) {
    std::vector<std::string> opened;
    Application::SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    GameObject& link = Make("Rate");
    Button& linkButton = link.AddComponent<Button>();
    OpenUrlButton& url = link.AddComponent<OpenUrlButton>();
    GameObject& quit = Make("Quit");
    Button& quitButton = quit.AddComponent<Button>();
    quit.AddComponent<QuitButton>();
    // The buttons' components need a frame to start before they react to a click.
    Frames(1);
    for (const char* address :
         {"https://brickyard.example/rate", "file:///etc/passwd", "javascript:alert(1)"}) {
        url.url_android = address;
        linkButton.onClick.Raise();
    }
    // Three clicks, one opened address: the file and javascript ones are dropped before they reach
    // the opener.
    EXPECT_EQ(opened, std::vector<std::string>{"https://brickyard.example/rate"});
    EXPECT_FALSE(Application::IsQuitRequested());
    quitButton.onClick.Raise();
    EXPECT_TRUE(Application::IsQuitRequested());
}

}  // namespace
}  // namespace brickyard
