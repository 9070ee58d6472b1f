/*
 * Pins down how an event treats its handlers, using an owner that raises it with an integer.
 * Handlers run in the order they subscribed, and the id from Subscribe removes its handler once.
 * The last two tests change the list from inside a running handler: a removal takes effect within
 * the same raise, while an addition waits for the next one.
 */
#include "platform/event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvane {
namespace {

struct Owner {
    Event<Owner, int> changed;
};

TEST(EventTest, RaiseWithoutHandlersDoesNothing) {
    Owner owner;
    EXPECT_FALSE(owner.changed.HasSubscribers());
    owner.changed.Raise(owner, 1);
}

TEST(EventTest, HandlersRunInSubscriptionOrderWithSenderAndArgs) {
    Owner owner;
    std::vector<std::string> calls;
    (void)owner.changed.Subscribe([&](Owner& s, int v) {
        EXPECT_EQ(&s, &owner);
        calls.push_back("a" + std::to_string(v));
    });
    (void)owner.changed.Subscribe([&](Owner&, int v) { calls.push_back("b" + std::to_string(v)); });
    owner.changed.Raise(owner, 7);
    EXPECT_EQ(calls, (std::vector<std::string>{"a7", "b7"}));
}

TEST(EventTest, UnsubscribedHandlerIsNotCalledAndUnknownIdsAreIgnored) {
    Owner owner;
    int calls = 0;
    const SubscriptionId id = owner.changed.Subscribe([&](Owner&, int) { ++calls; });
    EXPECT_TRUE(owner.changed.Unsubscribe(id));
    EXPECT_FALSE(owner.changed.Unsubscribe(id));
    EXPECT_FALSE(owner.changed.Unsubscribe(0));
    owner.changed.Raise(owner, 0);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(owner.changed.HasSubscribers());
}

TEST(EventTest, HandlerMayUnsubscribeItselfAndOthersWhileBeingCalled) {
    Owner owner;
    std::vector<std::string> calls;
    // Captured by reference because the handler is written before Subscribe has returned either
    // id; both are filled in by the time of the first raise.
    SubscriptionId self = 0;
    SubscriptionId later = 0;
    self = owner.changed.Subscribe([&](Owner& s, int) {
        calls.push_back("self");
        s.changed.Unsubscribe(self);
        s.changed.Unsubscribe(later);
    });
    later = owner.changed.Subscribe([&](Owner&, int) { calls.push_back("later"); });
    (void)owner.changed.Subscribe([&](Owner&, int) { calls.push_back("kept"); });
    owner.changed.Raise(owner, 0);
    owner.changed.Raise(owner, 0);
    // The first raise gives "self" and "kept", since "later" is removed before its turn; the
    // second gives only "kept".
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "kept", "kept"}));
}

TEST(EventTest, HandlerSubscribedDuringRaiseRunsFromTheNextRaise) {
    Owner owner;
    int added = 0;
    bool once = false;
    (void)owner.changed.Subscribe([&](Owner& s, int) {
        // Without this guard the second raise would add yet another handler.
        if (!once) {
            once = true;
            (void)s.changed.Subscribe([&](Owner&, int) { ++added; });
        }
    });
    owner.changed.Raise(owner, 0);
    EXPECT_EQ(added, 0);
    owner.changed.Raise(owner, 0);
    EXPECT_EQ(added, 1);
}

}  // namespace
}  // namespace quorvane
