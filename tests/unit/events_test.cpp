// Multicast events and the plugin's event bus: identity by receiver and method, order, exact types.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "plugin/base/ad_enums.h"
#include "plugin/base/event_manager.h"
#include "platform/core/events.h"
#include "platform/core/runtime.h"
#include "platform/ui/float_event_list.h"

namespace vh {
namespace {

using namespace VelmoraPlugin;

// Writes each call it gets to a log shared by several listeners, so one comparison checks who was
// called, with what value and in what order: "a" given 1 writes "a1" through OnValue and "aother1"
// through OnOther. The log is only borrowed and has to outlive the calls.
struct Listener {
  std::vector<std::string>* log;
  std::string name;
  void OnValue(int v) { log->push_back(name + std::to_string(v)); }
  void OnOther(int v) { log->push_back(name + "other" + std::to_string(v)); }
  void OnCompleted(const RewardedVideoCompletedEvent&) { log->push_back(name + ":completed"); }
  void OnAny(const GameEvent&) { log->push_back(name + ":any"); }
  void OnShowing(const RewardedVideoShowing&) { log->push_back(name + ":showing"); }
};

TEST(MulticastEventTest, RemovingAHandlerBuiltAnewFromTheSameReceiverAndMethodWorks) {
  std::vector<std::string> log;
  Listener a{&log, "a"}, b{&log, "b"};
  Event<int> e;
  e.Add(&a, &Listener::OnValue);
  e.Add(&b, &Listener::OnValue);
  // The same receiver with a second method is a subscription of its own. The removal below has to
  // match both parts: b shares only the method and a's OnOther only the receiver, so both stay.
  e.Add(&a, &Listener::OnOther);
  e.Remove(&a, &Listener::OnValue);  // a fresh member pointer: same identity
  e.Invoke(1);
  EXPECT_EQ(log, (std::vector<std::string>{"b1", "aother1"}));
  EXPECT_FALSE(e.Contains(&a, &Listener::OnValue));
  EXPECT_TRUE(e.Contains(&a, &Listener::OnOther));
}

TEST(MulticastEventTest, ChangesDuringDispatchApplyToTheNextOne) {
  std::vector<std::string> log;
  Listener a{&log, "a"};
  // Subscribes l from inside a dispatch, so the list grows while Invoke is still going through it.
  struct Adder {
    Event<int>* e;
    Listener* l;
    void Add(int) { e->Add(l, &Listener::OnValue); }
  };
  Event<int> e;
  Adder adder{&e, &a};
  e.Add(&adder, &Adder::Add);
  e.Invoke(1);
  EXPECT_TRUE(log.empty());
  // The adder goes first, or the second raise would subscribe a once more. Invoke(2) then finds
  // only the subscription made during Invoke(1), which gives "a2" and no "a1".
  e.Remove(&adder, &Adder::Add);
  e.Invoke(2);
  EXPECT_EQ(log, (std::vector<std::string>{"a2"}));
}

// The bus is reached through static calls and outlives a test, so a subscription left on it would
// point at a dead listener and show up in the next test.
class EventManagerTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // Tries the three pairings these tests use on both listeners, whether they were made or not,
    // since removing an unknown handler does nothing. TearDown runs while a and b still exist.
    for (Listener* l : {&a, &b}) {
      EventManager::RemoveListener<RewardedVideoCompletedEvent>(l, &Listener::OnCompleted);
      EventManager::RemoveListener<GameEvent>(l, &Listener::OnAny);
      EventManager::RemoveListener<RewardedVideoShowing>(l, &Listener::OnShowing);
    }
  }
  std::vector<std::string> log;
  Listener a{&log, "a"}, b{&log, "b"};
};

TEST_F(EventManagerTest, SubscribingTwiceCallsOnceAndOneRemoveClearsIt) {
  EventManager::AddListener<RewardedVideoCompletedEvent>(&a, &Listener::OnCompleted);
  // The bus takes a receiver and method once for an event type, so this second call adds nothing:
  // the raise logs one entry, and a single removal is enough.
  EventManager::AddListener<RewardedVideoCompletedEvent>(&a, &Listener::OnCompleted);
  EventManager::RaiseEvent(AdEvents::RewardedVideoCompleted());
  EXPECT_EQ(log, (std::vector<std::string>{"a:completed"}));
  EventManager::RemoveListener<RewardedVideoCompletedEvent>(&a, &Listener::OnCompleted);
  // With its last listener gone the type's entry itself goes, rather than staying behind as an
  // empty list.
  EXPECT_FALSE(EventManager::HasEntry(typeid(RewardedVideoCompletedEvent)));
  EventManager::RaiseEvent(AdEvents::RewardedVideoCompleted());
  EXPECT_EQ(log.size(), 1u);
}

