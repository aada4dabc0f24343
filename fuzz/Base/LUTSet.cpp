// The text form of a look-up-table set from outside: a refusal (Base::Exception) is an outcome and
// leaves the set as it was; a set that is read can be written, and what it writes reads back to
// the same text. Names are written in Windows-1252, a character outside it as '?': such a name
// reads back as another (possibly meeting a name it was distinct from), so for such a set only
// the text it reads back to has to read back to itself. A name with ": " in it more than once keeps
// a ": " in its plane part and becomes a key as it stands, whatever number it shows; a set holding
// such a key may number its LUTs anew when it reads the text it writes, or refuse it (numbering a
// LUT reads the number of every key), so only sets with keys of the reader's own numbering have
// to read back.
#include "FuzzSupport.h"

#include "Base/LookUpTables/ZCLUTData.h"

#include <set>
#include <string>
#include <vector>

namespace {

Base::String write(const Base::ZCLUTData& set, const Base::String& source)
{
    try {
        return set.data2String();
    } catch (const Base::Exception& exception) {
        Fuzz::fail("a set that was read can be written", source, exception.getMessage());
    }
}

// Whether every source and LUT name comes through the Windows-1252 form unchanged.
bool keepsNames(const Base::ZCLUTData& set)
{
    std::vector<Base::String> names = set.sourceNames();
    const std::vector<Base::String> lutNames = set.lutNames();
    names.insert(names.end(), lutNames.begin(), lutNames.end());
    for (const Base::String& name : names) {
        if (Base::String(name.getString(true), true) != name) {
            return false;
        }
    }
    return true;
}

// Whether the LUT keys are those the reader numbers itself: 1 to the count, each followed by ": " and
// a plane name of its own without another ": ".
bool hasOwnNumbering(const Base::ZCLUTData& set)
{
    const std::vector<Base::String> names = set.lutNames();
    std::set<int> numbers;
    std::set<Base::String> planes;
    for (const Base::String& name : names) {
        const size_t separator = name.find(L": ");
        if (separator == 0 || separator == Base::String::npos || separator > 9 || name[0] == L'0' ||
            name.find_first_not_of(L"0123456789") != separator ||
            name.find(L": ", separator + 2) != Base::String::npos) {
            return false;
        }
        numbers.insert(std::stoi(name.substr(0, separator)));
        planes.insert(name.substr(separator + 2));
    }
    return planes.size() == names.size() && numbers.size() == names.size() &&
        (numbers.empty() || (*numbers.begin() == 1 && *numbers.rbegin() == static_cast<int>(names.size())));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Base::String text = Fuzz::textOf(data, size);
    Base::ZCLUTData set;
    const Base::String empty = write(set, text);
    try {
        set.string2Data(text);
    } catch (const Base::Exception&) {
        if (write(set, text) != empty) {
            Fuzz::fail("a failed reading leaves the set as it was", text, write(set, text));
        }
        return 0;
    }
    const Base::String written = write(set, text);
    // A set of other keys may number its LUTs anew when it reads what it wrote, or refuse it.
    const bool numbered = hasOwnNumbering(set);
    Base::ZCLUTData again;
    try {
        again.string2Data(written);
    } catch (const Base::Exception& exception) {
        if (numbered) {
            Fuzz::fail("a set reads the text it writes", written, exception.getMessage());
        }
    }
    if (numbered && keepsNames(set)) {
        if (write(again, written) != written) {
            Fuzz::fail("a set reads back to the same text", written, write(again, written));
        }
    } else if (numbered) {
        const Base::String rewritten = write(again, written);
        Base::ZCLUTData third;
        try {
            third.string2Data(rewritten);
        } catch (const Base::Exception& exception) {
            Fuzz::fail("a set reads the text it writes", rewritten, exception.getMessage());
        }
        if (write(third, rewritten) != rewritten) {
            Fuzz::fail("a set with names mapped to Windows-1252 reads back to the same text", rewritten,
                       write(third, rewritten));
        }
    }
    // Verifying reports findings and throws only for a table without four rows.
    Base::String report;
    try {
        set.verify(report);
    } catch (const Base::Exception&) {
    }
    return 0;
}
