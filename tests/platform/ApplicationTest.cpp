/*
 * Checks which addresses Application::OpenURL passes on, what it returns, logs and counts, and how
 * the quit flag behaves. The first fixture swaps the static opener for a recording lambda, so its
 * tests see just the check of the address and the answer handed back. The second selects the
 * default opener and runs it against shell scripts in a temporary directory that is the whole of
 * PATH. The opener, the failure counter, PATH and the quit flag outlive a single test, so they are
 * put back, reset or compared with an earlier reading.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/Application.h"
#include "platform/Log.h"
#include "support/TempDir.h"

namespace brickyard {
namespace {

// Records what reaches the opener instead of starting a browser.
class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The lambda captures this fixture, so TearDown has to replace it before the fixture is
        // destroyed.
        Application::SetUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return openerAnswer;
        });
    }
    void TearDown() override { Application::SetUrlOpener({}); }

    std::vector<std::string> opened;
    // Read when the opener is called, so a test can change the answer after SetUp.
    bool openerAnswer = true;
    LogCapture log;
};

TEST_F(ApplicationTest, WebAddressesAreHandedOverVerbatim) {
    const std::vector<std::string> accepted = {
        "https://example.com",
        "http://example.com/path?q=1&r=2#top",
        "HTTPS://EXAMPLE.COM/A",
        "hTtP://host:8080",
        "https://x;rm${IFS}-rf${IFS}/",  // shell text, harmless as one argument
        "https://x/$(reboot)`id`|cat'\"",
        "https://b\xc3\xbc\x63her.example/\xe2\x9c\x93",
    };
    for (const auto& url : accepted) {
        EXPECT_TRUE(Application::OpenURL(url)) << url;
    }
    // Comparing whole vectors shows that each address arrives once, in order, with its letter case
    // and bytes unchanged.
    EXPECT_EQ(opened, accepted);
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(ApplicationTest, OtherAddressesAreRefusedAndLogged) {
    const std::vector<std::string> refused = {
        "",
        "javascript:alert(1)",
        "file:///etc/passwd",
        "https://x; rm -rf /",
        "https://x\nrm -rf /",
        "https://x\trm",
        std::string("https://x\0y", 11),
        "https://x\x7f",
        " https://example.com",
        "https://example.com ",
        "-https://example.com",
        "--help",
        "https://",
        "http:///etc/passwd",
        "https:///",
        "https://?q",
        "https:example.com",
        "http:/example.com",
        "ftp://example.com",
        "market://details?id=x",
        "mailto:someone@example.com",
        "data:text/html,<script>",
        "httpx://example.com",
        "//example.com",
        "example.com",
    };
    for (const auto& url : refused) {
        log.Clear();
        EXPECT_FALSE(Application::OpenURL(url)) << url;
        ASSERT_EQ(log.Errors().size(), 1u) << url;
        EXPECT_NE(log.Errors()[0].find("OpenURL refused"), std::string::npos);
        // The logged address stays on one line.
        EXPECT_EQ(log.Errors()[0].find('\n'), std::string::npos);
    }
    // openerAnswer is still true here, so the refusals come from OpenURL itself, before the opener
    // is asked.
    EXPECT_TRUE(opened.empty());
}

TEST_F(ApplicationTest, TheOpenersAnswerIsReturned) {
    openerAnswer = false;
    EXPECT_FALSE(Application::OpenURL("https://example.com"));
    EXPECT_EQ(opened.size(), 1u);
}

// The screen says so when an address does not open, whatever the reason.
TEST_F(ApplicationTest, EveryAddressThatDoesNotOpenIsCounted) {
    // The counter runs on across tests, so only differences count: success adds nothing, the
    // opener's false adds one, and a refused address adds another.
    const std::uint64_t before = Application::OpenFailures();
    EXPECT_TRUE(Application::OpenURL("https://example.com"));
    EXPECT_EQ(Application::OpenFailures(), before);
    openerAnswer = false;
    EXPECT_FALSE(Application::OpenURL("https://example.com"));
    EXPECT_EQ(Application::OpenFailures(), before + 1);
    EXPECT_FALSE(Application::OpenURL("file:///etc/passwd"));
    EXPECT_EQ(Application::OpenFailures(), before + 2);
}

TEST_F(ApplicationTest, SetUrlOpenerReturnsThePreviousOne) {
    auto previous = Application::SetUrlOpener([](const std::string&) { return false; });
    ASSERT_TRUE(previous);
    // Calling the returned function directly skips OpenURL and lands in opened, which shows it is
    // the lambda from SetUp.
    EXPECT_TRUE(previous("https://recorded"));
    EXPECT_EQ(opened, std::vector<std::string>{"https://recorded"});
    EXPECT_FALSE(Application::OpenURL("https://example.com"));
}

// The default opener, run against stand-in launchers on PATH.
class SystemOpenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // getenv gives null for an unset variable, and a std::string must not be built from null.
        // The value is copied because setenv may invalidate the pointer.
        const char* path = std::getenv("PATH");
        savedPath = path ? path : "";
        ::setenv("PATH", bin.Path().c_str(), 1);
        Application::SetUrlOpener({});
    }
    void TearDown() override { ::setenv("PATH", savedPath.c_str(), 1); }

    test::TempDir bin;
    std::string savedPath;
    LogCapture log;
};

TEST_F(SystemOpenerTest, AMissingLauncherIsALoggedFailure) {
    const std::uint64_t before = Application::OpenFailures();
    EXPECT_FALSE(Application::OpenURL("https://example.com"));
    EXPECT_EQ(Application::OpenFailures(), before + 1);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("xdg-open"), std::string::npos);
}

TEST_F(SystemOpenerTest, TheLauncherGetsTheAddressAsItsOnlyArgument) {
    const auto out = bin / "arguments";
    const auto marker = bin / "pwned";
    {
        // The inner block closes the stream before the launcher starts; Linux refuses to execute a
        // file that is still open for writing.
        std::ofstream script(bin / "xdg-open");
        // The script sets its own PATH, since the inherited one holds no mv. It writes the
        // argument count and then each argument, with a bar after each, under a temporary name,
        // and renames the file so the waiting loop cannot read it half written.
        script << "#!/bin/sh\nPATH=/usr/bin:/bin\nprintf '%s|' \"$#\" \"$@\" > '" << out.string()
               << ".tmp'\n"
               << "mv '" << out.string() << ".tmp' '" << out.string() << "'\n";
    }
    std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);

    // Shell text in an address stays text: nothing is run, the launcher sees it whole.
    const std::string spaceFree =
        "https://x/;touch${IFS}" + marker.string() + ";$(touch${IFS}" + marker.string() + ")";
    // ${IFS} takes the place of the space, because an address with a space would be refused and
    // the launcher would not run.
    ASSERT_EQ(spaceFree.find(' '), std::string::npos);
    EXPECT_TRUE(Application::OpenURL(spaceFree));

    // The launcher runs on its own; wait for it without holding up the caller.
    for (int i = 0; i < 500 && !std::filesystem::exists(out); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "1|" + spaceFree + "|");
    EXPECT_FALSE(std::filesystem::exists(marker));
    EXPECT_TRUE(log.Errors().empty());
}

// A launcher that starts but finds no browser ends in failure; that is counted once it
// has ended, and a launcher that succeeds is not.
TEST_F(SystemOpenerTest, ALauncherThatEndsInFailureIsCountedWhenItEnds) {
    for (const int code : {0, 3}) {
        SCOPED_TRACE(code);
        {
            std::ofstream script(bin / "xdg-open");
            script << "#!/bin/sh\nexit " << code << "\n";
        }
        std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
        const std::uint64_t before = Application::OpenFailures();
        // True for exit code 3 as well: the launcher did start, and how it ends is learnt later.
        EXPECT_TRUE(Application::OpenURL("https://example.com"));
        const std::uint64_t expected = before + (code == 0 ? 0 : 1);
        for (int i = 0; i < 300 && Application::OpenFailures() != expected; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // For code 0 the loop above ends at once, so this pause gives a wrongly added failure time
        // to appear.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));  // and no more
        EXPECT_EQ(Application::OpenFailures(), expected);
    }
}

TEST(ApplicationQuitTest, QuitSetsAFlagUntilReset) {
    Application::ResetQuit();
    EXPECT_FALSE(Application::IsQuitRequested());
    Application::Quit();
    // The second call shows that one reset clears the flag however often it was set.
    Application::Quit();
    EXPECT_TRUE(Application::IsQuitRequested());
    Application::ResetQuit();
    EXPECT_FALSE(Application::IsQuitRequested());
}

}  // namespace
}  // namespace brickyard
