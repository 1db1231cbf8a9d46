#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Event.h"

using engine::Connection;
using engine::Event;
using engine::OwnedEvent;

namespace {

struct Listener {
    std::vector<std::string>* Journal;
    std::string Name;
    void OnTurned(int card) { Journal->push_back(Name + std::to_string(card)); }
};

TEST(Event, StartsWithOneEmptyCallbackAndCallsInSubscriptionOrder) {
    Event<int> turned;
    // A fresh event already counts its one empty callback, so the counts in these tests are the
    // live subscriptions plus one: two listeners below give 3.
    EXPECT_EQ(turned.Count(), 1u);
    turned.Raise(0);  // nothing subscribed: still safe
    std::vector<std::string> j;
    Listener a{&j, "a"}, b{&j, "b"};
    turned.Subscribe(&a, &Listener::OnTurned);
    turned.Subscribe(&b, &Listener::OnTurned);
    turned.Raise(7);
    EXPECT_EQ(j, (std::vector<std::string>{"a7", "b7"}));
    EXPECT_EQ(turned.Count(), 3u);
}

TEST(Event, DoubleSubscribeRunsTwiceAndOneUnsubscribeRemovesOne) {
    Event<int> turned;
    std::vector<std::string> j;
    Listener a{&j, "a"}, b{&j, "b"};
    turned.Subscribe(&a, &Listener::OnTurned);
    turned.Subscribe(&b, &Listener::OnTurned);
    turned.Subscribe(&a, &Listener::OnTurned);
    // The list is a, b, a. Taking the last a leaves a, b; taking the first would leave b, a and
    // journal "b1" before "a1".
    turned.Unsubscribe(&a, &Listener::OnTurned);  // the last equal one goes
    turned.Raise(1);
    EXPECT_EQ(j, (std::vector<std::string>{"a1", "b1"}));
    turned.Unsubscribe(&a, &Listener::OnTurned);
    turned.Unsubscribe(&a, &Listener::OnTurned);  // nothing left to remove: harmless
    j.clear();
    turned.Raise(2);
    EXPECT_EQ(j, std::vector<std::string>{"b2"});
    EXPECT_EQ(turned.Count(), 2u);
}

TEST(Event, ChangesDuringARaiseAffectOnlyTheNextRaise) {
    Event<> fired;
    std::vector<std::string> j;
    auto late = [&] { j.push_back("late"); };
    int marker = 0;
    // The first argument serves as the key for removal. The addresses of marker, j and late are
    // used here simply because they differ from each other.
    fired.Subscribe(&marker, [&] {
        j.push_back("first");
        fired.Subscribe(&j, late);
        fired.Unsubscribe(&marker);  // removes itself
    });
    fired.Subscribe(&late, [&] { j.push_back("second"); });
    // This raise keeps to the list as it stood at the start: late is already subscribed but does
    // not run, and second still runs after marker was removed.
    fired.Raise();
    EXPECT_EQ(j, (std::vector<std::string>{"first", "second"}));
    j.clear();
    fired.Raise();
    EXPECT_EQ(j, (std::vector<std::string>{"second", "late"}));
}

TEST(Event, ExceptionStopsTheRaiseAndReachesTheRaiser) {
    Event<> fired;
    std::vector<std::string> j;
    int a = 0, b = 0;
    fired.Subscribe(&a, [&] { throw std::runtime_error("handler failed"); });
    fired.Subscribe(&b, [&] { j.push_back("after"); });
    EXPECT_THROW(fired.Raise(), std::runtime_error);
    EXPECT_TRUE(j.empty());
}

TEST(Event, FreeFunctionsAndConcurrentSubscribersAllLand) {
    static int calls = 0;
    Event<> fired;
    // The plus turns the lambda into a plain function pointer. That needs a lambda without
    // captures, which is why calls is static.
    fired.Subscribe(+[] { ++calls; });
    std::vector<int> owners(400);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            // Thread t uses elements t * 100 to t * 100 + 99, so thread 3 takes 300 to 399 and no
            // two subscriptions share an owner address.
            for (int i = 0; i < 100; ++i) fired.Subscribe(&owners[t * 100 + i], [] {});
        });
    }
    for (auto& th : threads) th.join();
    // One empty callback, the free function and 4 * 100 thread subscriptions make 402. A lost
    // update between threads would lower it.
    EXPECT_EQ(fired.Count(), 402u);
    fired.Raise();
    EXPECT_EQ(calls, 1);
}

TEST(Event, AConnectionRemovesItsOwnCallbackWhenResetReplacedOrDestroyed) {
    Event<int> turned;
    std::vector<std::string> j;
    Listener a{&j, "a"}, b{&j, "b"};
    turned.Subscribe(&a, &Listener::OnTurned);  // an equal callback the connection must leave
    Connection first = turned.Connect(&a, &Listener::OnTurned);
    Connection second = turned.Connect([&](int card) { j.push_back("f" + std::to_string(card)); });
    {
        // The inner block ends this connection before the second raise, so the journal holds "b1"
        // but no "b2".
        Connection scoped = turned.Connect(&b, &Listener::OnTurned);
        turned.Raise(1);
    }
    turned.Raise(2);
    EXPECT_EQ(j, (std::vector<std::string>{"a1", "a1", "f1", "b1", "a2", "a2", "f2"}));

    Connection moved = std::move(first);
    EXPECT_FALSE(first.Connected());
    first.Reset();  // an empty connection removes nothing
    // The four are the empty callback, the plain subscription of a, the connection now held by
    // moved, and second.
    EXPECT_EQ(turned.Count(), 4u);
    // The old connection's callback for a goes, but the equal plain subscription stays, so raise 3
    // journals "a3" once and then "b3" at the end.
    moved = turned.Connect(&b, &Listener::OnTurned);        // replacing ends the old subscription
    turned.Unsubscribe(static_cast<const void*>(nullptr));  // matches no connected callback
    j.clear();
    turned.Raise(3);
    EXPECT_EQ(j, (std::vector<std::string>{"a3", "f3", "b3"}));
    second.Reset();
    second.Reset();
    moved.Reset();
    EXPECT_EQ(turned.Count(), 2u);
}

