// The marks that tell ring colours apart without colour, on the game's own board with
// the authored themes.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "framework/HexColor.h"
#include "framework/ThemeController.h"
#include "games/rings/support/RingsFixture.h"
#include "platform/GameObject.h"
#include "support/ColorMetrics.h"

namespace brickyard {
namespace {

using test::Cell;
using test::RingsPicture;

// Checks the marks on painted rings under two themes, RingsColorSafe and RingsClassic. SetUp lays
// an empty board and runs one frame, which has to come first because the cells start following the
// theme in it. A test then picks a theme with Show, merges rings straight into the cells and reads
// their mark objects back. The theme sits in the ThemeController singleton, so it holds for the
// later steps until the next Show.
constexpr std::int32_t kColours = 8;

class RingMarksTest : public test::RingsFixture {
protected:
    void SetUp() override {
        StartGame();
        SetBoard(RingsPicture({"... ... ...", "... ... ...", "... ... ..."}));
        Frames(1);  // the cells start and follow the theme
    }
    // A name that matches no theme leaves the current one in place and fails the assert. ASSERT_EQ
    // ends only this helper, so the test body still runs on after such a failure.
    static void Show(const std::string& name) {
        ThemeController& themes = ThemeController::Instance();
        for (const ThemePreset& theme : themes.GetThemes()) {
            if (theme.name == name) themes.SetCurrentTheme(theme);
        }
        ASSERT_EQ(themes.CurrentTheme().name, name);
    }
    // Every colour once in every slot: colour c goes into slot c % 3 of cell c.
    void PutEveryColour() {
        // Colour 7, for example, goes into slot 1 of cell (1, 2). Each cell gets a single ring, so
        // none fills up.
        for (std::int32_t c = 0; c < kColours; ++c) {
            RingCell set = RingsRules::kEmptyCell;
            set[static_cast<std::size_t>(c % 3)] = c;
            At({c % 3, c / 3}).Merge(set);
        }
    }
    // Undoes the mapping of PutEveryColour, so it finds the right ring only after that call.
    Ring& RingOf(std::int32_t colour) {
        return *At({colour % 3, colour / 3}).Rings()[static_cast<std::size_t>(colour % 3)];
    }
    // A ring without a markBase counts as unmarked, so the null test has to stay in front.
    static bool Shown(const Ring& ring) {
        return ring.markBase && ring.markBase->gameObject().activeInHierarchy();
    }
};

TEST_F(RingMarksTest, InTheColourSafeThemeEveryColourHasAMarkOfItsOwn) {
    Show("RingsColorSafe");
    PutEveryColour();
    std::set<std::string> pictures;
    for (std::int32_t c = 0; c < kColours; ++c) {
        Ring& ring = RingOf(c);
        ASSERT_TRUE(Shown(ring)) << "colour " << c << " has no mark";
        const std::string picture = ring.markPicture->sprite;
        EXPECT_FALSE(picture.empty()) << "colour " << c;
        EXPECT_TRUE(pictures.insert(picture).second)
            << "colour " << c << " shares the mark " << picture << " with another colour";
        // The disc is the ring's own colour, its picture reads on it.
        EXPECT_EQ(ring.markBase->color, ring.image->color) << "colour " << c;
        const double ratio =
            test::ColorMetrics::ContrastRatio(ring.markPicture->color, ring.markBase->color);
        EXPECT_GE(ratio, 3.0) << "colour " << c << ": the mark "
                              << HexColor::ToText(ring.markPicture->color) << " on "
                              << HexColor::ToText(ring.markBase->color) << " is " << ratio << ":1";
    }
}

TEST_F(RingMarksTest, TheClassicThemeShowsNoMarksAndSwitchingThemesAddsOrRemovesThem) {
    Show("RingsClassic");
    PutEveryColour();
    for (std::int32_t c = 0; c < kColours; ++c) EXPECT_FALSE(Shown(RingOf(c))) << "colour " << c;

    // No frame runs between the switch and the check, so the marks must change while the theme is
    // being set.
    Show("RingsColorSafe");
    for (std::int32_t c = 0; c < kColours; ++c) EXPECT_TRUE(Shown(RingOf(c))) << "colour " << c;

    Show("RingsClassic");
    for (std::int32_t c = 0; c < kColours; ++c) EXPECT_FALSE(Shown(RingOf(c))) << "colour " << c;
}

TEST_F(RingMarksTest, AnEmptiedSlotLosesItsMarkAndTheMarkFadesWithItsRing) {
    Show("RingsColorSafe");
    RingsController& cell = At({1, 1});
    cell.Merge(Cell("3.5"));
    ASSERT_TRUE(Shown(*cell.Rings()[0]));
    EXPECT_FALSE(Shown(*cell.Rings()[1])) << "an empty slot shows no mark";
    // The mark lies under the ring's picture, so the ring's fade takes it along.
    EXPECT_EQ(cell.Rings()[0]->markBase->gameObject().parent(), &cell.Rings()[0]->gameObject());

    cell.Clear(3);
    // Fades start with a delay after Clear; RingsCellTest sees them begin between 0.2 and 0.3, so
    // 0.6 is past that point.
    Advance(0.6);
    cell.UpdateColors(ThemeController::Instance().CurrentTheme());
    EXPECT_FALSE(Shown(*cell.Rings()[0])) << "the cleared ring's mark is gone";
    EXPECT_TRUE(Shown(*cell.Rings()[2])) << "the other ring keeps its mark";
}

}  // namespace
}  // namespace brickyard
