// Every game's help page as a new player opens it: it names the game's controls, shows a
// picture of that game's own board, and every text fits the box it is laid out in, as
// the front end measures it.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/support/InProcessDriver.h"
#include "framework/NumberedBrick.h"
#include "frontend/sdl/SdlPtr.h"
#include "frontend/sdl/TextTextures.h"
#include "games/merged/MergedBrick.h"
#include "games/rings/RingsController.h"
#include "platform/DrawListBuilder.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Text.h"

namespace brickyard {
namespace {

// Each game's page is a child named by the game's id, so this prefix plus Case::game is its path.
constexpr const char* kPages = "Canvas/Help/Content/Pages/";

std::string Lower(std::string text) {
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which plain char can give for bytes above 127.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Takes a null object and returns an empty list, so a group missing from a picture counts as zero
// and fails the caller's expectation instead of crashing.
template <class T>
std::vector<T*> Under(const GameObject* object) {
    return object ? object->GetComponentsInChildren<T>() : std::vector<T*>{};
}

int ShownSprites(const GameObject& picture, const std::string& sprite) {
    int count = 0;
    for (const Image* image : Under<Image>(&picture)) {
        // Disabled images are left out: they are in the tree but not on the screen.
        if (image->sprite == sprite && image->enabled()) ++count;
    }
    return count;
}

int Bricks(const GameObject* group) {
    return static_cast<int>(Under<NumberedBrick>(group).size());
}

// What the picture must hold to show the game's own board.
using Kind = std::function<void(const GameObject& picture)>;

// One game's expectations. The words are matched against lowercased page text, so they must be
// written in lower case.
struct Case {
    std::string game;
    std::vector<std::string> words;  // the game's controls, as the page names them
    Kind kind;
};

// Names a case by its game in test output.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.game;
}

void SquareBricks(const GameObject& picture) {
    EXPECT_GE(Bricks(picture.Find("Board")), 9);
    // Catches a square game that was given the hexagon picture by mistake.
    EXPECT_EQ(ShownSprites(picture, "Hexagon"), 0) << "a square board";
}

// Drives the parameterised tests, and also serves as the list of other pages that must stay
// hidden. The brick counts are mostly lower bounds, so a picture may grow without breaking its
// case.
const std::vector<Case> kCases = {
    {"NumberLines", {"tap a brick", "free cell"}, SquareBricks},
    {"NumberLinesHex",
     {"tap a brick", "free cell", "hexagons", "six neighbours"},
     [](const GameObject& picture) { EXPECT_GE(ShownSprites(picture, "Hexagon"), 12); }},
    {"Get11", {"tap a brick", "its own number"}, SquareBricks},
    {"Block1010",
     {"drag", "figure"},
     [](const GameObject& picture) {
         EXPECT_GE(Bricks(picture.Find("Board")), 9);
         EXPECT_GE(Bricks(picture.Find("Figure")), 1) << "a waiting figure beside the board";
     }},
    {"Make10",
     {"drag", "numbered figure", "10"},
     [](const GameObject& picture) {
         const GameObject* figure = picture.Find("Figure");
         // Stops this check if the figure is missing or empty; the loop below would otherwise pass
         // without looking at a brick.
         ASSERT_GE(Bricks(figure), 1) << "a waiting figure beside the board";
         for (const NumberedBrick* brick : Under<NumberedBrick>(figure))
             EXPECT_TRUE(brick->label->enabled()) << "a figure's bricks show their numbers";
     }},
    {"Merged",
     {"drag", "pair", "tap it to turn"},
     [](const GameObject& picture) {
         EXPECT_EQ(Under<MergedBrick>(picture.Find("Pair")).size(), 2u) << "the waiting pair";
         EXPECT_GE(Under<MergedBrick>(picture.Find("Board")).size(), 9u);
     }},
    {"Bricks2048",
     {"arrow keys", "touching a column", "down", "letting go", "drops it fast"},
     [](const GameObject& picture) {
         EXPECT_EQ(Bricks(picture.Find("Falling")), 1) << "the falling brick";
         EXPECT_EQ(ShownSprites(picture, "ArrowDown"), 1) << "the way it falls";
         EXPECT_GE(Bricks(picture.Find("Board")), 3);
     }},
    {"Rings",
     {"drag", "rings", "free"},
     [](const GameObject& picture) {
         // A cell has three ring places, so it holds three minus its empty ones: with one place
         // empty it adds 2 to the sum.
         int rings = 0;
         for (const RingsController* cell : Under<RingsController>(&picture))
             rings +=
                 3 - static_cast<int>(std::count(cell->ringStates.begin(), cell->ringStates.end(),
                                                 RingsController::emptyColor));
         EXPECT_GE(Under<RingsController>(&picture).size(), 4u) << "a row of cells and a set";
         EXPECT_GE(rings, 5) << "rings in the cells";
         // Big and small rings are summed, so either size alone can meet the bound.
         EXPECT_GE(ShownSprites(picture, "Ring/Big") + ShownSprites(picture, "Ring/Small"), 2);
     }},
};

// Sizes texts as the SDL front end draws them: with its own fonts, at the logical size
// (the 720 x 1280 screen is one pixel per unit).
class Measure {
public:
    // The 8 x 8 surface is never looked at; it is there because a software renderer needs a target
    // and the text textures need a renderer. A failed surface leaves the renderer null.
    Measure()
        : surface_(SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32)),
          renderer_(surface_ ? SDL_CreateSoftwareRenderer(surface_.get()) : nullptr),
          texts_(renderer_.get()) {}

