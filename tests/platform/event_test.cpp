// Events: unsubscribe matching, changes made by handlers during a raise, and subscribers whose
// component has been destroyed.
#include "platform/event.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine_fixture.h"

namespace regolith {
namespace {

std::string joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const auto& part : parts) text += (text.empty() ? "" : " ") + part;
    return text;
}

class Listener : public Component {
  public:
    std::string label;
    std::vector<std::string>* heardBy = nullptr;
    std::function<void()> whenHeard;  // runs inside heard()

    void heard(int) {
        heardBy->push_back(label);
        if (whenHeard) whenHeard();
    }
    void other(int) { heardBy->push_back(label + "*"); }
};

// Not a component: has no liveness, so it is always called.
struct PlainListener {
    int calls = 0;
    void heard(int) { ++calls; }
};

// Listeners a, b, c, d and s, each recording its label into `heard`.
struct Listeners {
    Listeners() {
        for (char which : std::string("abcds")) {
            Listener& made = get(which);
            made.label = std::string(1, which);
            made.heardBy = &heard;
        }
    }
    Listener& get(char which) {
        switch (which) {
            case 'a':
                return a;
            case 'b':
                return b;
            case 'c':
                return c;
            case 'd':
                return d;
            default:
                return s;
        }
    }
    std::string raise(Event<int>& event) {
        heard.clear();
        event.raise(7);
        return joined(heard);
    }

    std::vector<std::string> heard;
    Listener a, b, c, d, s;
};

TEST(EventTest, UnsubscribingWhatIsNotSubscribedDoesNothing) {
    Event<int> event;
    Listeners l;
    event.raise(1);
    event.unsubscribe(&l.a, &Listener::heard);
    EXPECT_EQ(event.subscriberCount(), 0u);

    PlainListener plain;
    event.subscribe(&l.a, &Listener::heard);
    event.subscribe(&plain, &PlainListener::heard);
    event.unsubscribe(&l.a, &Listener::other);  // same object, another method
    event.unsubscribe(&l.b, &Listener::heard);  // same method, another object
    EXPECT_EQ(l.raise(event), "a");
    EXPECT_EQ(plain.calls, 1);
    EXPECT_EQ(event.subscriberCount(), 2u);
}

TEST(EventTest, UnsubscribeRemovesTheLastMatchingSubscription) {
    Event<int> event;
    Listeners l;
    event.subscribe(&l.a, &Listener::heard);
    event.subscribe(&l.b, &Listener::heard);
    event.subscribe(&l.a, &Listener::heard);
    event.subscribe(&l.a, &Listener::other);
    EXPECT_EQ(l.raise(event), "a b a a*");

    event.unsubscribe(&l.a, &Listener::heard);
    EXPECT_EQ(l.raise(event), "a b a*");
    event.unsubscribe(&l.a, &Listener::heard);
    EXPECT_EQ(l.raise(event), "b a*");
    event.unsubscribe(&l.a, &Listener::heard);
    EXPECT_EQ(l.raise(event), "b a*");
}

// The handler of s, second of a s b c, changes the list while the event is being raised.
struct HandlerChange {
    const char* name;
    std::function<void(Event<int>&, Listeners&)> change;
    const char* thisRaise;
    const char* nextRaise;
};

// Failure messages name the case instead of dumping its bytes.
void PrintTo(const HandlerChange& c, std::ostream* os) {
    *os << c.name;
}

class HandlerChangeTest : public ::testing::TestWithParam<HandlerChange> {};

TEST_P(HandlerChangeTest, TakesEffectAtTheNextRaise) {
    Event<int> event;
    Listeners l;
    for (char which : std::string("asbc")) event.subscribe(&l.get(which), &Listener::heard);
    l.s.whenHeard = [&] { GetParam().change(event, l); };

    EXPECT_EQ(l.raise(event), GetParam().thisRaise);
    l.s.whenHeard = nullptr;
    EXPECT_EQ(l.raise(event), GetParam().nextRaise);
}

