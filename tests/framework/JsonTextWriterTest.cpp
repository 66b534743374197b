/*
 * Checks that JsonTextWriter, which turns a record straight into text, gives exactly the bytes
 * that building a Json document and dumping it would give. The test records describe themselves
 * through a Visit method that hands member names and values to a visitor, and LibraryText provides
 * the reference. The cases cover number limits, nesting, awkward strings and the real stored
 * types.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "framework/GameState.h"
#include "framework/JsonTextWriter.h"
#include "framework/LastChance.h"
#include "framework/ThemePreset.h"
#include "framework/UserProgress.h"
#include "platform/Json.h"

namespace brickyard {
namespace {

// What the document route writes, which the direct writer must match byte for byte.
template <class T>
std::string LibraryText(const T& record) {
    // -1 keeps the output on one line, false leaves non-ASCII characters unescaped, and replace
    // puts U+FFFD for invalid UTF-8 where the default would throw.
    return ToJson(record).dump(-1, ' ', false, Json::error_handler_t::replace);
}

struct Inner {
    std::vector<float> turns;
    std::string label;
    template <class V>
    void Visit(V& v) {
        v("turns", turns);
        v("label", label);
    }
};

// Holds values at which a shortcut would show: the int64 maximum does not survive a trip through
// double, 4000000000 is beyond int32, and -0.0f has a sign to lose.
struct Mixed {
    std::int32_t low = std::numeric_limits<std::int32_t>::min();
    std::int64_t wide = std::numeric_limits<std::int64_t>::max();
    std::uint32_t unsignedValue = 4000000000u;
    float turn = 0.1f;
    double precise = 1.0 / 3.0;
    bool on = true;
    LastChanceType kind = LastChanceType::Explosion;
    std::vector<Inner> inners = {{{90.0f, -0.0f, 1e30f, 2.5e-8f}, "a"}, {{}, ""}};
    std::vector<std::vector<std::int32_t>> nested = {{}, {1, -2}, {}};
    Inner one{{270.0f}, "x"};
    template <class V>
    void Visit(V& v) {
        v("low", low);
        v("wide", wide);
        v("unsignedValue", unsignedValue);
        v("turn", turn);
        v("precise", precise);
        v("on", on);
        v("kind", kind);
        v("inners", inners);
        v("nested", nested);
        v("one", one);
    }
};

TEST(JsonTextWriterTest, WritesWhatTheLibraryWritesForEveryKindOfMember) {
    Mixed mixed;
    EXPECT_EQ(JsonTextWriter::Write(mixed), LibraryText(mixed));
    Inner empty;
    EXPECT_EQ(JsonTextWriter::Write(empty), LibraryText(empty));
}

TEST(JsonTextWriterTest, TextsNeedingEscapesAreWrittenAsTheLibraryEscapesThem) {
    // The text with a nul passes its length, 12, because the constructor from a plain literal
    // would stop at the nul. The broken one holds bytes that no valid UTF-8 contains and ends
    // inside a two-byte sequence.
    const std::string texts[] = {
        "plain",
        "quote \" and backslash \\",
        "line\nbreak\ttab\r\b\f",
        std::string("nul \0 inside", 12),
        "\x01\x1f control",
        "delete \x7f",
        "caf\xc3\xa9 \xe2\x82\xac",
        "broken \xff\xfe utf-8 \xc3",
        "/slash/",
        "",
    };
    for (const auto& text : texts) {
        Inner record{{}, text};
        EXPECT_EQ(JsonTextWriter::Write(record), LibraryText(record)) << text;
    }
}

TEST(JsonTextWriterTest, StoredRecordsMatchTheLibrary) {
    GameState state;
    state.SetScore(40);
    state.SetField({0, 2, 4, 8});
    state.SetNextBricks({1});
    state.SaveGameState();
    state.SetScore(-7);
    state.SetThemeId("Get11\"Night\"");
    state.SetIsGameOver(true);
    EXPECT_EQ(JsonTextWriter::Write(state), LibraryText(state));

    GameState fresh;
    EXPECT_EQ(JsonTextWriter::Write(fresh), LibraryText(fresh));

    ThemePreset theme = ThemePreset::Fallback();
    theme.name = "Theme";
    theme.spriteColors.push_back(Color{1, 0, 0, 0.5f});
    EXPECT_EQ(JsonTextWriter::Write(theme), LibraryText(theme));
}

}  // namespace
}  // namespace brickyard
