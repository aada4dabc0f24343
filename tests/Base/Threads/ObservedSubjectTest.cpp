#include "Base/Threads/ObservedSubject.h"

#include "Latch.h"
#include "Support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <iomanip>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace {

using namespace std::chrono_literals;

struct Event {
    int value;
};

class Listener {
public:
    virtual ~Listener() = default;
    virtual void onEvent(const Event& event) = 0;
    virtual void onOther(const Event& event) = 0;
};

class Subject : public Base::ObservedSubject<Listener, Event> {
public:
    void notify(int value) { notifyListeners(&Listener::onEvent, Event{value}); }
    void notifyOther(int value) { notifyListeners(&Listener::onOther, Event{value}); }
};

// Records its calls into a shared log; an optional action runs inside the handler.
class RecordingListener : public Listener {
public:
    void onEvent(const Event& event) override
    {
        {
            std::lock_guard<std::mutex> lock(*logMutex);
            log->push_back(this);
        }
        lastValue = event.value;
        if (action) {
            action();
        }
    }

    void onOther(const Event& event) override { otherValue = event.value; }

    std::vector<RecordingListener*>* log = nullptr;
    std::mutex* logMutex = nullptr;
    std::function<void()> action;
    // Atomic: notifications of one subject may run at the same time.
    std::atomic<int> lastValue{0};
    std::atomic<int> otherValue{0};
};

class ObservedSubjectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (auto& listener : listeners) {
            listener.log = &log;
            listener.logMutex = &logMutex;
        }
    }

    std::vector<RecordingListener*> takeLog()
    {
        std::lock_guard<std::mutex> lock(logMutex);
        std::vector<RecordingListener*> result;
        result.swap(log);
        return result;
    }

    // Array elements: ascending addresses A < B < C < D.
    RecordingListener listeners[4];
    RecordingListener& a = listeners[0];
    RecordingListener& b = listeners[1];
    RecordingListener& c = listeners[2];
    RecordingListener& d = listeners[3];
    Subject subject;
    std::vector<RecordingListener*> log;
    std::mutex logMutex;
};

using Calls = std::vector<RecordingListener*>;

TEST_F(ObservedSubjectTest, CallsEachListenerOnceInAddressOrderWithTheChosenHandler)
{
    subject.notify(1);
    EXPECT_TRUE(takeLog().empty());

    subject.addListener(c);
    subject.addListener(a);
    subject.addListener(b);
    subject.addListener(a);
    subject.notify(7);
    EXPECT_EQ(takeLog(), (Calls{&a, &b, &c}));
    EXPECT_EQ(b.lastValue.load(), 7);

    subject.notifyOther(9);
    EXPECT_TRUE(takeLog().empty());
    EXPECT_EQ(c.otherValue.load(), 9);

    subject.removeListener(a);  // once is enough after adding twice
    subject.removeListener(d);  // never added: no effect
    subject.notify(2);
    EXPECT_EQ(takeLog(), (Calls{&b, &c}));
}

TEST_F(ObservedSubjectTest, ChangesMadeByAHandlerDuringTheNotification)
{
    // Listeners A, B, C are registered; B's handler makes the change. Indices into listeners.
    struct Case {
        const char* name;
        std::function<void(Subject&, RecordingListener*)> actionOfB;
        std::vector<int> thisNotification;
        std::vector<int> nextNotification;
    };
    const std::vector<Case> cases = {
        {"removes a later listener", [](Subject& s, RecordingListener* l) { s.removeListener(l[2]); }, {0, 1}, {0, 1}},
        {"removes itself", [](Subject& s, RecordingListener* l) { s.removeListener(l[1]); }, {0, 1, 2}, {0, 2}},
        {"adds a listener", [](Subject& s, RecordingListener* l) { s.addListener(l[3]); }, {0, 1, 2}, {0, 1, 2, 3}},
        {"clears the list", [](Subject& s, RecordingListener*) { s.clearListeners(); }, {0, 1}, {}},
        {"removes a later one, then a nested notification runs",
         [](Subject& s, RecordingListener* l) {
             s.removeListener(l[2]);
             s.notifyOther(5);
         },
         {0, 1},
         {0, 1}},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        Subject fresh;
        RecordingListener* l = listeners;
        for (int i = 0; i < 3; ++i) {
            fresh.addListener(l[i]);
        }
        bool acted = false;
        b.action = [&] {
            if (!acted) {
                acted = true;
                testCase.actionOfB(fresh, l);
            }
        };
        auto expected = [&](const std::vector<int>& indices) {
            Calls calls;
            for (int i : indices) {
                calls.push_back(&l[i]);
            }
            return calls;
        };
        fresh.notifyListeners(&Listener::onEvent, Event{1});
        EXPECT_EQ(takeLog(), expected(testCase.thisNotification));
        fresh.notifyListeners(&Listener::onEvent, Event{2});
        EXPECT_EQ(takeLog(), expected(testCase.nextNotification));
        b.action = nullptr;
    }
}