TEST_F(EventManagerTest, ListenersRunInSubscriptionOrderAndOnlyForTheExactType) {
  // b subscribes before a, so the expected order can come only from the order of subscription, not
  // from the names or from the order in which the fixture declares the two.
  EventManager::AddListener<RewardedVideoCompletedEvent>(&b, &Listener::OnCompleted);
  EventManager::AddListener<RewardedVideoCompletedEvent>(&a, &Listener::OnCompleted);
  // Subscribed under GameEvent, so a raise of RewardedVideoCompletedEvent does not reach it: the
  // lookup goes by the exact type and "a:any" stays out of the log.
  EventManager::AddListener<GameEvent>(&a, &Listener::OnAny);
  EventManager::RaiseEvent(AdEvents::RewardedVideoCompleted());
  EventManager::RaiseEvent(AdEvents::RewardedShowing());  // no listeners: nothing happens
  EXPECT_EQ(log, (std::vector<std::string>{"b:completed", "a:completed"}));
}

TEST_F(EventManagerTest, RemovingAnUnknownHandlerDoesNothing) {
  EventManager::AddListener<RewardedVideoShowing>(&a, &Listener::OnShowing);
  // The method and event type match a's subscription but the receiver does not, so a has to stay
  // subscribed.
  EventManager::RemoveListener<RewardedVideoShowing>(&b, &Listener::OnShowing);
  EventManager::RaiseEvent(AdEvents::RewardedShowing());
  EXPECT_EQ(log, (std::vector<std::string>{"a:showing"}));
}

// A component that subscribes to both mechanisms and never unsubscribes.
class CareLessListener : public Component {
 public:
  // Static, so the count can still be read once the component is destroyed. It is shared by all
  // instances, which is why the test sets it back to 0 before counting.
  static inline int calls = 0;
  void OnValue(int) { ++calls; }
  void OnCompleted(const RewardedVideoCompletedEvent&) { ++calls; }
};

TEST(ReceiverLifetimeTest, ADestroyedComponentIsNeverCalledAndLeavesBothMechanisms) {
  LogSink::Get().SetEchoToStderr(false);
  Runtime rt{RuntimeConfig{}};
  GameObject& go = rt.CreateObject("Listener");
  auto* c = go.AddComponent<CareLessListener>();
  std::vector<std::string> log;
  // Not a Component, so its lifetime is not followed by the list: it stays subscribed until
  // someone removes it.
  Listener plain{&log, "p"};
  Event<int> e;
  e.Add(c, &CareLessListener::OnValue);
  e.Add(&plain, &Listener::OnValue);
  EventManager::AddListener<RewardedVideoCompletedEvent>(c, &CareLessListener::OnCompleted);
  CareLessListener::calls = 0;
  e.Invoke(1);
  EventManager::RaiseEvent(AdEvents::RewardedVideoCompleted());
  // One call came from the event and one from the bus.
  EXPECT_EQ(CareLessListener::calls, 2);

  rt.Destroy(go);
  e.Invoke(2);  // destroy is deferred: still called this frame
  EXPECT_EQ(CareLessListener::calls, 3);
  // The step carries out the deferred destroy. From here neither mechanism may reach c, so the
  // count stays at 3: two from the first raises and one from Invoke(2).
  rt.Step(1.0 / 60.0);
  e.Invoke(3);
  EventManager::RaiseEvent(AdEvents::RewardedVideoCompleted());
  EXPECT_EQ(CareLessListener::calls, 3) << "the destroyed component is not called";
  // Only plain is left: the dead component's entry is dropped from the list, not just skipped.
  EXPECT_EQ(e.size(), 1u);
  EXPECT_EQ(log, (std::vector<std::string>{"p1", "p2", "p3"})) << "a receiver that is no scene object stays";
  EXPECT_EQ(EventManager::ListenerCount(typeid(RewardedVideoCompletedEvent)), 0u);
  EXPECT_FALSE(EventManager::HasEntry(typeid(RewardedVideoCompletedEvent)));

  // A new component, even at the same address, is a new receiver: its subscription is made.
  GameObject& again = rt.CreateObject("Again");
  auto* d = again.AddComponent<CareLessListener>();
  EventManager::AddListener<RewardedVideoCompletedEvent>(d, &CareLessListener::OnCompleted);
  EventManager::RaiseEvent(AdEvents::RewardedVideoCompleted());
  EXPECT_EQ(CareLessListener::calls, 4);
  // The runtime still owns d here, so the test takes the subscription off the shared bus itself.
  EventManager::RemoveListener<RewardedVideoCompletedEvent>(d, &CareLessListener::OnCompleted);
}