INSTANTIATE_TEST_SUITE_P(
    Event, HandlerChangeTest,
    ::testing::Values(
        HandlerChange{"OneShotUnsubscribesItself",
                      [](Event<int>& e, Listeners& l) { e.unsubscribe(&l.s, &Listener::heard); },
                      "a s b c", "a b c"},
        HandlerChange{"UnsubscribesALaterOne",
                      [](Event<int>& e, Listeners& l) { e.unsubscribe(&l.c, &Listener::heard); },
                      "a s b c", "a s b"},
        HandlerChange{"UnsubscribesAnEarlierOne",
                      [](Event<int>& e, Listeners& l) { e.unsubscribe(&l.a, &Listener::heard); },
                      "a s b c", "s b c"},
        HandlerChange{"SubscribesAnother",
                      [](Event<int>& e, Listeners& l) { e.subscribe(&l.d, &Listener::heard); },
                      "a s b c", "a s b c d"},
        HandlerChange{"SubscribesAnotherAndTakesItBack",
                      [](Event<int>& e, Listeners& l) {
                          e.subscribe(&l.d, &Listener::heard);
                          e.unsubscribe(&l.d, &Listener::heard);
                      },
                      "a s b c", "a s b c"},
        HandlerChange{"UnsubscribesItselfTwiceOver",
                      [](Event<int>& e, Listeners& l) {
                          e.subscribe(&l.s, &Listener::heard);
                          e.unsubscribe(&l.s, &Listener::heard);
                          e.unsubscribe(&l.s, &Listener::heard);
                      },
                      "a s b c", "a b c"},
        HandlerChange{"ClearsTheEvent", [](Event<int>& e, Listeners&) { e.clear(); }, "a s b c",
                      ""}),
    [](const auto& test) { return std::string(test.param.name); });

// A raise from inside a handler sees the changes made before it; the outer raise goes on over
// the list as it stood when it began.
TEST(EventTest, RaiseInsideAHandlerSeesTheChangesMadeBeforeIt) {
    Event<int> event;
    Listeners l;
    for (char which : std::string("asbc")) event.subscribe(&l.get(which), &Listener::heard);
    bool raisedInside = false;
    l.s.whenHeard = [&] {
        if (raisedInside) return;
        raisedInside = true;
        event.unsubscribe(&l.c, &Listener::heard);
        event.subscribe(&l.d, &Listener::heard);
        event.raise(7);
    };
    EXPECT_EQ(l.raise(event), "a s a s b d b c");
    EXPECT_EQ(event.subscriberCount(), 4u);
    EXPECT_EQ(l.raise(event), "a s b d");
}

using EventSubscriberTest = EngineTest;

TEST_F(EventSubscriberTest, DestroyedSubscriberIsNeverCalled) {
    loadJson("Main", R"({"objects": [{"name": "Keep"}, {"name": "Gone"}]})");
    Event<int> event;
    std::vector<std::string> heard;
    auto& keep = find("Keep").addComponent<Listener>();
    auto& gone = find("Gone").addComponent<Listener>();
    keep.label = "keep";
    gone.label = "gone";
    keep.heardBy = gone.heardBy = &heard;
    event.subscribe(&gone, &Listener::heard);
    event.subscribe(&keep, &Listener::heard);

    engine().destroy(find("Gone"));
    step();
    // A new component may take the destroyed one's memory and liveness slot; the old
    // subscription must still not reach it.
    for (int i = 0; i < 8; ++i) {
        auto& newcomer = engine().createObject("New").addComponent<Listener>();
        newcomer.label = "new";
        newcomer.heardBy = &heard;
    }
    event.raise(1);
    EXPECT_EQ(joined(heard), "keep");
    EXPECT_EQ(event.subscriberCount(), 1u);
}

}  // namespace
}  // namespace regolith