TEST(Event, ACallbackMayEndItsOwnConnectionAndOutliveTheEvent) {
    std::vector<std::string> j;
    // Declared outside the block so that it is destroyed after the event it came from.
    Connection outlives;
    {
        Event<> fired;
        // Declared before it is assigned because the callback captures it by reference and must
        // find the finished connection there when it runs.
        Connection once;
        once = fired.Connect([&] {
            j.push_back("once");
            once.Reset();
        });
        outlives = fired.Connect([&] { j.push_back("kept"); });
        fired.Raise();
        fired.Raise();
        EXPECT_EQ(fired.Count(), 2u);
    }
    // Connected still answers true here, so it tells that a subscription is held, not that the
    // event still exists.
    EXPECT_TRUE(outlives.Connected());
    outlives.Reset();  // the event is gone: nothing to remove, nothing touched
    EXPECT_EQ(j, (std::vector<std::string>{"once", "kept", "kept"}));
}

// A list of 20,000 language buttons took 20 s to open when each subscription copied the whole
// list; 200,000 would take hours. The bound is a guard against that, not a speed figure.
TEST(Event, ManySubscriptionsAreAddedAndEndedInLinearTime) {
    constexpr int N = 200000;
    const auto start = std::chrono::steady_clock::now();
    Event<int> turned;
    long long sum = 0;
    std::vector<Connection> connections;
    connections.reserve(N);
    std::vector<int> owners(N);
    for (int i = 0; i < N; ++i) {
        if (i % 2 == 0) {
            connections.push_back(turned.Connect([&sum, i](int card) { sum += card * i; }));
        } else {
            turned.Subscribe(&owners[static_cast<size_t>(i)],
                             [&sum, i](int card) { sum += card * i; });
        }
    }
    EXPECT_EQ(turned.Count(), static_cast<size_t>(N) + 1);
    turned.Raise(1);
    EXPECT_EQ(sum, static_cast<long long>(N) * (N - 1) / 2);
    // Ended in the order made, as a closed list's buttons end theirs (each one searched for
    // through the list would be quadratic too); the last connection is kept.
    for (int i = 0; i + 2 < N; i += 2) connections[static_cast<size_t>(i) / 2].Reset();
    for (int i = 1; i < N; i += 2) turned.Unsubscribe(&owners[static_cast<size_t>(i)]);
    ASSERT_EQ(turned.Count(), 2u);
    sum = 0;
    turned.Raise(1);
    EXPECT_EQ(sum, N - 2);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took.count(), 20.0);
}

// Every card connects a member function and ends the connection when it goes: a whole game
// made the process grow by some 70 KB a game while the ended connections stayed in the index of
// identities. Ending them leaves nothing behind, and an identity's own subscription still ends
// by Unsubscribe.
TEST(Event, EndedMemberConnectionsLeaveNothingBehind) {
    Event<int> turned;
    std::vector<std::string> j;
    std::vector<Listener> cards(100, Listener{&j, "card"});
    Listener kept{&j, "kept"};
    turned.Subscribe(&kept, &Listener::OnTurned);
    for (int round = 0; round < 3; ++round) {
        std::vector<Connection> connections;
        for (Listener& card : cards)
            connections.push_back(turned.Connect(&card, &Listener::OnTurned));
        connections.push_back(turned.Connect(&kept, &Listener::OnTurned));
        EXPECT_EQ(turned.IdentityCount(), cards.size() + 1);
    }
    EXPECT_EQ(turned.IdentityCount(), 1u) << "only the subscription by identity";
    EXPECT_EQ(turned.Count(), 2u);
    turned.Unsubscribe(&kept, &Listener::OnTurned);
    EXPECT_EQ(turned.IdentityCount(), 0u);
    turned.Raise(1);
    EXPECT_TRUE(j.empty());
}

template <typename E>
concept Raisable = requires(const E& e) {
    e.Raise(1);
};

class Dealer {
public:
    static inline OwnedEvent<Dealer, int> Dealt;
    static void Deal(int cards) { Dealt.Raise(cards); }
};

TEST(Event, AnOwnedEventIsRaisedByItsOwnerAndOnlyHeardByOthers) {
    static_assert(Raisable<Event<int>>);
    static_assert(!Raisable<OwnedEvent<Dealer, int>>);
    static_assert(!Raisable<engine::EventSink<int>>);
    std::vector<std::string> j;
    Listener a{&j, "a"};
    {
        // Dealt is static and outlives the test, so the connection must end before a and j do.
        // Dealing 16 afterwards then reaches nobody.
        Connection heard = Dealer::Dealt.Connect(&a, &Listener::OnTurned);
        Dealer::Deal(12);
    }
    Dealer::Deal(16);
    EXPECT_EQ(j, std::vector<std::string>{"a12"});
    EXPECT_EQ(Dealer::Dealt.Count(), 1u);
}

}  // namespace