    // Width and height of the text's bitmap; zeros for a text that draws nothing.
    Vec2 Size(const DrawCommand& text) {
        // The font size is rounded to a whole number before the lookup, so the measured bitmap is
        // the one for that rounded size.
        const auto* entry = texts_.Get(text.text, static_cast<int>(std::lround(text.fontSize)),
                                       text.bold, text.align);
        return entry ? Vec2{static_cast<float>(entry->width), static_cast<float>(entry->height)}
                     : Vec2{};
    }

private:
    // The order matters: members are built from the top and destroyed from the bottom, so the
    // textures go before their renderer and the renderer before its surface.
    SurfacePtr surface_;
    RendererPtr renderer_;
    TextTextures texts_;
};

class HelpPagesTest : public test::InProcessDriver, public ::testing::WithParamInterface<Case> {
protected:
    // Goes the way a player does, through the options panel. Half a second is run after each tap
    // so that the panel has time to open before the next step.
    void OpenHelp() {
        Launch(GetParam().game);
        Ask(TapObject("Canvas/OptionsToggle"));
        Ask({{"cmd", "advance"}, {"seconds", 0.5}});
        Ask(TapObject("Canvas/Options/Content/Help"));
        Ask({{"cmd", "advance"}, {"seconds", 0.5}});
    }
    const GameObject* Page() const { return app->scene().Find(kPages + GetParam().game); }
};

TEST_P(HelpPagesTest, OpensOnTheShownGamesPageAlone) {
    OpenHelp();
    ASSERT_TRUE(Shown(kPages + GetParam().game));
    // Checks the pages of the other games in the table, so a page left active from the layout is
    // caught.
    for (const Case& other : kCases) {
        if (other.game != GetParam().game) {
            EXPECT_FALSE(Shown(kPages + other.game)) << other.game;
        }
    }
}

TEST_P(HelpPagesTest, NamesEveryControlOfTheGameAndHowBoostersAreArmedAndCancelled) {
    OpenHelp();
    std::string words;
    for (const Text* text : Under<Text>(Page())) words += Lower(text->text) + "\n";
    // Line breaks become spaces, so a phrase that wraps in the page's text is still found:
    // "free\ncell" matches "free cell".
    std::replace(words.begin(), words.end(), '\n', ' ');
    std::vector<std::string> wanted = GetParam().words;
    // These three are required on every page, on top of the game's own words.
    wanted.insert(wanted.end(), {"tap a booster to arm it", "tap what it names", "cancel"});
    for (const std::string& word : wanted) EXPECT_NE(words.find(word), std::string::npos) << word;
}

TEST_P(HelpPagesTest, ShowsAPictureOfTheGamesOwnBoardWithinItsBox) {
    OpenHelp();
    const GameObject* page = Page();
    ASSERT_NE(page, nullptr);
    const GameObject* picture = page->Find("Picture");
    ASSERT_NE(picture, nullptr);
    GetParam().kind(*picture);

    // Corner 0 is used as the low x and y and corner 2 as the high ones, so two opposite corners
    // are enough to describe the box.
    const auto frame = picture->rectTransform().GetWorldCorners();
    for (const Image* image : Under<Image>(picture)) {
        // Images that draw nothing may lie outside the picture.
        if (!image->enabled() || image->color.a <= 0.0f) continue;
        for (const Vec2& corner : image->gameObject().rectTransform().GetWorldCorners()) {
            // Half a unit of slack allows for rounding in the layout.
            EXPECT_TRUE(corner.x >= frame[0].x - 0.5f && corner.x <= frame[2].x + 0.5f &&
                        corner.y >= frame[0].y - 0.5f && corner.y <= frame[2].y + 0.5f)
                << image->gameObject().Path() << " reaches past the picture";
        }
    }
}

TEST_P(HelpPagesTest, EveryTextFitsItsBox) {
    OpenHelp();
    // Built from the scene as it stands after OpenHelp(), so it holds the texts and box sizes of
    // the open page.
    const DrawList frame = DrawListBuilder::Build(app->scene());
    // What the help card covers is drawn after the card itself.
    const GameObject* cardObject = app->scene().Find("Canvas/Help/Content/Card");
    ASSERT_NE(cardObject, nullptr);
    const Vec2 cardSize = cardObject->rectTransform().Size();
    const auto card =
        std::find_if(frame.commands.begin(), frame.commands.end(), [&](const auto& c) {
            // Draw commands are matched by shape and exact size here: the first rounded rectangle
            // as large as the card is taken for it.
            return c.kind == DrawCommand::Kind::RoundedRect && c.size == cardSize;
        });
    ASSERT_NE(card, frame.commands.end());
    Measure measure;
    int texts = 0;
    // Starts at the card, which leaves out the texts of the game screen drawn beneath it.
    for (auto command = card; command != frame.commands.end(); ++command) {
        if (command->kind != DrawCommand::Kind::Text || command->color.a <= 0.0f) continue;
        ++texts;
        const Vec2 size = measure.Size(*command);
        // Size() gives zeros for a text without a bitmap, and zeros would pass both fit checks
        // below.
        EXPECT_GT(size.x, 0.0f) << command->text;
        EXPECT_LE(size.x, command->size.x + 0.5f) << '"' << command->text << "\" is too wide";
        EXPECT_LE(size.y, command->size.y + 0.5f) << '"' << command->text << "\" is too tall";
    }
    // Without a lower bound the test would pass on a page that draws no text.
    EXPECT_GE(texts, 5) << "the title, three texts and the close button at least";
}

INSTANTIATE_TEST_SUITE_P(EveryGame, HelpPagesTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return info.param.game; });

}  // namespace
}  // namespace brickyard
