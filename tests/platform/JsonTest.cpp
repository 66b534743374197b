/*
 * Pins how types that describe themselves through a Visit template are turned into JSON text and
 * back. Visit hands each member's name and a reference to a visitor, so the sample types here need
 * no other code to go through ToJsonText and FromJsonText. Later tests check that read errors
 * carry the path of the member at fault, and that ParseJson holds to a nesting limit.
 */
#include <gtest/gtest.h>

#include "platform/Json.h"

namespace brickyard {
namespace {

// Enumerators travel as their numbers: B shows up as 1 in the expected texts.
enum class Kind { A = 0, B = 1 };

struct Inner {
    int value = 0;
    std::string label;
    template <class V>
    void Visit(V& v) {
        v("value", value);
        v("label", label);
    }
    bool operator==(const Inner&) const = default;
};

struct Base {
    int score = 0;
    std::vector<int> field;
    template <class V>
    void Visit(V& v) {
        v("score", score);
        v("field", field);
    }
};

struct Derived : Base {
    bool flag = false;
    float ratio = 0.5f;
    Kind kind = Kind::A;
    std::vector<Inner> items;
    template <class V>
    void Visit(V& v) {
        // The place of this call puts score and field ahead of the derived members in the text.
        Base::Visit(v);
        v("flag", flag);
        v("ratio", ratio);
        v("kind", kind);
        v("items", items);
    }
};

TEST(JsonTest, WritesMembersInDeclarationOrderBaseFirst) {
    Derived d;
    d.score = 3;
    d.field = {0, 2};
    d.items = {{1, "x"}};
    d.kind = Kind::B;
    EXPECT_EQ(ToJsonText(d),
              R"({"score":3,"field":[0,2],"flag":false,"ratio":0.5,"kind":1,"items":[{"value":1,"label":"x"}]})");
}

TEST(JsonTest, AbsentMembersKeepDefaultsAndUnknownOnesAreIgnored) {
    Derived d;
    // The unknown member holds a whole object, which has to be skipped as a unit; the item lacks a
    // label and keeps the empty default.
    FromJsonText(R"({"score":9,"later":{"x":1},"items":[{"value":4}]})", d);
    EXPECT_EQ(d.score, 9);
    EXPECT_TRUE(d.field.empty());
    EXPECT_FLOAT_EQ(d.ratio, 0.5f);
    ASSERT_EQ(d.items.size(), 1u);
    EXPECT_EQ(d.items[0], (Inner{4, ""}));
}

TEST(JsonTest, RoundTripGivesTheSameText) {
    // Comparing texts works because the members stand in Visit order without spaces and 0.25 has
    // an exact binary form.
    const std::string text =
        R"({"score":7,"field":[1,0,4],"flag":true,"ratio":0.25,"kind":1,"items":[{"value":-3,"label":"ü"}]})";
    Derived d;
    FromJsonText(text, d);
    EXPECT_EQ(ToJsonText(d), text);
}

TEST(JsonTest, WrongTypesAndBrokenTextAreErrorsNamingTheMember) {
    // Each mention is a substring of the expected message, down to an index such as field[1].
    // 4294967296 is 2^32, too large for an int, and neither true for an int nor 1 for a bool is
    // converted.
    const struct {
        const char* text;
        const char* mentions;
    } cases[] = {
        {R"({"score":"3"})", "score"},
        {R"({"field":{"a":1}})", "field"},
        {R"({"field":[1,"x"]})", "field[1]"},
        {R"({"items":[{"value":true}]})", "items[0].value"},
        {R"({"score":4294967296})", "score"},
        {R"({"flag":1})", "flag"},
        {R"({"score":3,"fie)", "malformed"},
        {R"([1,2])", "record"},
    };
    for (const auto& c : cases) {
        Derived d;
        try {
            FromJsonText(c.text, d);
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const JsonReadError& e) {
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
        }
    }
}

// Nested(2, "x") gives "[[x]]".
std::string Nested(int depth, const std::string& inside = "") {
    return std::string(static_cast<std::size_t>(depth), '[') + inside +
           std::string(static_cast<std::size_t>(depth), ']');
}

TEST(JsonTest, ParseRefusesNestingPastTheLimitBeforeParsing) {
    // An object counts as a level like an array, so one object around kMaxJsonDepth - 1 arrays is
    // exactly at the limit. The unclosed case keeps just the opening brackets.
    const struct {
        const char* name;
        std::string text;
        bool parses;
    } cases[] = {
        {"at the limit", Nested(kMaxJsonDepth), true},
        {"objects and arrays at the limit", "{\"a\":" + Nested(kMaxJsonDepth - 1) + "}", true},
        {"one past the limit", Nested(kMaxJsonDepth + 1), false},
        {"one past the limit, unclosed", Nested(kMaxJsonDepth + 1).substr(0, kMaxJsonDepth + 1),
         false},
        {"100,000 deep", Nested(100000), false},
        {"brackets inside a string do not count", Nested(2, "\"" + std::string(1000, '[') + "\""),
         true},
        {"an escaped quote does not end the string",
         Nested(1, R"("\")" + std::string(100, '[') + "\""), true},
        {"sibling arrays do not add up",
         "[" + std::string(200, ' ') + Nested(40) + "," + Nested(40) + "]", true},
        {"malformed", "[1,", false},
    };
    for (const auto& c : cases) {
        if (c.parses) {
            EXPECT_NO_THROW(ParseJson(c.text)) << c.name;
        } else {
            EXPECT_THROW(ParseJson(c.text), JsonReadError) << c.name;
        }
    }
}

TEST(JsonTest, ReadingDeeplyNestedTextIsAReadError) {
    Derived d;
    EXPECT_THROW(FromJsonText("{\"later\":" + Nested(100000) + ",\"score\":1}", d), JsonReadError);
    // The score follows the deep value in the text, and the refusal leaves the target at its
    // default.
    EXPECT_EQ(d.score, 0);
}

}  // namespace
}  // namespace brickyard
