/*
 * Checks stored values against ranges and words the first fault found. Scopes push the path of the
 * member being read, the checks join their own member name to it through Place, and why_ keeps the
 * resulting sentence. Once why_ is filled the later checks do nothing, so the message names the
 * earliest fault in the order of the calls.
 */
#include "framework/RangeCheck.h"

#include <cmath>
#include <sstream>
#include <utility>

namespace brickyard {

namespace {

// Whole numbers go through an integer because a stream would shorten them: 1234567 would read
// 1.23457e+06. The 1e18 bound keeps the cast inside 64 bits; fractions, infinities and NaN take
// the stream.
std::string Written(double value) {
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e18) {
        return std::to_string(static_cast<std::int64_t>(value));
    }
    std::ostringstream out;
    out << value;
    return out.str();
}

}  // namespace

// NaN fails both comparisons and is therefore refused. Equal bounds are worded as one number, "4"
// rather than "4 to 4".
RangeCheck::Values RangeCheck::Values::Between(std::int64_t lo, std::int64_t hi) {
    const auto low = static_cast<double>(lo);
    const auto high = static_cast<double>(hi);
    return {[low, high](double v) { return v >= low && v <= high; },
            lo == hi ? std::to_string(lo) : std::to_string(lo) + " to " + std::to_string(hi)};
}

RangeCheck::Values RangeCheck::Values::AtLeast(std::int64_t lo) {
    const auto low = static_cast<double>(lo);
    return {[low](double v) { return v >= low; }, std::to_string(lo) + " or more"};
}

// Both ranges are captured by copy, so temporaries may be passed in.
RangeCheck::Values RangeCheck::Values::Either(const Values& first, const Values& second) {
    return {[first, second](double v) { return first.Holds(v) || second.Holds(v); },
            first.text + " or " + second.text};
}

// Compared exactly and without wrapping: 360 and -90 are refused.
RangeCheck::Values RangeCheck::Values::QuarterTurns() {
    return {[](double v) { return v == 0.0 || v == 90.0 || v == 180.0 || v == 270.0; },
            "0, 90, 180 or 270 degrees"};
}

// The full path is built from the enclosing scope before it is pushed, so each entry is complete
// in itself.
RangeCheck::Scope::Scope(RangeCheck& check, std::string member) : check_(check) {
    check_.places_.push_back(check_.Place(member));
}

RangeCheck::Scope::Scope(RangeCheck& check, std::string member, std::size_t index) : check_(check) {
    check_.places_.push_back(check_.Place(member) + "[" + std::to_string(index) + "]");
}

// Drops the last entry, whichever scope pushed it, so scopes must end in the reverse order of
// their making, as nested locals do.
RangeCheck::Scope::~Scope() {
    check_.places_.pop_back();
}

// Inside "fieldSaves[2]", "field" gives "fieldSaves[2].field"; an empty member names the scope
// itself.
std::string RangeCheck::Place(std::string_view member) const {
    if (places_.empty()) return std::string(member);
    if (member.empty()) return places_.back();
    return places_.back() + "." + std::string(member);
}

void RangeCheck::Check(std::string_view member, double value, const Values& range) {
    if (!Passed() || range.Holds(value)) return;
    why_ = Place(member) + " is " + Written(value) + ", not " + range.text;
}

// The loop ends at the first fault: 3, 0, 12 against 1 to 10 reports "[1] is 0" and never reaches
// the 12.
void RangeCheck::CheckEach(std::string_view member, const std::vector<std::int32_t>& values,
                           const Values& range) {
    for (std::size_t i = 0; i < values.size() && Passed(); ++i) {
        if (!range.Holds(values[i])) {
            why_ = Place(member) + "[" + std::to_string(i) + "] is " + Written(values[i]) +
                   ", not " + range.text;
        }
    }
}

void RangeCheck::CheckEach(std::string_view member, const std::vector<float>& values,
                           const Values& range) {
    for (std::size_t i = 0; i < values.size() && Passed(); ++i) {
        if (!range.Holds(values[i])) {
            why_ = Place(member) + "[" + std::to_string(i) + "] is " + Written(values[i]) +
                   ", not " + range.text;
        }
    }
}

void RangeCheck::CheckCount(std::string_view member, std::size_t count, std::size_t expected) {
    if (!Passed() || count == expected) return;
    why_ = Place(member) + " holds " + std::to_string(count) + " values, not " +
           std::to_string(expected);
}

// The ": " keeps why_ from being empty even when no words are given, so Passed() turns false.
void RangeCheck::Fail(std::string_view member, const std::string& what) {
    if (Passed()) why_ = Place(member) + ": " + what;
}

}  // namespace brickyard
