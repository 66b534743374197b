#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "framework/BrickField.h"
#include "framework/StoredField.h"
#include "framework/support/BrickFixture.h"

namespace brickyard {
namespace {

class StoredFieldTest : public test::BrickFixture {};

// A board three columns wide and two rows high, so that columns and rows cannot be
// mistaken for each other: the stored order is column after column, bottom cell first.
TEST_F(StoredFieldTest, ABoardIsStoredColumnAfterColumnAndReadBackCellByCell) {
    BrickField field(Coords{3, 2});
    field.at(0, 1) = Spawn(4, 0);
    field.at(2, 0) = Spawn(7, 0);
    const auto number = [](const NumberedBrick* brick) { return brick ? brick->Number() : 0; };
    const std::vector<std::int32_t> stored = StoredField::Write(field, number);
    EXPECT_EQ(stored, (std::vector<std::int32_t>{0, 4, 0, 0, 7, 0}));

    std::vector<std::pair<Coords, std::int32_t>> read;
    ASSERT_TRUE(StoredField::Read(stored, {3, 2}, "Game",
                                  [&](Coords c, std::int32_t v) { read.emplace_back(c, v); }));
    const std::vector<std::pair<Coords, std::int32_t>> cells = {
        {{0, 0}, 0}, {{0, 1}, 4}, {{1, 0}, 0}, {{1, 1}, 0}, {{2, 0}, 7}, {{2, 1}, 0}};
    EXPECT_EQ(read, cells);
}

TEST_F(StoredFieldTest, NothingOrTheWrongNumberOfCellsIsNotRead) {
    struct Case {
        const char* what;
        std::vector<std::int32_t> stored;
        bool kept;  // the record set aside under the damaged key, with an error
    };
    for (const Case& c :
         {Case{"nothing stored", {}, false}, Case{"a cell short", {1, 2, 3, 4, 5}, true},
          Case{"a cell over", {1, 2, 3, 4, 5, 6, 7}, true}}) {
        Store().SetString("Game", R"({"score":3})");
        Store().DeleteKey("Game.damaged");
        quiet.Clear();
        int cells = 0;
        EXPECT_FALSE(StoredField::Read(c.stored, {3, 2}, "Game", [&](Coords, std::int32_t) {
            ++cells;
        })) << c.what;
        EXPECT_EQ(cells, 0) << c.what;
        const auto kept = Store().Get("Game.damaged");
        EXPECT_EQ(kept.has_value(), c.kept) << c.what;
        EXPECT_EQ(quiet.Errors().size(), c.kept ? 1u : 0u) << c.what;
    }
    quiet.Clear();
}

}  // namespace
}  // namespace brickyard
