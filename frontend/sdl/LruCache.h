#pragma once

#include <cstddef>
#include <list>
#include <map>
#include <utility>

namespace brickyard {

// A map that keeps at most `capacity` entries and drops the least recently used one
// first. Textures and fonts live in these, so an animation that walks through many
// sizes cannot grow the cache without bound.
template <typename Key, typename Value>
class LruCache {
public:
    explicit LruCache(std::size_t capacity) : capacity_(capacity == 0 ? 1 : capacity) {}

    // The cached value, marked as just used; nullptr when absent.
    Value* Find(const Key& key) {
        auto found = index_.find(key);
        if (found == index_.end()) return nullptr;
        entries_.splice(entries_.begin(), entries_, found->second);
        return &found->second->second;
    }

    Value& Insert(const Key& key, Value value) {
        if (auto* existing = Find(key)) {
            *existing = std::move(value);
            return *existing;
        }
        entries_.emplace_front(key, std::move(value));
        index_.emplace(key, entries_.begin());
        while (entries_.size() > capacity_) {
            index_.erase(entries_.back().first);
            entries_.pop_back();
        }
        return entries_.front().second;
    }

    void Clear() {
        index_.clear();
        entries_.clear();
    }

    std::size_t Size() const { return entries_.size(); }

private:
    using Entry = std::pair<Key, Value>;

    std::size_t capacity_;
    std::list<Entry> entries_;  // most recently used first
    std::map<Key, typename std::list<Entry>::iterator> index_;
};

}  // namespace brickyard
