#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "framework/JsonTextWriter.h"
#include "platform/Json.h"

namespace brickyard {

// The part of an undo list that does not depend on what a point holds: how much of it
// the store already holds, and reading the stored points only when they are needed.
//
// A record read at launch leaves its stored points in the store (deferred): pushes and
// step backs over points of this run, and clears, work without them. The first step
// back over a stored point, or a look at the whole list, reads them, through the load
// that the record installs for all of its lists at once (they stay the same length).
class UndoHistoryBase {
public:
    virtual ~UndoHistoryBase() = default;

    // Counted without reading the stored points; named as a vector's, for the games.
    std::size_t Size() const { return deferred_ + TailSize(); }
    bool empty() const { return Size() == 0; }

    // Points at the front that the store holds as they are.
    std::size_t Unchanged() const { return unchanged_; }
    // Whether the store's points differ from these.
    bool NeedsWrite() const { return unchanged_ != stored_ || unchanged_ != Size(); }
    // The store now holds every point as it is.
    void MarkStored() { unchanged_ = stored_ = Size(); }
    // A write marked stored was refused after all: the store holds the points read at
    // launch (never written over since) and, after them, points of this run it cannot be
    // trusted with, so the next write rewrites those.
    void DoubtStored() {
        unchanged_ = deferred_;
        stored_ = kUnknown;
    }
    // The store holds `count` points the record has not read; `load` reads them.
    void Defer(std::size_t count, std::function<void()> load) {
        deferred_ = unchanged_ = stored_ = count;
        load_ = std::move(load);
    }
    bool IsDeferred() const { return deferred_ > 0; }

    // Compact JSON of one point; only points of this run (index >= Unchanged()) while
    // the stored ones are deferred.
    virtual std::string PointText(std::size_t index) const = 0;
    // Reads the stored points (each one's text, in order; the store's items after them
    // are this run's points, written since) into a list set aside; false, with the
    // reason, when one cannot be read or fewer are stored than the launch counted.
    virtual bool Stage(const std::vector<std::string>& texts, std::string& why) = 0;
    // Puts the staged points in front of those of this run.
    virtual void Unstage() = 0;
    // Drops every point; nothing left to read.
    virtual void Clear() = 0;

protected:
    virtual std::size_t TailSize() const = 0;
    // Reads the stored points if they are still deferred (and the load can).
    void Load() const {
        if (deferred_ > 0 && load_) load_();
    }
    void LowerUnchanged() {
        if (unchanged_ > Size()) unchanged_ = Size();
    }
    // None of the points is the store's any longer; `stored` it still holds.
    void ForgetStored(std::size_t stored) {
        deferred_ = 0;
        unchanged_ = 0;
        stored_ = stored;
    }

    // Only the load changes this from a reading accessor.
    mutable std::size_t deferred_ = 0;
    std::size_t unchanged_ = 0;
    std::size_t stored_ = 0;
    static constexpr std::size_t kUnknown = static_cast<std::size_t>(-1);
    std::function<void()> load_;
};

// One undo list of a record, oldest point first. It reads and writes as a JSON array of
// its points; the record is written in parts with each point an item of its own.
template <class T>
class UndoHistory final : public UndoHistoryBase {
public:
    using value_type = T;

    // Every point, read from the store first if need be.
    const std::vector<T>& Items() const {
        Load();
        return tail_;
    }
    // Replaces every point (a record read whole); none of them is in the store's parts.
    void Assign(std::vector<T> items) {
        tail_ = std::move(items);
        ForgetStored(0);
    }

    void Push(T point) { tail_.push_back(std::move(point)); }
    // The last point, removed; nullopt when there is none (or it cannot be read).
    std::optional<T> Pop() {
        if (tail_.empty()) Load();
        if (tail_.empty()) return std::nullopt;
        T last = std::move(tail_.back());
        tail_.pop_back();
        LowerUnchanged();
        return last;
    }
    void Clear() override {
        tail_.clear();
        staged_.clear();
        ForgetStored(stored_);
    }

    std::string PointText(std::size_t index) const override {
        if (deferred_ > 0) return JsonTextWriter::Write(tail_.at(index - deferred_));
        return JsonTextWriter::Write(tail_.at(index));
    }

    bool Stage(const std::vector<std::string>& texts, std::string& why) override {
        staged_.clear();
        if (texts.size() < deferred_) {
            why = "the undo history holds " + std::to_string(texts.size()) + " of its " +
                  std::to_string(deferred_) + " points";
            return false;
        }
        staged_.reserve(deferred_ + tail_.size());
        for (std::size_t i = 0; i < deferred_; ++i) {
            T point{};
            if (!TryFromJsonText(texts[i], point, why)) {
                why = "undo point " + std::to_string(i) + ": " + why;
                staged_.clear();
                return false;
            }
            staged_.push_back(std::move(point));
        }
        return true;
    }

    void Unstage() override {
        for (auto& point : tail_) staged_.push_back(std::move(point));
        tail_ = std::move(staged_);
        staged_.clear();
        deferred_ = 0;
    }

private:
    std::size_t TailSize() const override { return tail_.size(); }

    // The points of this run while the stored ones are deferred; all of them after.
    std::vector<T> tail_;
    std::vector<T> staged_;
};

// Collects a record's undo lists in the order its Visit lists them.
struct UndoHistoryCollector {
    std::vector<UndoHistoryBase*> found;

    template <class T>
    void operator()(const char*, T& member) {
        if constexpr (std::is_base_of_v<UndoHistoryBase, T>) found.push_back(&member);
    }
};

}  // namespace brickyard
