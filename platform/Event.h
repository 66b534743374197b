#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/Object.h"

namespace brickyard {

// Identifies one subscription so that it can be removed again.
using Subscription = std::uint64_t;

// A multicast list of handlers. Handlers run synchronously, in subscription order,
// inside Raise. Handlers may subscribe or unsubscribe (themselves included) while the
// event is being raised: a raise calls only the handlers that existed when it began
// and that are still subscribed when their turn comes.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Subscription Subscribe(Handler handler) { return Add(std::move(handler), std::nullopt); }

    // The subscription ends by itself when `owner` is destroyed.
    Subscription Subscribe(Handler handler, const Object& owner) {
        return Add(std::move(handler), owner.LifeToken());
    }

    void Unsubscribe(Subscription id) {
        for (auto& entry : entries_) {
            if (entry->id == id) entry->removed = true;
        }
        Compact();
    }

    void Clear() {
        for (auto& entry : entries_) entry->removed = true;
        Compact();
    }

    void Raise(Args... args) {
        ++raising_;
        struct Guard {
            Event* self;
            ~Guard() {
                --self->raising_;
                self->Compact();
            }
        } guard{this};
        // No copy of the list: while a raise runs, entries are only marked as removed and
        // new ones go to the end, past `count`. Each entry lives on the heap, so the
        // handler being called stays put when the list grows.
        const std::size_t count = entries_.size();
        for (std::size_t i = 0; i < count; ++i) {
            Entry& entry = *entries_[i];
            if (entry.Live()) entry.handler(args...);
        }
    }

    void operator()(Args... args) { Raise(args...); }

    std::size_t Count() const {
        std::size_t count = 0;
        for (const auto& entry : entries_) count += entry->Live() ? 1 : 0;
        return count;
    }
    bool HasSubscribers() const { return Count() > 0; }

private:
    struct Entry {
        Subscription id;
        Handler handler;
        std::optional<std::weak_ptr<const void>> owner;
        bool removed = false;
        bool Live() const { return !removed && !(owner && owner->expired()); }
    };

    Subscription Add(Handler handler, std::optional<std::weak_ptr<const void>> owner) {
        // Owners die without unsubscribing; drop their entries here so a long-lived event
        // does not grow by one dead entry per short-lived listener.
        Compact();
        const Subscription id = ++nextId_;
        entries_.push_back(
            std::make_unique<Entry>(Entry{id, std::move(handler), std::move(owner)}));
        return id;
    }

    void Compact() {
        if (raising_ > 0) return;
        std::erase_if(entries_, [](const auto& entry) { return !entry->Live(); });
    }

    std::vector<std::unique_ptr<Entry>> entries_;
    Subscription nextId_ = 0;
    int raising_ = 0;
};

}  // namespace brickyard
