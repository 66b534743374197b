/*
 * Runs the simulate command in-process and checks the HTML page it writes by searching its text.
 * Simulate supplies a fixed pair of games and checks the exit code, so a test only fills in the
 * options and then reads the file they name. A single run is checked plot by plot and, where node
 * and chromium exist, in a browser. The comparison first writes two runs as JSON and then feeds
 * both files back to the command, so those runs must succeed before it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

#include "app/simulate/SimulateCommand.h"
#include "platform/Resources.h"
#include "support/CountingModel.h"
#include "support/TempDir.h"

namespace brickyard {
namespace {

using test::CountingModel;

// A file that cannot be opened yields an empty string, which then fails the doctype check instead
// of throwing.
std::string Text(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

int Count(const std::string& text, const std::string& part) {
    int count = 0;
    // The search resumes one character after the last match, so overlapping matches count too:
    // "aa" occurs twice in "aaa".
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// Two counting games stand in for two real ones, so that the report has more than one.
int Simulate(SimulateOptions options) {
    const std::vector<GameEntry> entries = {
        CountingModel::Entry("NumberLines",
                             {.choices = 3, .drawn = true, .coins = 1, .length = 25}),
        CountingModel::Entry(
            "Make10", {.choices = 2, .coins = 3, .length = 12, .chances = 1, .chanceTurns = 2})};
    std::ostringstream out, err;
    // The exit code is also returned so that callers can ASSERT on it and stop before reading a
    // report that was not written.
    const int code = SimulateCommand::Run(options, entries, out, err);
    EXPECT_EQ(code, 0) << err.str();
    return code;
}

constexpr const char* kPlots[] = {"score", "turns", "afford", "lastChance", "boosters"};

void ExpectSelfContained(const std::string& html) {
    // With position 0, rfind can match only at the very start, so this is a prefix test.
    EXPECT_EQ(html.rfind("<!DOCTYPE html>", 0), 0u);
    for (const char* outside : {"http:", "https:", "src=", "<script", "<link", "url(", "@import"})
        EXPECT_EQ(html.find(outside), std::string::npos) << outside;
}

TEST(SimulateReportTest, ARunsReportIsOnePageWithEveryPlotOfEveryGame) {
    test::TempDir dir;
    SimulateOptions options;
    options.gamesPerGame = 30;
    options.reportFile = (dir / "report.html").string();
    ASSERT_EQ(Simulate(options), 0);
    const std::string html = Text(dir / "report.html");
    ExpectSelfContained(html);
    for (const char* game : {"NumberLines", "Make10"}) {
        for (const char* plot : kPlots) {
            // The attributes must stand in this order with one space between them. A missing plot
            // counts 0 and a doubled one 2.
            EXPECT_EQ(
                Count(html, std::string("data-plot=\"") + plot + "\" data-game=\"" + game + "\""),
                1)
                << game << " " << plot;
        }
    }
    // Make-10's own price is one of the prices to afford.
    EXPECT_NE(html.find("Make10 (150)"), std::string::npos);

    // In the browser, when there is one: no script error and nothing fetched.
    const auto page = Resources::Root().parent_path() / "tests/web/ReportPageTest.mjs";
    // The text checks above have already run by now, so a machine without a browser skips only the
    // page test.
    if (std::system("command -v node >/dev/null && command -v chromium >/dev/null") != 0)
        GTEST_SKIP() << "no node and chromium to open the page in";
    const std::string command = "node '" + page.string() + "' '" + options.reportFile + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

TEST(SimulateReportTest, TwoRunsSideBySideShowEachPlotTwice) {
    test::TempDir dir;
    SimulateOptions options;
    options.gamesPerGame = 20;
    options.jsonFile = (dir / "a.json").string();
    ASSERT_EQ(Simulate(options), 0);
    // The options are reused, so the second run keeps 20 games and differs only in its file, the
    // override and the last chance.
    options.jsonFile = (dir / "b.json").string();
    options.overrides = {"Boosters.Undo.Price.value=5"};
    options.takeLastChance = false;
    ASSERT_EQ(Simulate(options), 0);

    SimulateOptions compare;
    compare.compare = {(dir / "a.json").string(), (dir / "b.json").string()};
    compare.reportFile = (dir / "compare.html").string();
    ASSERT_EQ(Simulate(compare), 0);
    const std::string html = Text(dir / "compare.html");
    ExpectSelfContained(html);
    // Two games in two runs make 4 of each plot.
    for (const char* plot : kPlots)
        EXPECT_EQ(Count(html, std::string("data-plot=\"") + plot + "\""), 4) << plot;
    EXPECT_NE(html.find("Boosters.Undo.Price.value=5"), std::string::npos);
    EXPECT_NE(html.find("a.json"), std::string::npos);
    EXPECT_NE(html.find("b.json"), std::string::npos);

    // Compare needs a report and two readable runs.
    std::ostringstream out, err;
    compare.compare = {(dir / "a.json").string(), (dir / "missing.json").string()};
    EXPECT_EQ(SimulateCommand::Run(compare, {}, out, err), SimulateCommand::kFailed);
    // The missing run is still listed, yet the expected code changes to usage: the absent report
    // path is reported ahead of the unreadable file.
    compare.reportFile.clear();
    EXPECT_EQ(SimulateCommand::Run(compare, {}, out, err), SimulateCommand::kUsage);
}

}  // namespace
}  // namespace brickyard