TEST(ConnectionTest, AHeldConnectionDisconnectsWhenItGoesAndAMoveKeepsOneSubscription) {
  std::vector<std::string> log;
  Listener a{&log, "a"};
  Event<int> e;
  {
    Connection c = e.Connect(&a, &Listener::OnValue);
    e.Invoke(1);
    // The move hands the one subscription over without a second entry in the list, so Invoke(2)
    // still logs a single "a2". Reading c afterwards is part of the test: a moved-from connection
    // counts as disconnected.
    Connection moved = std::move(c);
    EXPECT_FALSE(c.connected());
    EXPECT_TRUE(moved.connected());
    e.Invoke(2);
    c = Connection();  // the moved-from one holds nothing: letting it go disconnects nothing
    e.Invoke(3);
  }
  // moved went out of scope with the block and took the subscription along, so 4 is not logged.
  e.Invoke(4);
  EXPECT_EQ(log, (std::vector<std::string>{"a1", "a2", "a3"}));
  EXPECT_EQ(e.size(), 0u);

  log.clear();
  Connection c = e.Connect(&a, &Listener::OnValue);
  // Connect runs before the assignment, so both subscriptions exist for a moment. They are
  // distinct because the methods differ, and only OnOther is left for Invoke(5).
  c = e.Connect(&a, &Listener::OnOther);  // reassigning lets the first subscription go
  e.Invoke(5);
  EXPECT_EQ(log, (std::vector<std::string>{"aother5"}));
  e.Remove(&a, &Listener::OnOther);  // a list that drops the listener itself: the connection says so
  EXPECT_FALSE(c.connected());
}

TEST(ConnectionTest, AConnectionThatOutlivesItsListReadsDisconnected) {
  std::vector<std::string> log;
  Listener a{&log, "a"};
  // Both holders are declared outside the block so that they outlive the event they are connected
  // to.
  Connections group;
  Connection single;
  {
    Event<int> e;
    single = e.Connect(&a, &Listener::OnValue);
    group.Hold(e.Connect(&a, &Listener::OnOther));
    EXPECT_TRUE(single.connected());
    EXPECT_TRUE(group.connected());
  }
  EXPECT_FALSE(single.connected());
  EXPECT_FALSE(group.connected()) << "a group whose list went is connected anew by its owner";
  single.Disconnect();  // touches nothing freed
  group.Clear();
}

TEST(ConnectionTest, TheBusHoldsAHandlerOnceAndDropsItWithItsConnection) {
  std::vector<std::string> log;
  Listener a{&log, "a"};
  {
    Connection first = EventManager::Connect<RewardedVideoCompletedEvent>(&a, &Listener::OnCompleted);
    // The pair is already on the bus, so this connection owns nothing and its end removes nothing.
    // The subscription belongs to first alone and goes when the block ends, so the second raise
    // adds no entry to the log.
    Connection second = EventManager::Connect<RewardedVideoCompletedEvent>(&a, &Listener::OnCompleted);
    EXPECT_TRUE(first.connected());
    EXPECT_FALSE(second.connected()) << "a handler already on the bus is left as it is";
    EventManager::RaiseEvent(AdEvents::RewardedVideoCompleted());
  }
  EventManager::RaiseEvent(AdEvents::RewardedVideoCompleted());
  EXPECT_EQ(log, (std::vector<std::string>{"a:completed"}));
  EXPECT_FALSE(EventManager::HasEntry(typeid(RewardedVideoCompletedEvent)));
}

// A component that holds its subscriptions and never lets go of them by hand.
class HoldingListener : public Component {
 public:
  static inline int calls = 0;
  // Meant to be called once per component. On a second call the bus would leave the existing
  // handler as it is and return an empty connection, and assigning that would let the held one go.
  void Join(Event<int>& e) {
    value_ = e.Connect(this, &HoldingListener::OnValue);
    completed_ = EventManager::Connect<RewardedVideoCompletedEvent>(this, &HoldingListener::OnCompleted);
  }
  void OnValue(int) { ++calls; }
  void OnCompleted(const RewardedVideoCompletedEvent&) { ++calls; }

