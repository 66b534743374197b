/*
 * Covers two kinds of asset: JSON records read from files under a root folder, and object
 * templates built by registered callbacks. Root and templates are static state, so the tests that
 * set them clear them again. Failed loads show up in the log and as a false or null result.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/Log.h"
#include "platform/Resources.h"
#include "support/SceneFixture.h"
#include "support/TempDir.h"

namespace brickyard {
namespace {

TEST(ResourcesTest, NamesThatCouldLeaveTheAssetsFolderAreRefused) {
    const struct {
        const char* name;
        bool valid;
    } cases[] = {
        {"Themes/ThemesCollectionGet11", true}, {"GamePresetsList", true}, {"a-b_c/d.e", true},
        {"../secret", false},  {"Themes/../../etc/passwd", false}, {"/etc/passwd", false},
        {"", false},           {"Themes//x", false},              {"./x", false},
        {"a\\..\\b", false},   {"C:x", false},                     {"Themes/", false},
    };
    for (const auto& c : cases) EXPECT_EQ(Resources::IsValidName(c.name), c.valid) << c.name;
    // The explicit length of 8 keeps the embedded NUL and the text after it; built from the bare
    // literal, the string would end at "ok".
    EXPECT_FALSE(Resources::IsValidName(std::string("ok\0/../x", 8)));
}

class ResourcesFileTest : public ::testing::Test {
protected:
    ResourcesFileTest() { Resources::SetRoot(dir.Path()); }
    // Runs before the member dir is destroyed, so the static root does not stay pointed at this
    // test's folder.
    ~ResourcesFileTest() override { Resources::SetRoot({}); }
    void Write(const std::string& relative, const std::string& text) {
        std::filesystem::create_directories((dir / relative).parent_path());
        // The temporary stream closes at the end of the statement, so the text is written out
        // before a test loads it.
        std::ofstream(dir / relative) << text;
    }
    test::TempDir dir;
};

struct Preset {
    int price = 0;
    std::string name;
    template <class V>
    void Visit(V& v) {
        v("price", price);
        v("name", name);
    }
};

TEST_F(ResourcesFileTest, LoadsRecordsAndLogsClearErrors) {
    Write("Presets/Game.json", R"({"price":5,"name":"Get11"})");
    Write("Presets/Broken.json", R"({"price":)");
    Write("Presets/Wrong.json", R"({"price":"five"})");
    Preset preset;
    ASSERT_TRUE(Resources::Load("Presets/Game", preset));
    EXPECT_EQ(preset.price, 5);

    LogCapture log;
    Preset untouched;
    untouched.price = 1;
    EXPECT_FALSE(Resources::Load("Presets/Missing", untouched));
    EXPECT_FALSE(Resources::Load("Presets/Broken", untouched));
    EXPECT_FALSE(Resources::Load("Presets/Wrong", untouched));
    EXPECT_FALSE(Resources::Load("../Presets/Game", untouched));
    // The value 1 set beforehand shows that none of the four failures wrote to the price.
    EXPECT_EQ(untouched.price, 1);
    ASSERT_EQ(log.Errors().size(), 4u);
    // Errors are kept in call order, so index 2 belongs to the wrong type, whose message has to
    // name the field.
    EXPECT_NE(log.Errors()[0].find("Presets/Missing"), std::string::npos);
    EXPECT_NE(log.Errors()[2].find("price"), std::string::npos);
}

class TemplateTest : public test::SceneFixture {};

TEST_F(TemplateTest, InstantiateBuildsUnderTheParentAndMissingTemplatesAreNull) {
    Resources::RegisterTemplate("Brick", [](GameObject& root) { root.scene().CreateGameObject("Label", &root); });
    auto& board = Make("Board");
    const Template* brick = Resources::LoadTemplate("Brick");
    ASSERT_NE(brick, nullptr);
    GameObject& made = Instantiate(*brick, &board);
    EXPECT_EQ(made.parent(), &board);
    EXPECT_NE(scene->Find("Board/Brick/Label"), nullptr);
    LogCapture log;
    EXPECT_EQ(Resources::LoadTemplate("NoSuchThing"), nullptr);
    EXPECT_TRUE(log.Contains("NoSuchThing"));
    Resources::ClearTemplates();
}

}  // namespace
}  // namespace brickyard
