#pragma once

#include <cstdint>
#include <initializer_list>
#include <type_traits>

namespace brickyard {

// The reasons that keep something stopped, one flag each: every holder sets and
// releases only its own, and the thing goes on only when no reason is left. A release
// by one holder (a booster disarmed, a merge of its own ended) therefore never restarts
// what another one still holds.
//
//     enum class Hold { Landing, Merge, ArmedUndo };
//     HoldSet<Hold> holds;
//     holds.Set(Hold::Landing, true);
//     if (!holds.Any()) Fall();
template <class Reason>
class HoldSet {
    static_assert(std::is_enum_v<Reason>);

public:
    void Set(Reason reason, bool held) {
        if (held) {
            bits_ |= Bit(reason);
        } else {
            bits_ &= ~Bit(reason);
        }
    }
    bool Holds(Reason reason) const { return (bits_ & Bit(reason)) != 0; }
    bool Any() const { return bits_ != 0; }
    bool AnyOf(std::initializer_list<Reason> reasons) const {
        for (const Reason reason : reasons) {
            if (Holds(reason)) return true;
        }
        return false;
    }
    void Release(std::initializer_list<Reason> reasons) {
        for (const Reason reason : reasons) Set(reason, false);
    }

private:
    static std::uint32_t Bit(Reason reason) {
        const auto index = static_cast<std::uint32_t>(reason);
        return std::uint32_t{1} << index;
    }

    std::uint32_t bits_ = 0;
};

}  // namespace brickyard
