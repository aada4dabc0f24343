// The text forms of the plain records that values wrap (raw value, point, window, move vector,
// move-vector pair, tableset element): a refusal is an outcome (each record throws its own
// Base::Exception, a tableset element reports it); what a record reads, it writes as a text that
// it reads back to the same record and the same text.
#include "FuzzSupport.h"

#include "Base/Values/MoveVector.h"
#include "Base/Values/Tableset.h"
#include "Base/Values/Value.h"
#include "Base/Values/Window.h"
#include "Base/Values/XYPair.h"

namespace {

using Base::String;

// Reads `text` into a fresh record and gives its written text; false when the record refuses.
template <class Record, class Read> bool readAndWrite(const String& text, Read read, Record& record, String& written)
{
    try {
        if (!read(record, text)) {
            return false;
        }
    } catch (const Base::Exception&) {
        record.toString();  // a refusal leaves a record that still writes itself
        return false;
    }
    written = record.toString();
    return true;
}

template <class Record, class Read, class Same> void roundTrip(const String& text, Read read, Same same)
{
    Record record;
    String written;
    if (!readAndWrite(text, read, record, written)) {
        return;
    }
    Record again;
    String rewritten;
    if (!readAndWrite(written, read, again, rewritten)) {
        Fuzz::fail("a record reads the text it writes", text, written);
    }
    if (rewritten != written || !same(record, again)) {
        Fuzz::fail("a record reads back to the same record and text", written, rewritten);
    }
}

// RawValue has no text setter of its own: it is read by its constructor.
struct RawRecord {
    Base::RawValue value;
    String toString() const { return value.toString(); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    unsigned choice = 0;
    if (!Fuzz::split(data, size, 6, choice)) {
        return 0;
    }
    const String text = Fuzz::textOf(data, size);
    switch (choice) {
    case 0:
        roundTrip<RawRecord>(
            text, [](RawRecord& r, const String& t) { return r.value = Base::RawValue(t), true; },
            [](const RawRecord& a, const RawRecord& b) { return a.value == b.value; });
        break;
    case 1:
        // A point keeps six digits of what it read: only its texts must agree.
        roundTrip<Base::XYPair>(
            text, [](Base::XYPair& r, const String& t) { return r.setByString(t), true; },
            [](const Base::XYPair&, const Base::XYPair&) { return true; });
        break;
    case 2:
        roundTrip<Base::Window>(
            text, [](Base::Window& r, const String& t) { return r.setWindow(t), true; },
            [](const Base::Window& a, const Base::Window& b) {
                return a.getLower() == b.getLower() && a.getUpper() == b.getUpper();
            });
        break;
    case 3:
        roundTrip<Base::MoveVector>(
            text, [](Base::MoveVector& r, const String& t) { return r.setByString(t), true; },
            [](const Base::MoveVector& a, const Base::MoveVector& b) { return a == b; });
        break;
    case 4:
        roundTrip<Base::MoveVectorPair>(
            text, [](Base::MoveVectorPair& r, const String& t) { return r.setByString(t), true; },
            [](const Base::MoveVectorPair& a, const Base::MoveVectorPair& b) {
                return a.getFirstMoveVector() == b.getFirstMoveVector() &&
                    a.getSecondMoveVector() == b.getSecondMoveVector();
            });
        break;
    default:
        // An element's text is "(" + its triplets + ")"; the reader takes what lies inside.
        roundTrip<Base::TablesetElement>(
            text,
            [](Base::TablesetElement& r, const String& t) {
                const bool outer = t.size() >= 2 && t.front() == L'(' && t.back() == L')';
                return !r.setByString(outer ? String(t.substr(1, t.size() - 2)) : t);
            },
            [](const Base::TablesetElement& a, const Base::TablesetElement& b) {
                return a.toString() == b.toString();
            });
        break;
    }
    return 0;
}
