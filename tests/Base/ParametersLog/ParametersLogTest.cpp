// The texts that parameters, trigger parameters, parameter arrays, parameter events and trees
// write to the trace and the error log.
#include "Base/Parameters/LockSetting.h"
#include "Support/LoggedTexts.h"
#include "Support/ThrownMessage.h"

#include "Base/Core/Exception.h"
#include "Base/Core/PackageName.h"
#include "Base/Parameters/ParameterArrayImpl.h"
#include "Base/Parameters/ParameterEvent.h"
#include "Base/Parameters/ParameterException.h"
#include "Base/Parameters/ParameterImpl.h"
#include "Base/Parameters/ParameterTriggerImpl.h"
#include "Base/Parameters/Tree.h"
#include "Base/Values/EnumRangeList.h"
#include "Base/Values/Integer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Base::Integer;
using Base::ParameterImpl;
using LogTexts::errlogged;
using LogTexts::traced;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::MatchesRegex;

// Matches "<level>: <text> - line <number> in <file>", the trace form of an internal error.
::testing::Matcher<std::string> located(const std::string& text, const std::string& file)
{
    // The level is fixed to Error, so only messages of that level can match.
    std::string pattern = "Error: ";
    // The text is meant literally, so each character with a meaning in regular expressions gets a
    // backslash. The full stop in "not valid." becomes "\." and then matches only a full stop.
    for (const char c : text + " - line ") {
        if (std::string("\\.^$|()[]{}*+?").find(c) != std::string::npos) {
            pattern += '\\';
        }
        pattern += c;
    }
    // The line number is left open, so moving code within the source file does not break the
    // tests. The whole message has to match, so it must end with the given file name, which goes
    // into the pattern unescaped.
    return MatchesRegex(pattern + "[0-9]+ in " + file);
}

// One write or read of a parameter named P, prepared outside the capture.
struct Case {
    // Shown with a failure to tell which row of the table it belongs to.
    const char* what;
    // Selects a ParameterTriggerImpl instead of a plain ParameterImpl.
    bool trigger;
    // Runs before the lock setting is applied and before the capture starts, so its own messages
    // are not part of the expected ones.
    std::function<void(ParameterImpl&)> prepare;
    // Whether a refused write to a locked parameter shall raise an exception or only be logged.
    bool raise;
    std::function<void(ParameterImpl&)> act;
    std::string thrown;
    // The whole trace, which repeats the error-log messages among its own.
    std::vector<std::string> trace;
    // The messages expected in the error log, in order. An empty list demands that nothing arrives
    // there.
    std::vector<std::string> errlog;
};

void holding5(ParameterImpl& p)
{
    p.setValue(Integer(5));
}

void locked5(ParameterImpl& p)
{
    // The value has to go in before the lock is set, since a write after it would meet the lock.
    p.setValue(Integer(5));
    p.lock(true);
}

void nothing(ParameterImpl&)
{
}

// Leaves out what the configuration reports about its own key lookups at level Info.
std::vector<std::string> withoutConfiguration(std::vector<std::string> messages)
{
    const auto fromConfiguration = [](const std::string& message) {
        // Only messages that begin with one of these texts are dropped. A parameter message that
        // contains such words further on is kept.
        return message.rfind("Info: Accessing configuration key ", 0) == 0 ||
            message.rfind("Info: Configuration key ", 0) == 0;
    };
    messages.erase(std::remove_if(messages.begin(), messages.end(), fromConfiguration), messages.end());
    return messages;
}

void runCases(const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a new parameter, so no value, lock or bound carries over from the row
        // before.
        std::unique_ptr<ParameterImpl> parameter =
            c.trigger ? std::make_unique<Base::ParameterTriggerImpl>(L"P") : std::make_unique<ParameterImpl>(L"P");
        c.prepare(*parameter);
        // The setting is process-wide, so it is applied right before the act and taken back after
        // the case. Preparation has already run at this point and is not affected by the row's
        // choice.
        ParameterTests::setRaiseLockExceptions(c.raise);
        {
            LogCapture capture;
            // The tables expect messages of level Info in both logs, so both are set to that level
            // for this package.
            capture.setLevel(Base::Trace, Base::getPackageName(), Base::Info);
            capture.setLevel(Base::Errlog, Base::getPackageName(), Base::Info);
            // An empty text in the table: the act throws nothing.
            EXPECT_EQ(thrownText([&] { c.act(*parameter); }), c.thrown.empty() ? nothingThrownText : c.thrown);
            // The lists are compared as a whole, so an additional message, a missing one or a
            // different order fails the case.
            EXPECT_EQ(withoutConfiguration(traced(capture)), c.trace);
            EXPECT_EQ(withoutConfiguration(errlogged(capture)), c.errlog);
        }
        // The checks above do not leave the function when they fail, so this line is reached after
        // a failed comparison too, and the next case starts with exceptions off.
        ParameterTests::setRaiseLockExceptions(false);
    }
}

