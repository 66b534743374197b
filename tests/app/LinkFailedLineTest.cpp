// A link that opens no browser, as the player meets it in the options.
#include <gtest/gtest.h>

#include "app/support/AppSession.h"
#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/Toggle.h"
#include "shell/LinkFailedNotice.h"

namespace brickyard {
namespace {

class LinkFailedLineTest : public test::AppSession {
protected:
    // The opener is static and outlives the fixture, while the test's lambda refers to a local of
    // the test body, so it is replaced here before the base class is torn down.
    ~LinkFailedLineTest() override { Application::SetUrlOpener({}); }
    bool LineShown() { return app->scene().Find("Canvas/LinkFailed")->activeInHierarchy(); }
    void Tap(const std::string& path) {
        app->scene().Find(path)->GetComponent<Button>()->onClick.Raise();
        Frames(1);
    }
};

TEST_F(LinkFailedLineTest, ALinkThatOpensNoBrowserSaysSoForAFewSeconds) {
    bool answer = false;
    // Captured by reference, so setting answer later changes the result without a new opener.
    Application::SetUrlOpener([&](const std::string&) { return answer; });
    Launch("NumberLines");
    Frames(3);
    app->scene().Find("Canvas/OptionsToggle")->GetComponent<Toggle>()->SetIsOn(true);
    Frames(1);
    ASSERT_FALSE(LineShown());
    EXPECT_EQ(TextOf("Canvas/LinkFailed/Label"), LinkFailedNotice::kText);

    for (const char* link : {"Canvas/Options/Content/Rate", "Canvas/Options/Content/Privacy"}) {
        SCOPED_TRACE(link);
        Tap(link);
        EXPECT_TRUE(LineShown());
        // With the frame inside Tap, the line must still show after 171 frames and be gone by 186,
        // so the second link starts with it hidden.
        Frames(170);
        EXPECT_TRUE(LineShown());
        Frames(15);
        EXPECT_FALSE(LineShown());
    }
    answer = true;
    Tap("Canvas/Options/Content/Rate");
    Frames(2);
    EXPECT_FALSE(LineShown()) << "an address that opened";
}

}  // namespace
}  // namespace brickyard
