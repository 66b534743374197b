#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace brickyard {

// Finds the first value of a stored record that its game could never have made, and
// says where it sits: "fieldSaves[2].field[7] is 99999, not 1 to 10". Stored text is
// outside input: a record that reads as JSON but holds such a value is as damaged as one
// that does not read.
class RangeCheck {
public:
    // What one stored value may be: a test and its words. An empty test takes anything.
    struct Values {
        std::function<bool(double)> holds;
        std::string text;

        bool Holds(double value) const { return !holds || holds(value); }
        // lo to hi, both included.
        static Values Between(std::int64_t lo, std::int64_t hi);
        // lo or more.
        static Values AtLeast(std::int64_t lo);
        // Either of two ranges ("0 or 1 to 10").
        static Values Either(const Values& first, const Values& second);
        // 0, 90, 180 or 270 degrees.
        static Values QuarterTurns();
    };

    // Checks made inside `member` (and inside item `index` of it) name it in their place.
    class Scope {
    public:
        Scope(RangeCheck& check, std::string member);
        Scope(RangeCheck& check, std::string member, std::size_t index);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        RangeCheck& check_;
    };

    void Check(std::string_view member, double value, const Values& range);
    void CheckEach(std::string_view member, const std::vector<std::int32_t>& values,
                   const Values& range);
    void CheckEach(std::string_view member, const std::vector<float>& values, const Values& range);
    // A list whose length is fixed by the game (a ring's slots, one turn per figure).
    void CheckCount(std::string_view member, std::size_t count, std::size_t expected);
    // A fault a rule of the game found itself, said in its own words.
    void Fail(std::string_view member, const std::string& what);

    bool Passed() const { return why_.empty(); }
    // Where and what the first value out of range is; empty when none is.
    const std::string& Why() const { return why_; }

private:
    std::string Place(std::string_view member) const;

    std::vector<std::string> places_;
    std::string why_;
};

}  // namespace brickyard