// Expected when a locked parameter refuses a write while lock exceptions are off; the write is
// dropped and the call itself raises nothing for the lock.
const std::string lockedIgnoring = "Error: Parameter >P<: Cannot set value - Parameter is locked; ignoring";
// Expected for the same refusal while lock exceptions are on. The exception carries a shorter
// text, "Parameter >P< is locked".
const std::string lockedSignalling =
    "Error: Parameter >P<: Cannot set value - Parameter is locked; signalling exception";
// Also follows lockedIgnoring in the case of a locked parameter without a value: the text write is
// ignored because of the lock, but the value is then read and that raises the exception.
const std::string noValue = "Error: Parameter >P<: Cannot return value as none has been set yet.";

TEST(ParametersLogTest, WritesToParametersAndTheirLock)
{
    // The number is captured by copy because the returned function runs later, inside runCases().
    // The text variant below copies only the pointer, so it must be given string literals or other
    // text that lives that long.
    const auto setTo = [](int v) { return [v](ParameterImpl& p) { p.setValue(Integer(v)); }; };
    const auto setText = [](const wchar_t* t) { return [t](ParameterImpl& p) { p.setValue(Base::String(t)); }; };
    const std::string set7 = "Info: Parameter >P<: Setting value >7<";
    // This message goes to the trace only. The rows that expect it have an empty error log,
    // although its level is Info like that of the message for a new value.
    const std::string already5 = "Info: Parameter >P<: Setting value >5< - value is already set";
    // Texts are compared as texts: with 5 held, "5" is already set, but "05" counts as a new value
    // although it converts to the same number. On a locked plain parameter, writing the Integer it
    // already holds passes silently even with exceptions on, whereas the equal text "5" is
    // refused. A text needs an existing value: without one a plain parameter reports that it is
    // empty, while a trigger fails on reading the value. Enforcing writes past the lock, and
    // reports a value already held like a normal write.
    runCases({
        {"first value", false, nothing, false, setTo(7), "", {set7}, {set7}},
        {"new value", false, holding5, false, setTo(7), "", {set7}, {set7}},
        {"same value", false, holding5, false, setTo(5), "", {already5}, {}},
        {"new text", false, holding5, false, setText(L"7"), "", {set7}, {set7}},
        {"same text", false, holding5, false, setText(L"5"), "", {already5}, {}},
        {"text that only converts to the value",
         false,
         holding5,
         false,
         setText(L"05"),
         "",
         {"Info: Parameter >P<: Setting value >05<"},
         {"Info: Parameter >P<: Setting value >05<"}},
        {"text without a value",
         false,
         nothing,
         false,
         setText(L"7"),
         "Parameter >P< is empty",
         {"Error: Parameter >P<: Cannot set value - Parameter is empty"},
         {"Error: Parameter >P<: Cannot set value - Parameter is empty"}},
        {"locked, other value, ignored", false, locked5, false, setTo(6), "", {lockedIgnoring}, {lockedIgnoring}},
        {"locked, other value, raised",
         false,
         locked5,
         true,
         setTo(6),
         "Parameter >P< is locked",
         {lockedSignalling},
         {lockedSignalling}},
        {"locked, same value", false, locked5, true, setTo(5), "", {}, {}},
        {"locked, same text, ignored", false, locked5, false, setText(L"5"), "", {lockedIgnoring}, {lockedIgnoring}},
        {"locked, text, raised",
         false,
         locked5,
         true,
         setText(L"x"),
         "Parameter >P< is locked",
         {lockedSignalling},
         {lockedSignalling}},
        {"locked without a value, text ignored",
         false,
         [](ParameterImpl& p) { p.lock(true); },
         false,
         setText(L"x"),
         "Cannot return value for parameter >P<",
         {lockedIgnoring, noValue},
         {lockedIgnoring, noValue}},
        {"enforced over the lock",
         false,
         locked5,
         true,
         [](ParameterImpl& p) { p.enforceValue(Integer(9)); },
         "",
         {"Info: Parameter >P<: Enforcing value >9<"},
         {"Info: Parameter >P<: Enforcing value >9<"}},
        {"enforced value already held",
         false,
         holding5,
         false,
         [](ParameterImpl& p) { p.enforceValue(Integer(5)); },
         "",
         {already5},
         {}},
        {"value read before any was set",
         false,
         nothing,
         false,
         [](ParameterImpl& p) { p.getValue(); },
         "Cannot return value for parameter >P<",
         {noValue},
         {noValue}},
        {"lock",
         false,
         holding5,
         false,
         [](ParameterImpl& p) { p.lock(true); },
         "",
         {"Info: Set parameter >P< locked"},
         {"Info: Set parameter >P< locked"}},
        {"unlock, then unlock again",
         false,
         locked5,
         false,
         [](ParameterImpl& p) {
             // Only the first call changes the state, so a single message is expected for the two.
             p.lock(false);
             p.lock(false);
         },
         "",
         {"Info: Set parameter >P< unlocked"},
         {"Info: Set parameter >P< unlocked"}},
        {"monitoring on and off",
         false,
         nothing,
         false,
         [](ParameterImpl& p) {
             // The repeated call changes nothing and must stay silent, which leaves one message
             // for switching on and one for switching off.
             p.setMonitored(true);
             p.setMonitored(true);
             p.setMonitored(false);
         },
         "",
         {"Info: Set parameter >P< monitored", "Info: Set parameter >P< not monitored"},
         {"Info: Set parameter >P< monitored", "Info: Set parameter >P< not monitored"}},
        {"constraints",
         false,
         nothing,
         false,
         [](ParameterImpl& p) { p.setConstraintsRangeList(Base::EnumRangeList()); },
         "",
         {"Info: Parameter >P<: Setting new constraints range list."},
         {"Info: Parameter >P<: Setting new constraints range list."}},

        // A trigger takes every unlocked write without a word and refuses every locked one.
        {"trigger, same value", true, holding5, false, setTo(5), "", {}, {}},
        {"trigger, new value", true, holding5, false, setTo(6), "", {}, {}},
        {"trigger, text", true, holding5, false, setText(L"abc"), "", {}, {}},
        {"trigger locked, same value, ignored", true, locked5, false, setTo(5), "", {lockedIgnoring}, {lockedIgnoring}},
        {"trigger locked, raised",
         true,
         locked5,
         true,
         setTo(6),
         "Parameter >P< is locked",
         {lockedSignalling},
         {lockedSignalling}},
        {"trigger locked, text, raised",
         true,
         locked5,
         true,
         setText(L"1"),
         "Parameter >P< is locked",
         {lockedSignalling},
         {lockedSignalling}},
        {"trigger text without a value",
         true,
         nothing,
         false,
         setText(L"1"),
         "Cannot return value for parameter >P<",
         {noValue},
         {noValue}},
        {"trigger enforced value already held",
         true,
         holding5,
         false,
         [](ParameterImpl& p) { p.enforceValue(Integer(5)); },
         "",
         {already5},
         {}},
    });
}