class ThrowingListener : public RecordingListener {
public:
    void onEvent(const Event& event) override
    {
        RecordingListener::onEvent(event);
        if (throwBase) {
            throw Base::IOException(L"disk gone");
        }
        throw std::runtime_error("plain");
    }
    bool throwBase = true;
};

TEST_F(ObservedSubjectTest, BaseExceptionBecomesAFailureReportAndStopsTheNotification)
{
    ThrowingListener pair[2];  // pair[0] throws, pair[1] comes after it
    for (auto& listener : pair) {
        listener.log = &log;
        listener.logMutex = &logMutex;
        subject.addListener(listener);
    }

    std::wostringstream address;
    address << std::hex << std::uppercase << std::setfill(L'0') << std::setw(sizeof(void*) * 2)
            << reinterpret_cast<uintptr_t>(static_cast<Listener*>(&pair[0]));
    const Base::String expected = L"[disk gone]\n  Base::IOException caught by (anonymous namespace)::Subject"
                                  L"::notifyListeners() calling (anonymous namespace)::ThrowingListener=0x" +
        Base::String(address.str());
    // The failure reaches the notifier as a new plain exception.
    EXPECT_TRUE(throwsWith<Base::Exception>([&] { subject.notify(1); },
                                            [&](const Base::Exception& exception) {
                                                EXPECT_EQ(typeid(exception), typeid(Base::Exception));
                                                EXPECT_EQ(exception.getMessage(), expected);
                                            }));
    EXPECT_EQ(takeLog(), (Calls{&pair[0]})) << "listeners after the failing one are not called";

    pair[0].throwBase = false;
    EXPECT_THROW(subject.notify(2), std::runtime_error);
    EXPECT_EQ(takeLog(), (Calls{&pair[0]}));

    subject.removeListener(pair[0]);
    pair[1].throwBase = false;
    EXPECT_THROW(subject.notify(3), std::runtime_error) << "the subject stays usable";
    EXPECT_EQ(takeLog(), (Calls{&pair[1]}));
    subject.clearListeners();
}

// No lock of the subject is held while a listener runs: a second notification from another thread,
// and adding or removing another listener, go on while a handler is held.
TEST_F(ObservedSubjectTest, NotificationsOfOneSubjectRunWithoutALock)
{
    Latch firstInside;
    Latch releaseFirst;
    a.action = [&] {
        if (a.lastValue == 1) {
            firstInside.open();
            releaseFirst.waitFor();
        }
    };
    subject.addListener(a);
    subject.addListener(b);
    auto first = std::async(std::launch::async, [&] { subject.notify(1); });
    ASSERT_TRUE(firstInside.waitFor());
    auto second = std::async(std::launch::async, [&] { subject.notify(2); });
    EXPECT_EQ(second.wait_for(10s), std::future_status::ready) << "the second notification waited for the first";
    auto change = std::async(std::launch::async, [&] {
        subject.addListener(d);
        subject.removeListener(d);
    });
    EXPECT_EQ(change.wait_for(10s), std::future_status::ready);
    releaseFirst.open();
    first.get();
    second.get();
    // First: a (held), then b; second: a, b while the first was held.
    EXPECT_EQ(takeLog(), (Calls{&a, &a, &b, &b}));
}

