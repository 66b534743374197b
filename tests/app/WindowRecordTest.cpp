/*
 * Checks that a window's place and size survive a round trip through the preference store, and
 * that a stored value which is no valid place loads as nothing.
 */
#include "app/WindowRecord.h"

#include <gtest/gtest.h>

#include "framework/StoredRecord.h"
#include "platform/PreferenceStore.h"
#include "support/TempDir.h"

namespace brickyard {
namespace {

class WindowRecordTest : public ::testing::Test {
protected:
    test::TempDir dir;
    PreferenceStore store{dir / "prefs.db"};
};

TEST_F(WindowRecordTest, KeepsThePlaceAndSizeAcrossRuns) {
    EXPECT_EQ(WindowRecord::Load(store), std::nullopt);
    WindowRecord::Save(store, {-20, 64, 396, 704});
    EXPECT_EQ(store.GetString(WindowRecord::kKey), R"({"x":-20,"y":64,"width":396,"height":704})");
    // A second store object on the same file, so the load cannot lean on what `store` holds in
    // memory.
    PreferenceStore reopened(dir / "prefs.db");
    EXPECT_EQ(WindowRecord::Load(reopened), (WindowArea{-20, 64, 396, 704}));
}

TEST_F(WindowRecordTest, TextThatIsNoPlaceIsKeptAsideAndNothingIsTaken) {
    // Each text fails in its own way: empty, an array, no height, a height in quotes, and two
    // heights above 2147483647, the most a 32-bit int holds.
    for (const char* text : {"", "[1,2]", R"({"x":1,"y":2,"width":300})",
                             R"({"x":1,"y":2,"width":300,"height":"500"})",
                             R"({"x":1,"y":2,"width":300,"height":1e40})",
                             R"({"x":1,"y":2,"width":300,"height":99999999999})"}) {
        store.SetString(WindowRecord::kKey, text);
        EXPECT_EQ(WindowRecord::Load(store), std::nullopt) << text;
        EXPECT_EQ(store.GetString(StoredRecord::DamagedKey(WindowRecord::kKey)), text);
    }
    store.SetInt(WindowRecord::kKey, 5);
    EXPECT_EQ(WindowRecord::Load(store), std::nullopt);
}

}  // namespace
}  // namespace brickyard
