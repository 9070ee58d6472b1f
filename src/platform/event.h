#pragma once
// An event: a list of handlers that receive the sender and one argument record.
//
// Raising with no handlers does nothing and costs one emptiness test. A handler may
// unsubscribe itself (or any other handler) while it is being called; a handler subscribed
// during a raise is first called by the next raise. Not synchronised: an event belongs to
// one thread at a time, like the object that owns it.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace quorvane {

// Identifies one subscription; 0 is never handed out, so it can mean "not subscribed".
using SubscriptionId = std::uint64_t;

template <typename Sender, typename Args>
class Event {
  public:
    using Handler = std::function<void(Sender& sender, const Args& args)>;

    [[nodiscard]] SubscriptionId Subscribe(Handler handler) {
        const SubscriptionId id = ++lastId_;
        slots_.push_back({id, std::make_shared<const Handler>(std::move(handler))});
        return id;
    }

    // Returns whether the subscription was present. Unknown ids, 0 included, are ignored.
    bool Unsubscribe(SubscriptionId id) {
        for (Slot& slot : slots_) {
            if (slot.id == id && slot.handler) {
                slot.handler.reset();
                if (raising_ == 0) {
                    Compact();
                }
                return true;
            }
        }
        return false;
    }

    [[nodiscard]] bool HasSubscribers() const {
        for (const Slot& slot : slots_) {
            if (slot.handler) {
                return true;
            }
        }
        return false;
    }

    void Raise(Sender& sender, const Args& args) {
        if (slots_.empty()) {
            return;
        }
        ++raising_;
        // Index loop and a held copy of the handler: handlers may add or drop subscriptions.
        const std::size_t count = slots_.size();
        for (std::size_t i = 0; i < count; ++i) {
            std::shared_ptr<const Handler> handler = slots_[i].handler;
            if (handler) {
                (*handler)(sender, args);
            }
        }
        if (--raising_ == 0) {
            Compact();
        }
    }

  private:
    struct Slot {
        SubscriptionId id;
        std::shared_ptr<const Handler> handler;
    };

    void Compact() {
        std::erase_if(slots_, [](const Slot& slot) { return !slot.handler; });
    }

    std::vector<Slot> slots_;
    SubscriptionId lastId_ = 0;
    int raising_ = 0;
};

}  // namespace quorvane