// Handlers that wait for another thread which adds, removes or notifies on the same subject: each
// finishes, since nothing of the subject is locked while the handler waits.
TEST_F(ObservedSubjectTest, AHandlerMayWaitForAnotherThreadThatUsesTheSubject)
{
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"adds a listener", [&] { subject.addListener(c); }},
        {"removes another listener", [&] { subject.removeListener(b); }},
        {"notifies", [&] { subject.notifyOther(4); }},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.first);
        subject.addListener(a);
        subject.addListener(b);
        bool acted = false;
        a.action = [&] {
            if (!acted) {
                acted = true;
                auto other = std::async(std::launch::async, testCase.second);
                EXPECT_EQ(other.wait_for(10s), std::future_status::ready) << "deadlock";
            }
        };
        auto notification = std::async(std::launch::async, [&] { subject.notify(1); });
        ASSERT_EQ(notification.wait_for(20s), std::future_status::ready) << "deadlock";
        notification.get();
        a.action = nullptr;
        subject.clearListeners();
        takeLog();
    }
}

// removeListener from another thread returns only when the callback into that listener has ended,
// so that the listener may be destroyed then; it is not called afterwards.
TEST_F(ObservedSubjectTest, RemovalWaitsForARunningCallbackOfAnotherThread)
{
    Latch inside;
    Latch release;
    std::atomic<bool> callbackEnded{false};
    b.action = [&] {
        inside.open();
        release.waitFor();
        callbackEnded = true;
    };
    subject.addListener(a);
    subject.addListener(b);
    subject.addListener(c);
    auto notification = std::async(std::launch::async, [&] { subject.notify(1); });
    ASSERT_TRUE(inside.waitFor());
    std::atomic<bool> endedAtReturn{false};
    auto removal = std::async(std::launch::async, [&] {
        subject.removeListener(b);
        endedAtReturn = callbackEnded.load();
    });
    // Removing a listener that is not running does not wait: c is taken away before its turn.
    auto other = std::async(std::launch::async, [&] { subject.removeListener(c); });
    EXPECT_EQ(other.wait_for(10s), std::future_status::ready);
    // A removal that did not wait would have returned by now; one that waits returns after the release.
    removal.wait_for(100ms);
    release.open();
    ASSERT_EQ(removal.wait_for(10s), std::future_status::ready);
    notification.get();
    EXPECT_TRUE(endedAtReturn.load()) << "removeListener returned while the callback still ran";
    EXPECT_EQ(takeLog(), (Calls{&a, &b})) << "c, removed before its turn, was not called";
    b.action = nullptr;
    subject.notify(2);
    EXPECT_EQ(takeLog(), (Calls{&a}));
}

// A listener that removes itself in its own callback while another thread does the same in another
// notification, and a third thread removes it: a removal inside the listener's own callback does not
// wait, and the others wait only for the callbacks.
TEST_F(ObservedSubjectTest, SelfRemovalInsideTheCallbackDoesNotDeadlock)
{
    for (int round = 0; round < 50; ++round) {
        subject.addListener(a);
        subject.addListener(b);
        a.action = [&] { subject.removeListener(a); };
        auto one = std::async(std::launch::async, [&] { subject.notify(1); });
        auto two = std::async(std::launch::async, [&] { subject.notify(2); });
        auto three = std::async(std::launch::async, [&] { subject.removeListener(a); });
        ASSERT_EQ(one.wait_for(10s), std::future_status::ready) << "deadlock";
        ASSERT_EQ(two.wait_for(10s), std::future_status::ready) << "deadlock";
        ASSERT_EQ(three.wait_for(10s), std::future_status::ready) << "deadlock";
        a.action = nullptr;
        subject.notify(3);
        const Calls calls = takeLog();
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.back(), &b) << "a is gone after its removal";
        subject.clearListeners();
        takeLog();
    }
}

TEST_F(ObservedSubjectTest, CopiesTakeTheListenersButNotTheLocks)
{
    subject.addListener(b);
    subject.addListener(a);
    Subject copy(subject);
    Subject assigned;
    assigned = subject;
    subject.clearListeners();
    copy.notify(1);
    EXPECT_EQ(takeLog(), (Calls{&a, &b}));
    assigned.notify(2);
    EXPECT_EQ(takeLog(), (Calls{&a, &b}));
}

}  // namespace