 private:
  // These members are the whole clean-up: they are destroyed with the component and take both
  // subscriptions with them.
  Connection value_;
  Connection completed_;
};

TEST(ConnectionTest, ADestroyedComponentIsNoLongerCalledAndItsSubscriptionsAreGone) {
  LogSink::Get().SetEchoToStderr(false);
  // Optional, so that the runtime can be torn down in the middle of the test while the event and
  // the bus live on to be checked.
  std::optional<Runtime> rt{RuntimeConfig{}};
  Event<int> e;
  GameObject& go = rt->CreateObject("Holder");
  go.AddComponent<HoldingListener>()->Join(e);
  HoldingListener::calls = 0;
  e.Invoke(1);
  EventManager::RaiseEvent(AdEvents::RewardedVideoCompleted());
  EXPECT_EQ(HoldingListener::calls, 2);
  rt->Destroy(go);
  rt->Step(1.0 / 60.0);
  e.Invoke(2);
  EventManager::RaiseEvent(AdEvents::RewardedVideoCompleted());
  EXPECT_EQ(HoldingListener::calls, 2);
  EXPECT_EQ(e.size(), 0u);
  EXPECT_EQ(EventManager::ListenerCount(typeid(RewardedVideoCompletedEvent)), 0u);

  // A runtime torn down with the component still in it: the component's connections go with it.
  GameObject& left = rt->CreateObject("Left");
  left.AddComponent<HoldingListener>()->Join(e);
  // No Destroy and no Step come first: the component dies with its runtime. The count stays at 2
  // because Invoke(3) finds an empty list.
  rt.reset();
  e.Invoke(3);
  EXPECT_EQ(HoldingListener::calls, 2);
  EXPECT_EQ(e.size(), 0u);
  EXPECT_FALSE(EventManager::HasEntry(typeid(RewardedVideoCompletedEvent)));
}

// Every multicast list keeps one rule: a raise calls the listeners as they were when it began, and
// one removed during the raise is not called after. The same cases run on each of them.
struct Probe {
  std::string* log;
  char name;
  std::function<void()> then;  // what the listener does after logging its call
  void Call() {
    *log += name;
    // The call is logged before the action runs, so a listener that removes itself still shows in
    // that raise. The check is needed because calling an empty std::function throws.
    if (then) then();
  }
  void OnInt(int) { Call(); }
  void OnShowing(const RewardedVideoShowing&) { Call(); }
};

// Gives a list the Add, Remove and Raise that the typed test is written against. Listeners are
// keyed by the probe's address here, so Remove needs no handler. The lambda refers to the probe,
// which has to stay in place while subscribed.
struct EventListBus {
  EventList e;
  void Add(Probe& p) { e.AddListener(&p, [&p] { p.Call(); }); }
  void Remove(Probe& p) { e.RemoveListener(&p); }
  void Raise() { e.Invoke(); }
};
struct FloatEventListBus {
  FloatEventList e;
  void Add(Probe& p) { e.AddListener(&p, [&p](float) { p.Call(); }); }
  void Remove(Probe& p) { e.RemoveListener(&p); }
  void Raise() { e.Invoke(0.5f); }
};
struct MulticastEventBus {
  Event<int> e;
  void Add(Probe& p) { e.Add(&p, &Probe::OnInt); }
  void Remove(Probe& p) { e.Remove(&p, &Probe::OnInt); }
  void Raise() { e.Invoke(1); }
};
// The bus is shared by the whole program, so this adapter remembers its probes and unsubscribes
// them at the end. Lists owned by an adapter vanish with it and need no such step.
struct EventManagerBus {
  std::vector<Probe*> added;
  void Add(Probe& p) {
    added.push_back(&p);
    EventManager::AddListener<RewardedVideoShowing>(&p, &Probe::OnShowing);
  }
  void Remove(Probe& p) { EventManager::RemoveListener<RewardedVideoShowing>(&p, &Probe::OnShowing); }
  void Raise() { EventManager::RaiseEvent(AdEvents::RewardedShowing()); }
  ~EventManagerBus() {
    // Probes the test already removed are removed again here, which does nothing.
    for (Probe* p : added) Remove(*p);
  }
};