TEST(ParametersLogTest, BoundsOfParameters)
{
    const auto bounds = [](int minimum, int maximum) {
        // Both limits are captured by copy, since the function is called after bounds() has
        // returned. The minimum is set first, which fixes the order of the expected messages.
        return [=](ParameterImpl& p) {
            p.setMinimum(Integer(minimum));
            p.setMaximum(Integer(maximum));
        };
    };
    // Sets both limits in one call, which reports them with "Assign new" where the separate
    // setters report "Setting new".
    const auto range = [](int a, int b) { return [=](ParameterImpl& p) { p.setRange(Integer(a), Integer(b)); }; };
    const std::string assign1 = "Info: Parameter >P<: Assign new minimum value >1<";
    const std::string assign10 = "Info: Parameter >P<: Assign new maximum value >10<";
    // The warning quotes the limits in the order they were given, before they are interchanged.
    const std::string swapped =
        "Warning: Parameter >P<: Setting new range [10, 1] - minimum and maximum are interchanged";
    // For the range (10, 1) the warning comes first, followed by the assignment of minimum 1 and
    // maximum 10. If both limits are already held, setRange() gives one message for the range
    // instead of one per limit, and the error log stays empty. The case of the missing maximum
    // sets a minimum beforehand to show that one limit does not stand in for the other.
    runCases({
        {"new bounds",
         false,
         nothing,
         false,
         bounds(1, 10),
         "",
         {"Info: Parameter >P<: Setting new minimum value >1<", "Info: Parameter >P<: Setting new maximum value >10<"},
         {"Info: Parameter >P<: Setting new minimum value >1<", "Info: Parameter >P<: Setting new maximum value >10<"}},
        {"same bounds",
         false,
         bounds(1, 10),
         false,
         bounds(1, 10),
         "",
         {"Info: Parameter >P<: New minimum value >1< is already set",
          "Info: Parameter >P<: New maximum value >10< is already set"},
         {}},
        {"range", false, nothing, false, range(1, 10), "", {assign1, assign10}, {assign1, assign10}},
        {"inverted range",
         false,
         bounds(0, 3),
         false,
         range(10, 1),
         "",
         {swapped, assign1, assign10},
         {swapped, assign1, assign10}},
        {"same range",
         false,
         bounds(1, 10),
         false,
         range(1, 10),
         "",
         {"Info: Parameter >P<: New range [1, 10] is already set"},
         {}},
        {"minimum missing",
         false,
         nothing,
         false,
         [](ParameterImpl& p) { p.getMinimum(); },
         "Cannot return minimum for parameter >P<",
         {"Error: Parameter >P<: Cannot return minimum value"},
         {"Error: Parameter >P<: Cannot return minimum value"}},
        {"maximum missing",
         false,
         [](ParameterImpl& p) { p.setMinimum(Integer(1)); },
         false,
         [](ParameterImpl& p) { p.getMaximum(); },
         "Cannot return maximum value for parameter >P<",
         {"Error: Parameter >P<: Cannot return maximum value"},
         {"Error: Parameter >P<: Cannot return maximum value"}},
    });
}

TEST(ParametersLogTest, ArraysEventsAndTreesReportRefusals)
{
    {
        // A missing template is reported in the trace only, with the text of the exception.
        Base::ParameterArrayImpl array(L"Bias", L"", L"", Base::UnitType::Volt, Base::ValueInteger, nullptr, nullptr,
                                       nullptr);
        // Each text serves twice: as the text of the exception and, after "Error: ", as the only
        // message in the trace.
        const std::vector<std::pair<std::function<void()>, std::string>> reads = {
            {[&] { array.getValue(); }, "No default value for parameter array >Bias< available."},
            {[&] { array.getMinimum(); }, "No minimum value for parameter array >Bias< available."},
            {[&] { array.getMaximum(); }, "No maximum value for parameter array >Bias< available."},
        };
        for (const auto& read : reads) {
            SCOPED_TRACE(read.second);
            // A new capture for each read keeps the messages of the earlier reads out of the
            // comparison.
            LogCapture capture;
            EXPECT_EQ(thrownText(read.first), read.second);
            EXPECT_THAT(traced(capture), ElementsAre("Error: " + read.second));
            EXPECT_THAT(errlogged(capture), IsEmpty());
        }
    }

    using Base::ParameterEvent;
    // Serves as value and as limit for the events below. Their functions refer to it by reference,
    // so it has to live until the loop over the refusals has ended.
    const Integer one(1);
    struct Refusal {
        std::function<void()> call;
        std::string message;
        // Whether the trace holds the message with its source position before the error log's
        // message; otherwise the position is part of the message itself.
        bool separateTrace;
    };
    // The first four entries hand a constructor an event type that belongs to another constructor,
    // so the object never comes into being. The last four build a valid event and then ask for
    // data of another type, for instance the minimum of a VALUE_CHANGED event. In both groups the
    // constraint variants are the ones that carry the source position in the exception text
    // itself.
    const std::vector<Refusal> refusals = {
        {[&] { ParameterEvent(L"P", L"", Base::UnitType::None, ParameterEvent::RANGE_CHANGED, one); },
         "The selected constructor requires event type VALUE_CHANGED", true},
        {[&] { ParameterEvent(L"P", Base::UnitType::None, ParameterEvent::VALUE_CHANGED, one, one); },
         "The selected constructor requires event type RANGE_CHANGED", true},
        {[&] { ParameterEvent(L"P", Base::UnitType::None, ParameterEvent::VALUE_CHANGED, true); },
         "The selected constructor requires event type LOCK_CHANGED", true},
        {[&] {
             ParameterEvent(L"P", ParameterEvent::VALUE_CHANGED, Base::EnumRangeList(),
                            ParameterEvent::CONSTRAINT_RANGES);
         },
         "The selected constructor requires event type CONSTRAINTS_CHANGED", false},
        {[&] { ParameterEvent(L"P", Base::UnitType::None, ParameterEvent::LOCK_CHANGED, true).getValue(); },
         "ParameterEvent is not of type VALUE_CHANGED", true},
        {[&] { ParameterEvent(L"P", Base::UnitType::None, ParameterEvent::VALUE_CHANGED, one).getMinimum(); },
         "ParameterEvent is not of type RANGE_CHANGED", true},
        {[&] { ParameterEvent(L"P", Base::UnitType::None, ParameterEvent::VALUE_CHANGED, one).locked(); },
         "ParameterEvent is not of type LOCK_CHANGED", true},
        {[&] { ParameterEvent(L"P", Base::UnitType::None, ParameterEvent::VALUE_CHANGED, one).getConstraintList(); },
         "ParameterEvent is not of type CONSTRAINTS_CHANGED", false},
    };
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.message);
        LogCapture capture;
        // The text is kept because the logs are compared with what was really thrown; in the
        // second form it contains a line number that the table cannot know.
        const std::string thrown = thrownText(refusal.call);
        if (refusal.separateTrace) {
            EXPECT_EQ(thrown, refusal.message);
            // Two messages in a fixed order: first the one with the source position, then the
            // plain text of the exception.
            EXPECT_THAT(traced(capture), ElementsAre(located(refusal.message, "ParameterEvent"), "Error: " + thrown));
        } else {
            // The prefix is added because the pattern of located() starts with the level, which
            // the exception text does not contain.
            EXPECT_THAT("Error: " + thrown, located(refusal.message, "ParameterEvent"));
            EXPECT_THAT(traced(capture), ElementsAre("Error: " + thrown));
        }
        // The error log gets exactly one message in either form, equal to the exception text after
        // the level.
        EXPECT_THAT(errlogged(capture), ElementsAre("Error: " + thrown));
    }

    struct Node : Base::Tree { };
    // The trace names the concrete cause together with its source position, while the exception
    // and the error log carry only the general text in message.
    struct TreeRefusal {
        std::function<void(Node& root, Node& child, Node& stranger)> call;
        std::string trace;
        std::string message;
    };
    // The calls pass a null object, or a node that is not a child of root. For erase() and for
    // move() of a stranger the cause is worded to cover both, while move() with null has a wording
    // of its own.
    const std::vector<TreeRefusal> treeRefusals = {
        {[](Node& root, Node&, Node&) { root.insertAt(nullptr, nullptr); }, "The provided object is not valid.",
         "Internal  runtime error."},
        {[](Node& root, Node& child, Node&) { root.insertAfter(nullptr, &child); }, "The provided object is not valid.",
         "Internal  runtime error."},
        {[](Node& root, Node&, Node& stranger) { root.erase(&stranger); },
         "The provided object is either not valid or no child.", "Internal runtime error."},
        {[](Node& root, Node&, Node&) { root.erase(nullptr); }, "The provided object is either not valid or no child.",
         "Internal runtime error."},
        {[](Node& root, Node&, Node&) { root.move(nullptr, nullptr); }, "The provided object is invalid.",
         "Internal runtime error."},
        {[](Node& root, Node&, Node& stranger) { root.move(&stranger, nullptr); },
         "The provided object is either not valid or no child.", "Internal runtime error."},
    };
    for (const TreeRefusal& refusal : treeRefusals) {
        SCOPED_TRACE(refusal.trace);
        Node root;
        auto* child = new Node;
        // The child is inserted before the capture starts, so only the refused call can add
        // messages. The stranger is never inserted, which is what makes erase() and move() refuse
        // it.
        root.insertAt(child, nullptr);
        Node stranger;
        LogCapture capture;
        // The exception type is named here, unlike in the checks above, because these refusals are
        // expected as a TreeException.
        EXPECT_EQ(thrownText<Base::TreeException>([&] { refusal.call(root, *child, stranger); }), refusal.message);
        EXPECT_THAT(traced(capture), ElementsAre(located(refusal.trace, "Tree"), "Error: " + refusal.message));
        EXPECT_THAT(errlogged(capture), ElementsAre("Error: " + refusal.message));
    }
}

}  // namespace