// Subscriptions held as connections: removing a listener is letting its connection go.
struct HeldEventBus {
  Event<int> e;
  std::map<Probe*, Connection> held;
  void Add(Probe& p) { held[&p] = e.Connect(&p, &Probe::OnInt); }
  void Remove(Probe& p) { held.erase(&p); }
  void Raise() { e.Invoke(1); }
};
// Needs no destructor: the map's connections take their handlers off the shared bus as they are
// destroyed.
struct HeldEventManagerBus {
  std::map<Probe*, Connection> held;
  void Add(Probe& p) { held[&p] = EventManager::Connect<RewardedVideoShowing>(&p, &Probe::OnShowing); }
  void Remove(Probe& p) { held.erase(&p); }
  void Raise() { EventManager::RaiseEvent(AdEvents::RewardedShowing()); }
};

// Empty on purpose: it only carries the adapter type, and the state is built afresh for each case.
template <class Bus>
class ListenerRuleTest : public ::testing::Test {};
using Buses = ::testing::Types<EventListBus, FloatEventListBus, MulticastEventBus, EventManagerBus, HeldEventBus,
                               HeldEventManagerBus>;
TYPED_TEST_SUITE(ListenerRuleTest, Buses);

TYPED_TEST(ListenerRuleTest, ARaiseCallsTheListenersOfItsStartLessThoseRemovedDuringIt) {
  struct Case {
    const char* what;
    // Wires the listeners' actions; a, b, c are subscribed in that order, d is not.
    std::function<void(TypeParam&, Probe& a, Probe& b, Probe& c, Probe& d)> wire;
    const char* firstRaise;
    const char* secondRaise;
  };
  const Case cases[] = {
      {"a listener removes itself: the next one still gets the call",
       [](TypeParam& bus, Probe&, Probe& b, Probe&, Probe&) { b.then = [&] { bus.Remove(b); }; }, "abc", "ac"},
      {"a listener removes a later one: that one is not called",
       [](TypeParam& bus, Probe& a, Probe&, Probe& c, Probe&) { a.then = [&] { bus.Remove(c); }; }, "ab", "ab"},
      {"a listener removes an earlier one: the rest of the raise goes on",
       [](TypeParam& bus, Probe& a, Probe&, Probe& c, Probe&) { c.then = [&] { bus.Remove(a); }; }, "abc", "bc"},
      {"a listener adds one: it waits for the next raise",
       [](TypeParam& bus, Probe& a, Probe&, Probe&, Probe& d) {
         // Runs long after wire has returned. Its captures refer to the bus and probes of the loop
         // below, which live through both raises.
         a.then = [&] {
           bus.Add(d);
           // Clears itself so that the second raise does not add d again. It has to stay the last
           // statement, since it destroys the closure that is running.
           a.then = nullptr;
         };
       },
       "abc", "abcd"},
      {"a listener removes every other: none of them is called after",
       [](TypeParam& bus, Probe& a, Probe& b, Probe& c, Probe&) {
         // The second raise runs this again on listeners already gone, so removing an absent one
         // must do nothing in each adapter.
         a.then = [&] {
           bus.Remove(b);
           bus.Remove(c);
         };
       },
       "a", "a"},
  };
  for (const Case& c : cases) {
    std::string log;
    Probe pa{&log, 'a', {}}, pb{&log, 'b', {}}, pc{&log, 'c', {}}, pd{&log, 'd', {}};
    // Declared after the probes and so destroyed before them, which lets the adapters unsubscribe
    // probes that still exist.
    TypeParam bus;
    c.wire(bus, pa, pb, pc, pd);
    for (Probe* p : {&pa, &pb, &pc}) bus.Add(*p);
    bus.Raise();
    EXPECT_EQ(log, c.firstRaise) << c.what;
    log.clear();
    bus.Raise();
    EXPECT_EQ(log, c.secondRaise) << c.what << " (the raise after)";
  }
}

TEST(AdEnumsTest, NamesAreTheEnumeratorNames) {
  EXPECT_EQ(ToString(MediationNetwork::AppLovinMax), "AppLovinMax");
  EXPECT_EQ(ToString(AdType::Splash), "Splash");
  EXPECT_EQ(ToString(AdType::MREC), "MREC");
  // Pins the number as well as the name, so a change that shifts the value fails here.
  EXPECT_EQ(static_cast<int>(AdType::Other), 10);
  EXPECT_EQ(ToString(AdPriority::None), "None");
  EXPECT_EQ(ToString(BannerFunctionToExecute::Destroy), "Destroy");
  EXPECT_EQ(ToString(AdManagerType::AppLovin), "AppLovin");
}

}  // namespace
}  // namespace vh
